#pragma once
// Internal: finds the face to draw a font description with, through fontconfig with the
// program's family aliases loaded, and reads the face's design metrics.

#include <memory>
#include <string>

#include "graphics/gdi.h"

struct _cairo_font_face;
struct _FcConfig;
struct _FcPattern;
struct hb_face_t;

namespace ui {

class FontFile;

// What a match looks at: the lower-cased family, weight, italic, fixed pitch, TrueType only.
struct FaceKey {
  std::string family;
  int weight = 400;
  bool italic = false;
  bool fixedPitch = false;
  bool trueTypeOnly = false;

  auto operator<=>(const FaceKey&) const = default;
};

// The family the description asks for, spelt as it is; an empty name is the default sans face.
std::string FamilyOf(const LOGFONTA& logfont);
// A weight of FW_DONTCARE is a normal one.
FaceKey KeyOf(const LOGFONTA& logfont);

// A face's metrics in font design units, as its tables give them.
struct FaceUnits {
  int unitsPerEm = 2048;
  int winAscent = 1854;  // the classic desktop's ascent and descent (OS/2 table)
  int winDescent = 434;
  int lineGap = 0;  // hhea line gap, beyond ascender and descender
  int hheaAscender = 1854;
  int hheaDescender = 434;  // positive, below the baseline
  int averageWidth = 904;   // weighted average of space and a-z
  int maxAdvance = 2048;
  int underlinePosition = -217;  // below the baseline when negative
  int underlineThickness = 150;
  int strikeoutPosition = 530;
  int strikeoutSize = 102;

  bool operator==(const FaceUnits&) const = default;
};

class MatchedFace {
 public:
  MatchedFace(_cairo_font_face* face, FaceUnits units, std::string family, std::string file,
              int index = 0, std::shared_ptr<const FontFile> kept = nullptr);
  ~MatchedFace();
  MatchedFace(const MatchedFace&) = delete;
  MatchedFace& operator=(const MatchedFace&) = delete;

  _cairo_font_face* CairoFace() const { return face_; }
  const FaceUnits& Units() const { return units_; }
  // The family and file fontconfig chose, for diagnostics and tests.
  const std::string& Family() const { return family_; }
  const std::string& File() const { return file_; }
  // The face's tables for shaping, read from its file when first asked for; null for a face
  // without a file (cairo's built-in one) or one HarfBuzz cannot read.
  hb_face_t* ShapingFace() const;

 private:
  _cairo_font_face* face_;  // one reference, ours
  FaceUnits units_;
  std::string family_;
  std::string file_;
  int index_ = 0;
  std::shared_ptr<const FontFile> kept_;  // the kept file the face is read from, if it is
  mutable hb_face_t* shaping_ = nullptr;
  mutable bool shapingRead_ = false;
};

// The system configuration with the program's aliases, made current for the process; null
// when fontconfig has none at all.
_FcConfig* SystemFontConfig();

// The best outline face for the key (with trueTypeOnly a TrueType one where any exists), as
// fontconfig prepares it for rendering, owned by the caller; null when there is none. The
// family is asked for as `family` spells it; a name that matches nothing gets the default
// sans face. `prgname` receives the program name the configuration's rules saw.
_FcPattern* MatchPattern(_FcConfig* config, const FaceKey& key, const std::string& family,
                         std::string& prgname);

// The pattern a key asks for, with the configuration's substitutions applied, owned by the
// caller; `prgname` receives the program name the configuration's rules saw.
_FcPattern* RequestPattern(_FcConfig* config, const FaceKey& key, const std::string& family,
                           std::string& prgname);
// Whether a face of a sorted list can draw in place of another: a file of outlines, or of
// colour glyphs.
bool DrawsAsFallback(_FcPattern* font);

// A string value of a pattern; empty when it has none.
std::string PatternString(_FcPattern* pattern, const char* object);

// The design metrics of a face in a font file; the defaults when it cannot be read.
FaceUnits ReadUnits(const std::string& file, int index);

// The face a matched pattern names (it must hold a file), with its metrics.
std::shared_ptr<const MatchedFace> FaceOf(_FcPattern* font, const FaceUnits& units);
// The same, read from `file` (the pattern's file, kept open) instead of opening the path; null
// when FreeType reads no face there.
std::shared_ptr<const MatchedFace> FaceOf(_FcPattern* font, const FaceUnits& units,
                                          std::shared_ptr<const FontFile> file);
// cairo's built-in face, when the system has no outline face at all.
std::shared_ptr<const MatchedFace> BuiltInFace(const FaceKey& key);

}  // namespace ui

#pragma once
// Internal: finds the face to draw a font description with, through fontconfig with the
// program's family aliases loaded, and reads the face's design metrics once.

#include <memory>
#include <string>

#include "ui/gdi.h"

struct _cairo_font_face;

namespace ui {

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
};

class MatchedFace {
 public:
  MatchedFace(_cairo_font_face* face, FaceUnits units, std::string family, std::string file);
  ~MatchedFace();
  MatchedFace(const MatchedFace&) = delete;
  MatchedFace& operator=(const MatchedFace&) = delete;

  _cairo_font_face* CairoFace() const { return face_; }
  const FaceUnits& Units() const { return units_; }
  // The family and file fontconfig chose, for diagnostics and tests.
  const std::string& Family() const { return family_; }
  const std::string& File() const { return file_; }

 private:
  _cairo_font_face* face_;  // one reference, ours
  FaceUnits units_;
  std::string family_;
  std::string file_;
};

// The face for the description's name, weight, slant and pitch; with OUT_TT_ONLY_PRECIS only
// TrueType faces. A name that matches nothing gets the default sans face; every call returns
// a face. Cached by what matching looks at.
std::shared_ptr<const MatchedFace> MatchFace(const LOGFONTA& logfont);

}  // namespace ui

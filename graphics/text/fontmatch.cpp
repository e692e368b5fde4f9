#include "graphics/text/fontmatch.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/sysutils.h"
#include "graphics/text/fontfile.h"
#include "graphics/text/harfbuzz.h"

namespace ui {

extern const char kFontsConf[];

namespace {

bool HasCacheDirectory(FcConfig* config) {
  FcStrList* dirs = FcConfigGetCacheDirs(config);
  const bool any = dirs != nullptr && FcStrListNext(dirs) != nullptr;
  if (dirs != nullptr) FcStrListDone(dirs);
  return any;
}

}  // namespace

// Made current so that anything else drawing text through fontconfig sees the same families.
FcConfig* SystemFontConfig() {
  static FcConfig* config = [] {
    // FcInitLoadConfig also parses every template in conf.avail, only to describe them:
    // a third of the program's start-up. The configuration file alone gives the same rules
    // and fonts; FcInitLoadConfig stays for what it adds to a system without a file or a
    // cache directory.
    FcConfig* c = FcConfigCreate();
    if (c != nullptr && (!FcConfigParseAndLoad(c, nullptr, FcTrue) || !HasCacheDirectory(c))) {
      FcConfigDestroy(c);
      c = FcInitLoadConfig();
    }
    if (c == nullptr) return static_cast<FcConfig*>(nullptr);
    FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kFontsConf), FcTrue);
    FcConfigBuildFonts(c);
    // A rescan would reload the files and drop the rules loaded from memory.
    FcConfigSetRescanInterval(c, 0);
    FcConfigSetCurrent(c);
    FcConfigDestroy(c);  // the process's current configuration holds it now
    return FcConfigGetCurrent();
  }();
  return config;
}

namespace {

FT_Library FreeType() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

// OS/2 version 1 weights of the average character width: space and the lower-case letters.
constexpr int kWidthWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                   56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

}  // namespace

FaceUnits ReadUnits(const std::string& file, int index) {
  FaceUnits units;
  FT_Face face = nullptr;
  if (FreeType() == nullptr || FT_New_Face(FreeType(), file.c_str(), index, &face) != 0)
    return units;
  units.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  units.hheaAscender = face->ascender;
  units.hheaDescender = -face->descender;
  units.lineGap = face->height - face->ascender + face->descender;
  units.maxAdvance = face->max_advance_width;
  units.underlinePosition = face->underline_position;
  units.underlineThickness = face->underline_thickness;
  units.winAscent = units.hheaAscender;
  units.winDescent = units.hheaDescender;
  units.strikeoutPosition = units.unitsPerEm * 26 / 100;
  units.strikeoutSize = units.underlineThickness;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 != nullptr && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      units.winAscent = os2->usWinAscent;
      units.winDescent = os2->usWinDescent;
    }
    if (os2->yStrikeoutSize > 0) {
      units.strikeoutPosition = os2->yStrikeoutPosition;
      units.strikeoutSize = os2->yStrikeoutSize;
    }
  }
  long weighted = 0;
  bool complete = true;
  for (int i = 0; i < 27; ++i) {
    FT_ULong ch = i < 26 ? static_cast<FT_ULong>('a' + i) : ' ';
    FT_UInt glyph = FT_Get_Char_Index(face, ch);
    FT_Fixed advance = 0;
    if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) {
      complete = false;
      break;
    }
    weighted += static_cast<long>(advance) * kWidthWeights[i];
  }
  if (complete) {
    units.averageWidth = static_cast<int>(weighted / 1000);
  } else if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
             os2 != nullptr && os2->xAvgCharWidth > 0) {
    units.averageWidth = os2->xAvgCharWidth;
  } else {
    units.averageWidth = units.unitsPerEm / 2;
  }
  FT_Done_Face(face);
  return units;
}

std::string PatternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(value);
}

namespace {

bool Acceptable(FcPattern* font, bool trueTypeOnly) {
  FcBool outline = FcFalse;
  if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) return false;
  if (PatternString(font, FC_FILE).empty()) return false;
  return !trueTypeOnly || PatternString(font, FC_FONTFORMAT) == "TrueType";
}

// The best acceptable face for the pattern: the plain match when it will do, else the first
// acceptable one of the sorted list.
FcPattern* BestFont(FcConfig* config, FcPattern* pattern, bool trueTypeOnly) {
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match != nullptr && Acceptable(match, trueTypeOnly)) return match;
  if (match != nullptr) FcPatternDestroy(match);
  FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  FcPattern* best = nullptr;
  for (int pass = 0; sorted != nullptr && best == nullptr && pass < 2; ++pass) {
    // Second pass: any outline face, when no TrueType one exists at all.
    for (int i = 0; i < sorted->nfont && best == nullptr; ++i) {
      if (Acceptable(sorted->fonts[i], trueTypeOnly && pass == 0))
        best = FcFontRenderPrepare(config, pattern, sorted->fonts[i]);
    }
    if (!trueTypeOnly) break;
  }
  if (sorted != nullptr) FcFontSetDestroy(sorted);
  return best;
}

}  // namespace

std::string FamilyOf(const LOGFONTA& logfont) {
  std::string family(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE));
  return family.empty() ? "sans-serif" : family;
}

FaceKey KeyOf(const LOGFONTA& logfont) {
  int weight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : logfont.lfWeight;
  weight = weight < 1 ? 1 : (weight > 1000 ? 1000 : weight);
  return {core::LowerCase(FamilyOf(logfont)), weight, logfont.lfItalic != 0,
          (logfont.lfPitchAndFamily & 0x3) == FIXED_PITCH,
          logfont.lfOutPrecision == OUT_TT_ONLY_PRECIS};
}

FcPattern* RequestPattern(FcConfig* config, const FaceKey& key, const std::string& family,
                          std::string& prgname) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(key.weight));
  FcPatternAddInteger(pattern, FC_SLANT, key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (key.fixedPitch) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  prgname = PatternString(pattern, FC_PRGNAME);
  return pattern;
}

FcPattern* MatchPattern(FcConfig* config, const FaceKey& key, const std::string& family,
                        std::string& prgname) {
  FcPattern* pattern = RequestPattern(config, key, family, prgname);
  FcPattern* font = config != nullptr ? BestFont(config, pattern, key.trueTypeOnly) : nullptr;
  FcPatternDestroy(pattern);
  return font;
}

bool DrawsAsFallback(FcPattern* font) {
  FcBool outline = FcFalse, color = FcFalse;
  FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
  FcPatternGetBool(font, FC_COLOR, 0, &color);
  return (outline || color) && !PatternString(font, FC_FILE).empty();
}

std::shared_ptr<const MatchedFace> FaceOf(FcPattern* font, const FaceUnits& units) {
  std::string file = PatternString(font, FC_FILE);
  std::string family = PatternString(font, FC_FAMILY);
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font);  // its own reference
  return std::make_shared<MatchedFace>(face, units, std::move(family), std::move(file), index);
}

namespace {

// What a face read from its kept file needs for as long as cairo keeps it, which its caches
// may do after the last face of ours is gone.
struct HeldFace {
  FT_Face face;
  FontFileReader reader;  // FreeType reads a face under cairo's lock of it, one at a time
  FT_StreamRec stream;
};

// FreeType's reads of a kept file; a read of no bytes is a seek, which fails past the end.
unsigned long ReadKept(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                       unsigned long count) {
  auto* reader = static_cast<FontFileReader*>(stream->descriptor.pointer);
  if (count == 0) return offset > reader->File().Size() ? 1 : 0;
  return reader->Read(offset, buffer, count);
}

const cairo_user_data_key_t kHeldFace{};

void ReleaseHeldFace(void* data) {
  auto* held = static_cast<HeldFace*>(data);
  FT_Done_Face(held->face);
  delete held;
}

}  // namespace

std::shared_ptr<const MatchedFace> FaceOf(FcPattern* font, const FaceUnits& units,
                                          std::shared_ptr<const FontFile> file) {
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  if (FreeType() == nullptr) return nullptr;
  auto* held = new HeldFace{nullptr, FontFileReader(file), {}};
  held->stream.size = static_cast<unsigned long>(file->Size());
  held->stream.descriptor.pointer = &held->reader;
  held->stream.read = ReadKept;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &held->stream;
  if (FT_Open_Face(FreeType(), &args, index, &held->face) != 0) {
    delete held;
    return nullptr;
  }
  FT_Face ft = held->face;
  // cairo takes the face the pattern carries instead of opening the pattern's file, with the
  // pattern's options for drawing it as before.
  FcPattern* carrying = FcPatternDuplicate(font);
  if (carrying == nullptr || !FcPatternAddFTFace(carrying, FC_FT_FACE, ft)) {
    if (carrying != nullptr) FcPatternDestroy(carrying);
    ReleaseHeldFace(held);
    return nullptr;
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(carrying);
  FcPatternDestroy(carrying);
  if (cairo_font_face_set_user_data(face, &kHeldFace, held, ReleaseHeldFace) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    ReleaseHeldFace(held);
    return nullptr;
  }
  return std::make_shared<MatchedFace>(face, units, PatternString(font, FC_FAMILY),
                                       PatternString(font, FC_FILE), index, std::move(file));
}

std::shared_ptr<const MatchedFace> BuiltInFace(const FaceKey& key) {
  cairo_font_face_t* toy = cairo_toy_font_face_create(
      "sans-serif", key.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      key.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  return std::make_shared<MatchedFace>(toy, FaceUnits{}, "sans-serif", "");
}

MatchedFace::MatchedFace(cairo_font_face_t* face, FaceUnits units, std::string family,
                         std::string file, int index, std::shared_ptr<const FontFile> kept)
    : face_(face),
      units_(units),
      family_(std::move(family)),
      file_(std::move(file)),
      index_(index),
      kept_(std::move(kept)) {}

MatchedFace::~MatchedFace() {
  if (shaping_ != nullptr) LoadHarfBuzz()->hb_face_destroy(shaping_);
  cairo_font_face_destroy(face_);
}

namespace {

// A kept face's tables for HarfBuzz, each read from the kept file when shaping first asks.
struct KeptTables {
  std::shared_ptr<const FontFile> file;
  std::vector<FontFile::Table> tables;
};

hb_blob_t* ReadKeptTable(hb_face_t*, hb_tag_t tag, void* data) {
  const auto* kept = static_cast<const KeptTables*>(data);
  for (const FontFile::Table& table : kept->tables) {
    if (table.tag != tag || table.length == 0) continue;
    void* bytes = std::malloc(table.length);
    if (bytes == nullptr) return nullptr;
    if (kept->file->ReadAt(table.offset, bytes, table.length) != table.length) {
      std::free(bytes);
      return nullptr;
    }
    return LoadHarfBuzz()->hb_blob_create(static_cast<const char*>(bytes), table.length,
                                          HB_MEMORY_MODE_WRITABLE, bytes, std::free);
  }
  return nullptr;  // HarfBuzz takes it as an empty table
}

}  // namespace

hb_face_t* MatchedFace::ShapingFace() const {
  if (shapingRead_) return shaping_;
  shapingRead_ = true;
  const HarfBuzz* hb = LoadHarfBuzz();
  if (file_.empty() || hb == nullptr) return nullptr;
  hb_face_t* face = nullptr;
  if (kept_) {
    // Table by table from the kept file, its path never opened again: what shaping reads of a
    // face is a few tables, a small part of its file.
    auto* tables = new KeptTables{kept_, kept_->Tables(index_)};
    if (tables->tables.empty()) {
      delete tables;
      return nullptr;
    }
    face = hb->hb_face_create_for_tables(ReadKeptTable, tables,
                                         [](void* t) { delete static_cast<KeptTables*>(t); });
  } else {
    // Mapped by HarfBuzz: only the pages of the tables shaping touches are read.
    hb_blob_t* blob = hb->hb_blob_create_from_file_or_fail(file_.c_str());
    if (blob == nullptr) return nullptr;
    face = hb->hb_face_create(blob, static_cast<unsigned>(index_));
    hb->hb_blob_destroy(blob);
  }
  if (hb->hb_face_get_glyph_count(face) == 0) {
    hb->hb_face_destroy(face);
    return nullptr;
  }
  shaping_ = face;
  return shaping_;
}

}  // namespace ui

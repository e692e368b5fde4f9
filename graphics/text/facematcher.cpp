#include "graphics/text/facematcher.h"

#include <fontconfig/fontconfig.h>

#include <utility>

namespace ui {

namespace {

// The matched pattern as text that reads back as the same pattern, without the character set
// and languages: they serve matching only, cairo draws without them, and they are most of the
// text. Empty when the text would not read back the same.
std::string PatternText(FcPattern* font) {
  FcPattern* kept = FcPatternDuplicate(font);
  if (kept == nullptr) return {};
  FcPatternDel(kept, FC_CHARSET);
  FcPatternDel(kept, FC_LANG);
  std::string text;
  if (FcChar8* unparsed = FcNameUnparse(kept)) {
    FcPattern* back = FcNameParse(unparsed);
    if (back != nullptr && FcPatternEqual(back, kept)) text = reinterpret_cast<char*>(unparsed);
    if (back != nullptr) FcPatternDestroy(back);
    FcStrFree(unparsed);
  }
  FcPatternDestroy(kept);
  return text;
}

}  // namespace

FaceMatcher::FaceMatcher(std::string cacheFile, ConfigSource config)
    : cacheFile_(std::move(cacheFile)), source_(std::move(config)) {}

FcConfig* FaceMatcher::Config() {
  if (!config_) {
    config_ = source_();
    // Loaded once a process: what it was loaded from is stamped once too.
    if (*config_ != nullptr && !cacheFile_.empty()) stamp_ = FaceStamp::Of(*config_);
  }
  return *config_;
}

std::shared_ptr<const MatchedFace> FaceMatcher::Match(const LOGFONTA& logfont) {
  FaceKey key = KeyOf(logfont);
  if (auto it = matched_.find(key); it != matched_.end()) return it->second;
  std::shared_ptr<const MatchedFace> face = FromFile(key);
  if (face == nullptr) face = Fresh(key, FamilyOf(logfont));
  matched_.emplace(std::move(key), face);
  return face;
}

std::shared_ptr<const MatchedFace> FaceMatcher::FromFile(const FaceKey& key) {
  if (!loaded_) {
    // Checked once: a file that no longer holds is as good as none, and is rewritten whole
    // at the first match made.
    loaded_ = true;
    kept_ = LoadFaceCache(cacheFile_);
    if (kept_ && !kept_->StillHolds()) kept_.reset();
  }
  if (!kept_) return nullptr;
  const auto it = kept_->faces.find(key);
  if (it == kept_->faces.end()) return nullptr;
  FcPattern* font = FcNameParse(reinterpret_cast<const FcChar8*>(it->second.pattern.c_str()));
  if (font == nullptr) return nullptr;
  std::shared_ptr<const MatchedFace> face;
  // With its file named, cairo opens the face without matching again.
  if (PatternString(font, FC_FILE) == it->second.file.path) {
    face = FaceOf(font, it->second.units);
    ++keptHits_;
  }
  FcPatternDestroy(font);
  return face;
}

std::shared_ptr<const MatchedFace> FaceMatcher::Fresh(const FaceKey& key,
                                                      const std::string& family) {
  FcConfig* config = Config();
  std::string prgname;
  FcPattern* font = MatchPattern(config, key, family, prgname);
  // No outline face on the system at all: cairo's own built-in face still draws. Not kept:
  // installing a face must be seen at once.
  if (font == nullptr) return BuiltInFace(key);
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  const FaceUnits units = ReadUnits(PatternString(font, FC_FILE), index);
  auto face = FaceOf(font, units);
  Keep(key, font, units, prgname);
  FcPatternDestroy(font);
  return face;
}

void FaceMatcher::Keep(const FaceKey& key, FcPattern* font, const FaceUnits& units,
                       const std::string& prgname) {
  // A program name other than the one the stamp holds would be matched by other rules.
  if (!stamp_ || prgname != ProgramName()) return;
  KeptFace kept;
  kept.pattern = PatternText(font);
  kept.units = units;
  auto file = PathState::Of(PatternString(font, FC_FILE));
  if (kept.pattern.empty() || !file || !file->present) return;
  kept.file = std::move(*file);

  // What the file held was matched with this same configuration only if its stamp is this
  // one; otherwise the file starts again.
  FaceCacheFile next;
  if (kept_ && kept_->stamp == *stamp_ && kept_->StillHolds()) {
    if (kept_->faces.size() >= kMostKeptFaces) return;
    next = std::move(*kept_);
  }
  next.stamp = *stamp_;
  next.faces.insert_or_assign(key, std::move(kept));
  StoreFaceCache(cacheFile_, next);
  kept_ = std::move(next);
}

std::shared_ptr<const MatchedFace> MatchFace(const LOGFONTA& logfont) {
  static FaceMatcher matcher(DefaultFaceCachePath(), SystemFontConfig);
  return matcher.Match(logfont);
}

}  // namespace ui

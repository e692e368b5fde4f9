#include "graphics/text/facematcher.h"

#include <fontconfig/fontconfig.h>

#include <string>
#include <utility>

#include "core/sysutils.h"
#include "graphics/font.h"
#include "graphics/text/fontfile.h"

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

// A fontconfig character set as ranges, at most kMostCharRanges of them (a subset is still
// right: what it leaves out is learnt again).
CharRanges RangesOf(const FcCharSet* set) {
  CharRanges chars;
  FcChar32 map[FC_CHARSET_MAP_SIZE];
  FcChar32 next = 0;
  for (FcChar32 base = FcCharSetFirstPage(set, map, &next); base != FC_CHARSET_DONE;
       base = FcCharSetNextPage(set, map, &next)) {
    for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
      for (int bit = 0; map[word] != 0 && bit < 32; ++bit) {
        if ((map[word] & (1u << bit)) == 0) continue;
        const char32_t ch = base + static_cast<char32_t>(word * 32 + bit);
        if (!chars.ranges.empty() && chars.ranges.back().second + 1 == ch) {
          chars.ranges.back().second = ch;
        } else {
          if (chars.ranges.size() >= kMostCharRanges) return chars;
          chars.ranges.emplace_back(ch, ch);
        }
      }
    }
  }
  return chars;
}

}  // namespace

FaceMatcher::FaceMatcher(std::string cacheFile, ConfigSource config)
    : cacheFile_(std::move(cacheFile)), source_(std::move(config)) {}

FaceMatcher::~FaceMatcher() {
  for (auto& [key, chain] : chains_) {
    if (chain.sorted != nullptr) FcFontSetDestroy(chain.sorted);
    if (chain.request != nullptr) FcPatternDestroy(chain.request);
  }
}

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

void FaceMatcher::LoadKept() {
  if (loaded_) return;
  // Checked once: a file that no longer holds is as good as none, and is rewritten whole at
  // the first match made.
  loaded_ = true;
  kept_ = LoadFaceCache(cacheFile_);
  if (kept_ && !kept_->StillHolds()) kept_.reset();
}

std::shared_ptr<const MatchedFace> FaceMatcher::FaceOfKept(const KeptFace& kept) {
  FcPattern* font = FcNameParse(reinterpret_cast<const FcChar8*>(kept.pattern.c_str()));
  if (font == nullptr) return nullptr;
  std::shared_ptr<const MatchedFace> face;
  // Read from its file as the record describes it, opened once, without blocking; anything
  // else there (a FIFO, a device, a folder, another file, no face) is matched afresh.
  if (PatternString(font, FC_FILE) == kept.file.path) {
    if (auto file = FontFile::Open(kept.file)) face = FaceOf(font, kept.units, std::move(file));
    if (face) ++keptHits_;
  }
  FcPatternDestroy(font);
  return face;
}

std::shared_ptr<const MatchedFace> FaceMatcher::FromFile(const FaceKey& key) {
  LoadKept();
  if (!kept_) return nullptr;
  const auto it = kept_->faces.find(key);
  return it == kept_->faces.end() ? nullptr : FaceOfKept(it->second);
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

std::optional<KeptFace> FaceMatcher::Describe(FcPattern* font, const FaceUnits& units) const {
  KeptFace kept;
  kept.pattern = PatternText(font);
  kept.units = units;
  auto file = PathState::Of(PatternString(font, FC_FILE));
  if (kept.pattern.empty() || !file || !file->present) return std::nullopt;
  kept.file = std::move(*file);
  return kept;
}

void FaceMatcher::Update(const std::function<bool(FaceCacheFile&)>& change) {
  if (!stamp_) return;
  // What the file held was matched with this same configuration only if its stamp is this
  // one; otherwise the file starts again.
  FaceCacheFile next;
  if (kept_ && kept_->stamp == *stamp_ && kept_->StillHolds()) next = *kept_;
  next.stamp = *stamp_;
  if (!change(next)) return;
  StoreFaceCache(cacheFile_, next);
  kept_ = std::move(next);
}

void FaceMatcher::Keep(const FaceKey& key, FcPattern* font, const FaceUnits& units,
                       const std::string& prgname) {
  // A program name other than the one the stamp holds would be matched by other rules.
  if (!stamp_ || prgname != ProgramName()) return;
  auto kept = Describe(font, units);
  if (!kept) return;
  Update([&](FaceCacheFile& file) {
    if (file.faces.size() >= kMostKeptFaces && !file.faces.contains(key)) return false;
    file.faces.insert_or_assign(key, std::move(*kept));
    return true;
  });
}

std::shared_ptr<const MatchedFace> FaceMatcher::Fallback(const FaceKey& key,
                                                         const std::string& family, char32_t ch) {
  FallbackChain& chain = chains_[key];
  if (!chain.seeded) {
    chain.seeded = true;
    LoadKept();
    if (kept_) {
      if (auto it = kept_->fallbacks.find(key); it != kept_->fallbacks.end())
        for (const KeptFallback& f : it->second)
          chain.known.push_back(KnownFallback{f.chars, f.face, nullptr});
      if (auto it = kept_->uncovered.find(key); it != kept_->uncovered.end())
        chain.uncovered = it->second;
    }
  }
  for (KnownFallback& known : chain.known) {
    if (!known.chars.Has(ch)) continue;
    if (!known.face) known.face = FaceOfKept(known.kept);
    if (known.face) return known.face;
    break;  // its file no longer matches: learn afresh
  }
  if (chain.uncovered.Has(ch)) return nullptr;
  return Learn(key, family, chain, ch);
}

std::shared_ptr<const MatchedFace> FaceMatcher::Learn(const FaceKey& key, const std::string& family,
                                                      FallbackChain& chain, char32_t ch) {
  FcConfig* config = Config();
  if (config == nullptr) return nullptr;
  if (chain.request == nullptr) {
    chain.request = RequestPattern(config, key, family, chain.prgname);
    FcResult result = FcResultNoMatch;
    // Trimmed: a face that adds no character to those before it is never the first to have one.
    chain.sorted = FcFontSort(config, chain.request, FcTrue, nullptr, &result);
  }
  const bool keep = stamp_ && chain.prgname == ProgramName();
  FcCharSet* before = FcCharSetCreate();
  std::shared_ptr<const MatchedFace> found;
  for (int i = 0; chain.sorted != nullptr && i < chain.sorted->nfont && !found; ++i) {
    FcPattern* font = chain.sorted->fonts[i];
    FcCharSet* chars = nullptr;
    if (!DrawsAsFallback(font) || FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch)
      continue;
    if (!FcCharSetHasChar(chars, ch)) {
      FcCharSetMerge(before, chars, nullptr);
      continue;
    }
    FcPattern* prepared = FcFontRenderPrepare(config, chain.request, font);
    if (prepared == nullptr) break;
    int index = 0;
    FcPatternGetInteger(prepared, FC_INDEX, 0, &index);
    const FaceUnits units = ReadUnits(PatternString(prepared, FC_FILE), index);
    found = FaceOf(prepared, units);
    FcCharSet* preferred = FcCharSetSubtract(chars, before);
    KnownFallback known{preferred != nullptr ? RangesOf(preferred) : CharRanges{}, {}, found};
    if (preferred != nullptr) FcCharSetDestroy(preferred);
    known.chars.Add(ch);
    auto kept = keep ? Describe(prepared, units) : std::nullopt;
    FcPatternDestroy(prepared);
    if (kept) {
      known.kept = *kept;
      Update([&](FaceCacheFile& file) {
        if (file.FallbackCount() >= kMostKeptFallbacks) return false;
        file.fallbacks[key].push_back(KeptFallback{*kept, known.chars});
        return true;
      });
    }
    chain.known.push_back(std::move(known));
  }
  FcCharSetDestroy(before);
  if (!found && !chain.uncovered.Has(ch)) {
    chain.uncovered.Add(ch);
    if (keep && chain.uncovered.ranges.size() <= kMostCharRanges) {
      Update([&](FaceCacheFile& file) {
        file.uncovered[key] = chain.uncovered;
        return true;
      });
    }
  }
  return found;
}

namespace {

// Where the program keeps its faces; none until it says.
std::string& FacesFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

void KeepFacesIn(const std::string& folder) {
  if (folder.empty() || folder == "." || folder == ".." || folder.find('/') != std::string::npos)
    throw core::Exception("'" + folder + "' is not a folder name for the kept faces");
  FacesFolder() = folder;
}

FaceMatcher& TheFaceMatcher() {
  static FaceMatcher matcher(DefaultFaceCachePath(FacesFolder()), SystemFontConfig);
  return matcher;
}

std::shared_ptr<const MatchedFace> MatchFace(const LOGFONTA& logfont) {
  return TheFaceMatcher().Match(logfont);
}

std::shared_ptr<const MatchedFace> MatchFallback(const LOGFONTA& logfont, char32_t ch, bool emoji) {
  FaceKey key = KeyOf(logfont);
  if (emoji) {
    FaceKey emojiKey = key;
    emojiKey.family = "emoji";
    if (auto face = TheFaceMatcher().Fallback(emojiKey, "emoji", ch)) return face;
  }
  return TheFaceMatcher().Fallback(key, FamilyOf(logfont), ch);
}

}  // namespace ui

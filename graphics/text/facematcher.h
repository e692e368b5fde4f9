#pragma once
// Internal: matches each face once per process, answering from the file of faces kept from
// earlier runs while it holds (without loading fontconfig's configuration), and adding what
// it had to match to that file.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/text/facecache.h"
#include "graphics/text/fontmatch.h"

struct _FcFontSet;

namespace ui {

class FaceMatcher {
 public:
  // The configuration to match with when a face is not kept; the matcher does not own it.
  using ConfigSource = std::function<_FcConfig*()>;

  // `cacheFile` empty: nothing is kept from run to run.
  FaceMatcher(std::string cacheFile, ConfigSource config);
  FaceMatcher(const FaceMatcher&) = delete;
  FaceMatcher& operator=(const FaceMatcher&) = delete;

  // The face for the description's name, weight, slant and pitch; with OUT_TT_ONLY_PRECIS
  // only TrueType faces. A name that matches nothing gets the default sans face; every call
  // returns a face.
  std::shared_ptr<const MatchedFace> Match(const LOGFONTA& logfont);
  // The face fontconfig prefers for a character in the font's sorted list (the first that has
  // it); null when none has it. Learnt once and kept in the file with the characters the face
  // is preferred for, so that a later run drawing any of them needs no configuration.
  std::shared_ptr<const MatchedFace> Fallback(const FaceKey& key, const std::string& family,
                                              char32_t ch);
  ~FaceMatcher();
  // How many faces came from the file, for tests.
  int KeptHits() const { return keptHits_; }
  // Whether the configuration was ever asked for, for tests.
  bool ConfigLoaded() const { return config_.has_value(); }

 private:
  _FcConfig* Config();
  std::shared_ptr<const MatchedFace> FromFile(const FaceKey& key);
  std::shared_ptr<const MatchedFace> Fresh(const FaceKey& key, const std::string& family);
  void Keep(const FaceKey& key, _FcPattern* font, const FaceUnits& units,
            const std::string& prgname);
  // The file as read, once; empty when it does not hold.
  void LoadKept();
  // A kept face's match; null when the pattern no longer names the file kept with it.
  std::shared_ptr<const MatchedFace> FaceOfKept(const KeptFace& kept);
  std::optional<KeptFace> Describe(_FcPattern* font, const FaceUnits& units) const;
  // Applies a change to the file that holds for this configuration, and writes it; the
  // change returns false to leave the file as it is.
  void Update(const std::function<bool(FaceCacheFile&)>& change);

  struct KnownFallback {
    CharRanges chars;
    KeptFace kept;
    std::shared_ptr<const MatchedFace> face;  // opened when first drawn with
  };
  struct FallbackChain {
    bool seeded = false;  // from the file
    std::vector<KnownFallback> known;
    CharRanges uncovered;
    _FcPattern* request = nullptr;  // and its sorted list, once the configuration is loaded
    _FcFontSet* sorted = nullptr;
    std::string prgname;
  };
  std::shared_ptr<const MatchedFace> Learn(const FaceKey& key, const std::string& family,
                                           FallbackChain& chain, char32_t ch);

  std::string cacheFile_;
  ConfigSource source_;
  std::optional<_FcConfig*> config_;  // asked for at the first face not kept
  std::map<FaceKey, std::shared_ptr<const MatchedFace>> matched_;
  bool loaded_ = false;
  std::optional<FaceCacheFile> kept_;  // the file as read, while it holds, then as written
  // What the configuration was loaded from; none without a file to keep faces in, or when
  // a path could not be looked at.
  std::optional<FaceStamp> stamp_;
  int keptHits_ = 0;
  std::map<FaceKey, FallbackChain> chains_;
};

// The process's faces: the system configuration with the program's aliases, matches kept in
// the user's cache folder under the folder KeepFacesIn named.
FaceMatcher& TheFaceMatcher();
std::shared_ptr<const MatchedFace> MatchFace(const LOGFONTA& logfont);
// The face the description's sorted list prefers for ch (with `emoji`, the emoji family's
// first, then the description's); null when no face has it.
std::shared_ptr<const MatchedFace> MatchFallback(const LOGFONTA& logfont, char32_t ch, bool emoji);

}  // namespace ui

#pragma once
// Internal: matches each face once per process, answering from the file of faces kept from
// earlier runs while it holds (without loading fontconfig's configuration), and adding what
// it had to match to that file.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "graphics/text/facecache.h"
#include "graphics/text/fontmatch.h"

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
  // How many faces came from the file, for tests.
  int KeptHits() const { return keptHits_; }

 private:
  _FcConfig* Config();
  std::shared_ptr<const MatchedFace> FromFile(const FaceKey& key);
  std::shared_ptr<const MatchedFace> Fresh(const FaceKey& key, const std::string& family);
  void Keep(const FaceKey& key, _FcPattern* font, const FaceUnits& units,
            const std::string& prgname);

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
};

// The process's faces: the system configuration with the program's aliases, matches kept in
// the user's cache folder.
std::shared_ptr<const MatchedFace> MatchFace(const LOGFONTA& logfont);

}  // namespace ui

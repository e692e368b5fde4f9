#pragma once
// Internal: the file of face matches kept from earlier runs, so that a run whose matches are
// all kept never loads fontconfig's configuration. The file is outside input: anything but a
// well-formed file, complete and within its size, reads as no file at all.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/text/charranges.h"
#include "graphics/text/facestamp.h"
#include "graphics/text/fontmatch.h"

namespace ui {

struct KeptFace {
  std::string pattern;  // the matched pattern as fontconfig writes it (FcNameUnparse)
  FaceUnits units;
  PathState file;  // the face's font file

  bool operator==(const KeptFace&) const = default;
};

// A fallback face of a font and the characters it is the one fontconfig prefers for: those
// it has and no face before it in the font's sorted list has.
struct KeptFallback {
  KeptFace face;
  CharRanges chars;

  bool operator==(const KeptFallback&) const = default;
};

struct FaceCacheFile {
  FaceStamp stamp;
  std::map<FaceKey, KeptFace> faces;
  std::map<FaceKey, std::vector<KeptFallback>> fallbacks;
  // Characters no face of the font's sorted list has.
  std::map<FaceKey, CharRanges> uncovered;

  // Whether the stamp and every face's font file are as they were.
  bool StillHolds() const;
  // The fallback faces kept, over every font.
  std::size_t FallbackCount() const;
  bool operator==(const FaceCacheFile&) const = default;
};

// More would be a program matching faces without end; the file stays small.
inline constexpr std::size_t kMostKeptFaces = 64;
inline constexpr std::size_t kMostKeptFallbacks = 128;
inline constexpr std::size_t kLargestFaceCacheFile = 256 * 1024;

std::string FormatFaceCache(const FaceCacheFile& file);
// Empty for anything FormatFaceCache would not have written.
std::optional<FaceCacheFile> ParseFaceCache(std::string_view text);

// $XDG_CACHE_HOME/<folder>/<program>.faces, or under ~/.cache; empty without either, or
// without a folder.
std::string DefaultFaceCachePath(std::string_view folder);
// Empty when the file is missing, unreadable, too large or malformed.
std::optional<FaceCacheFile> LoadFaceCache(const std::string& path);
// Replaces the file at once (other runs may read it meanwhile); false when it cannot be
// written, which only means nothing is kept.
bool StoreFaceCache(const std::string& path, const FaceCacheFile& file);

}  // namespace ui

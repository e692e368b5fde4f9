#pragma once
// Internal: what a face match made through fontconfig depends on, besides the request itself:
// the library's version, the program's aliases, the environment fontconfig reads, and the
// state on disk of every configuration file and font folder. A match kept from an earlier run
// still holds while its stamp does; checking that takes stat calls only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _FcConfig;

namespace ui {

// A path as stat saw it: present with its modification time and size, or missing. A path
// that could not be looked at (permission, I/O error) has no state that can be compared.
struct PathState {
  std::string path;
  bool present = false;
  std::int64_t mtimeNs = 0;
  std::int64_t size = 0;

  // Empty when the path could not be looked at.
  static std::optional<PathState> Of(const std::string& path);
  bool StillHolds() const;
  bool operator==(const PathState&) const = default;
};

struct FaceStamp {
  // Named values (fontconfig's version, the aliases' hash, each environment variable), an
  // unset variable as no value.
  std::vector<std::pair<std::string, std::optional<std::string>>> values;
  std::vector<PathState> paths;

  // The values as they are now; no configuration needed.
  static decltype(values) CurrentValues();
  // The whole stamp of a loaded configuration; empty when a path could not be looked at.
  static std::optional<FaceStamp> Of(_FcConfig* config);
  // Whether the values are today's and every path is as it was.
  bool StillHolds() const;
  bool operator==(const FaceStamp&) const = default;
};

// The name fontconfig's rules match as the program's (FC_PRGNAME): the executable's file name.
std::string ProgramName();

}  // namespace ui

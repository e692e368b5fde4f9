#include "graphics/text/facestamp.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/sysutils.h"

namespace ui {

extern const char kFontsConf[];

namespace {

// What changes where fontconfig reads its configuration, or how it matches.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE",
                                        "FONTCONFIG_PATH",
                                        "FONTCONFIG_SYSROOT",
                                        "HOME",
                                        "XDG_CONFIG_HOME",
                                        "XDG_DATA_HOME",
                                        "FC_LANG",
                                        "LC_ALL",
                                        "LC_CTYPE",
                                        "LANG"};

// FNV-1a: stable from build to build, unlike std::hash.
std::string Hash(const char* text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char* c = text; *c != '\0'; ++c) {
    h ^= static_cast<unsigned char>(*c);
    h *= 1099511628211ull;
  }
  return std::to_string(h);
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string Parent(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The places a user's own configuration goes, whether or not they exist yet: creating one
// changes what the system configuration includes.
std::vector<std::string> UserConfigPlaces() {
  std::vector<std::string> places;
  const auto home = Environment("HOME");
  auto config = Environment("XDG_CONFIG_HOME");
  if ((!config || config->empty() || config->front() != '/') && home && !home->empty())
    config = *home + "/.config";
  if (config && !config->empty()) {
    places.push_back(*config + "/fontconfig/fonts.conf");
    places.push_back(*config + "/fontconfig/conf.d");
  }
  if (home && !home->empty()) {
    places.push_back(*home + "/.fonts.conf");
    places.push_back(*home + "/.fonts.conf.d");
  }
  return places;
}

void AddAll(std::vector<std::string>& to, FcStrList* list) {
  if (list == nullptr) return;
  while (FcChar8* s = FcStrListNext(list))
    to.emplace_back(reinterpret_cast<const char*>(s));
  FcStrListDone(list);
}

}  // namespace

std::optional<PathState> PathState::Of(const std::string& path) {
  PathState state;
  state.path = path;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
    return state;
  }
  state.present = true;
  state.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  state.size = static_cast<std::int64_t>(st.st_size);
  return state;
}

bool PathState::StillHolds() const {
  const auto now = Of(path);
  return now && *now == *this;
}

decltype(FaceStamp::values) FaceStamp::CurrentValues() {
  decltype(values) current;
  current.emplace_back("fontconfig", std::to_string(FcGetVersion()));
  current.emplace_back("aliases", Hash(kFontsConf));
  current.emplace_back("prgname", ProgramName());
  for (const char* name : kEnvironment)
    current.emplace_back(std::string("env:") + name, Environment(name));
  return current;
}

std::optional<FaceStamp> FaceStamp::Of(FcConfig* config) {
  std::vector<std::string> files;
  AddAll(files, FcConfigGetConfigFiles(config));
  std::vector<std::string> places = files;
  // A file added to or removed from a folder of configuration changes the folder.
  for (const auto& file : files)
    places.push_back(Parent(file));
  AddAll(places, FcConfigGetConfigDirs(config));
  AddAll(places, FcConfigGetFontDirs(config));
  for (auto& place : UserConfigPlaces())
    places.push_back(std::move(place));

  FaceStamp stamp;
  stamp.values = CurrentValues();
  for (const auto& place : places) {
    bool seen = false;
    for (const auto& known : stamp.paths)
      seen = seen || known.path == place;
    if (seen) continue;
    auto state = PathState::Of(place);
    if (!state) return std::nullopt;
    stamp.paths.push_back(std::move(*state));
  }
  return stamp;
}

bool FaceStamp::StillHolds() const {
  if (values != CurrentValues()) return false;
  for (const auto& path : paths)
    if (!path.StillHolds()) return false;
  return true;
}

std::string ProgramName() {
  // Asked by every stamp and the cache's place; the program's file does not change.
  static const std::string name = [] {
    const std::string path = core::ExecutablePath();
    return path.substr(path.find_last_of('/') + 1);
  }();
  return name;
}

}  // namespace ui

#include "graphics/text/facestamp.h"

#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "core/files.h"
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

// The user's configuration folder as fontconfig finds it: XDG_CONFIG_HOME, or ~/.config
// when that is no absolute path and HOME is set; nothing without either.
std::optional<std::string> UserConfigHome() {
  const auto home = Environment("HOME");
  auto config = Environment("XDG_CONFIG_HOME");
  if ((!config || config->empty() || config->front() != '/') && home && !home->empty())
    config = *home + "/.config";
  if (config && config->empty()) return std::nullopt;
  return config;
}

// The places a user's own configuration goes, whether or not they exist yet: creating one
// changes what the system configuration includes.
std::vector<std::string> UserConfigPlaces() {
  std::vector<std::string> places;
  const auto home = Environment("HOME");
  if (const auto config = UserConfigHome()) {
    places.push_back(*config + "/fontconfig/fonts.conf");
    places.push_back(*config + "/fontconfig/conf.d");
  }
  if (home && !home->empty()) {
    places.push_back(*home + "/.fonts.conf");
    places.push_back(*home + "/.fonts.conf.d");
  }
  return places;
}

// The value of attribute `name` in an element's opening tag, empty without one.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const std::size_t eq = tag.find_first_not_of(" \t\r\n", at + name.size());
    if (eq == std::string_view::npos || tag[eq] != '=') continue;
    const std::size_t open = tag.find_first_of("\"'", eq);
    if (open == std::string_view::npos) return {};
    const std::size_t close = tag.find(tag[open], open + 1);
    if (close == std::string_view::npos) return {};
    return tag.substr(open + 1, close - open - 1);
  }
  return {};
}

// The text of an element as XML writes it, its entities read and blanks trimmed.
std::string ElementText(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '&') {
      static constexpr std::pair<std::string_view, char> kEntities[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool read = false;
      for (const auto& [entity, c] : kEntities) {
        if (text.substr(at).starts_with(entity)) {
          out += c;
          at += entity.size() - 1;
          read = true;
          break;
        }
      }
      if (read) continue;
    }
    out += text[at];
  }
  const auto first = out.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

// Where fontconfig may look for what a configuration file includes, whether it is there or
// not: a file or folder made later under one of these names changes what it loads, and its
// state goes from missing to present. (Not the folders they are in: for ~/.fonts.conf.d that
// is the home folder, which changes with everything made in it.) A relative name is looked
// for beside the including file, in the main configuration's folder and along
// FONTCONFIG_PATH.
void AddIncluded(std::vector<std::string>& places, const std::string& file,
                 const std::string& mainFolder) {
  std::string text;
  try {
    text = core::ReadRegularFile(file, 1024 * 1024);
  } catch (const core::Exception&) {
    return;  // fontconfig read it; a file gone or changed since is seen by its own state
  }
  const auto home = Environment("HOME");
  for (std::size_t at = text.find("<include"); at != std::string::npos;
       at = text.find("<include", at + 1)) {
    const std::size_t tagEnd = text.find('>', at);
    if (tagEnd == std::string::npos) break;
    const std::string_view tag = std::string_view(text).substr(at, tagEnd - at);
    if (tag.ends_with("/")) continue;  // <include/>: names nothing
    const std::size_t end = text.find("</include>", tagEnd);
    if (end == std::string::npos) break;
    const std::string name =
        ElementText(std::string_view(text).substr(tagEnd + 1, end - tagEnd - 1));
    if (name.empty()) continue;
    std::vector<std::string> candidates;
    if (Attribute(tag, "prefix") == "xdg") {
      if (const auto config = UserConfigHome()) candidates.push_back(*config + "/" + name);
    } else if (name == "~" || name.starts_with("~/")) {
      if (home && !home->empty()) candidates.push_back(*home + name.substr(1));
    } else if (name.front() == '/') {
      candidates.push_back(name);
    } else {
      candidates.push_back(Parent(file) + "/" + name);
      candidates.push_back(mainFolder + "/" + name);
      if (const auto path = Environment("FONTCONFIG_PATH")) {
        std::string_view rest = *path;
        while (!rest.empty()) {
          const auto colon = rest.find(':');
          const std::string_view folder = rest.substr(0, colon);
          if (!folder.empty()) candidates.push_back(std::string(folder) + "/" + name);
          rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
      }
    }
    for (auto& candidate : candidates)
      places.push_back(std::move(candidate));
  }
}

// The targets of the dangling links in a configuration folder: one whose target appears later
// changes what fontconfig loads without changing the folder the link is in. (A link whose
// target is there is looked at through the link, which stat follows.)
void AddDanglingTargets(std::vector<std::string>& places, const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    std::string link = folder + "/" + entry->d_name;
    struct stat st;
    if (stat(link.c_str(), &st) == 0 || errno != ENOENT) continue;
    // Along the chain of links, as far as a loop could not take it.
    for (int depth = 0; depth < 8; ++depth) {
      if (lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
      std::string target(PATH_MAX, '\0');
      const ssize_t n = readlink(link.c_str(), target.data(), target.size());
      if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
      target.resize(static_cast<std::size_t>(n));
      if (target.front() != '/') target = Parent(link) + "/" + target;
      target = std::filesystem::path(target).lexically_normal().string();
      places.push_back(target);
      link = std::move(target);
    }
  }
  closedir(dir);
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
  const std::string mainFolder = files.empty() ? "/" : Parent(files.front());
  for (const auto& file : files)
    AddIncluded(places, file, mainFolder);
  std::vector<std::string> configDirs;
  AddAll(configDirs, FcConfigGetConfigDirs(config));
  for (const auto& dir : configDirs)
    AddDanglingTargets(places, dir);
  places.insert(places.end(), configDirs.begin(), configDirs.end());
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

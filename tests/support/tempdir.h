#pragma once
// A temporary folder of the test's own, made by mkdtemp under gtest's TempDir() and
// removed with everything in it when the object goes. Test programs of other checkouts,
// and a second run of the same one, share /tmp: a fixed name there is another run's too.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace tests {

class TempDir {
 public:
  // `prefix` starts the folder's name, to tell whose it is when a run leaves one behind.
  explicit TempDir(const std::string& prefix = "timedmsg") {
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) / (Clean(prefix) + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
      throw std::runtime_error("cannot make a temporary folder " + pattern + ": " +
                               std::strerror(errno));
    }
    path_ = name.data();
  }
  ~TempDir() {
    std::error_code ignored;
    if (!keep_) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Whether to leave the folder behind, for what a failure shows.
  void Keep(bool keep = true) { keep_ = keep; }

 private:
  // Test names of parameterised cases hold '/', which a file name cannot.
  static std::string Clean(std::string name) {
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }

  std::filesystem::path path_;
  bool keep_ = false;
};

}  // namespace tests

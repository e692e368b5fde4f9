#include "core/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  // One folder per test: CTest runs them side by side.
  Files()
      : dir_(fs::path(::testing::TempDir()) /
             ("core_files_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
    // Clears what a run that ended early may have left; an old FIFO, for one, would make mkfifo
    // fail.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Files() override { fs::remove_all(dir_); }
  // An empty name gives the folder itself with a trailing separator, which serves as the directory
  // case.
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

TEST_F(Files, ReadsARegularFileWhole) {
  // The length is given because the text holds a NUL: 3 + 1 + 4 bytes make 8, where a plain
  // literal would stop after "one".
  const std::string bytes("one\0two\n", 8);
  std::ofstream(PathOf("a"), std::ios::binary) << bytes;
  // The limit is inclusive: 8 bytes pass with a limit of 8, and the 9 bytes of "big" below do not.
  EXPECT_EQ(core::ReadRegularFile(PathOf("a"), 8), bytes);
  std::ofstream(PathOf("empty"), std::ios::binary).flush();
  EXPECT_EQ(core::ReadRegularFile(PathOf("empty"), 8), "");
}

// What is not a regular file is refused before anything is read: a FIFO without a
// writer would block, a device may never end.
TEST_F(Files, RefusesWhatItCannotReadWholeWithTheReason) {
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  std::ofstream(PathOf("big"), std::ios::binary) << std::string(9, 'x');
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {PathOf("none"), "cannot open '" + PathOf("none") + "': No such file or directory"},
      {PathOf(""), "'" + PathOf("") + "' is a directory, not a regular file"},
      {PathOf("fifo"), "'" + PathOf("fifo") + "' is a FIFO (named pipe), not a regular file"},
      {"/dev/zero", "'/dev/zero' is a character device, not a regular file"},
      {PathOf("big"), "'" + PathOf("big") + "' is larger than 8 bytes"},
  };
  for (const auto& c : cases) {
    try {
      core::ReadRegularFile(c.path, 8);
      ADD_FAILURE() << c.path;
    } catch (const core::EFOpenError& e) {
      EXPECT_EQ(e.Message(), c.error);
    }
  }
}

TEST_F(Files, WritesAFileOrSaysWhyNot) {
  // The second text is shorter, so a write that did not truncate would leave "new text".
  core::WriteWholeFile(PathOf("out"), "old text");
  core::WriteWholeFile(PathOf("out"), "new");
  std::ifstream in(PathOf("out"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");

  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {PathOf("none/out"), "cannot create '" + PathOf("none/out") + "': No such file or directory"},
      {PathOf(""), "cannot create '" + PathOf("") + "': Is a directory"},
      {"/dev/full", "cannot write '/dev/full': No space left on device"},
  };
  for (const auto& c : cases) {
    try {
      core::WriteWholeFile(c.path, "bytes");
      ADD_FAILURE() << c.path;
    } catch (const core::EFCreateError& e) {
      EXPECT_EQ(e.Message(), c.error);
    }
  }
  EXPECT_TRUE(fs::exists("/dev/full"));  // a device that refused is left alone
}

// Replaced at once: nothing of the temporary file stays beside it, a link in its place is
// replaced and its target left as it was.
TEST_F(Files, ReplacesAFileAtOnceOrSaysWhyNot) {
  std::ofstream(PathOf("target"), std::ios::binary) << "target";
  fs::create_symlink(PathOf("target"), PathOf("link"));
  for (const char* name : {"new", "link"}) {
    core::ReplaceFile(PathOf(name), "first");
    core::ReplaceFile(PathOf(name), "second");
    EXPECT_EQ(core::ReadRegularFile(PathOf(name), 64), "second") << name;
    EXPECT_EQ(fs::status(PathOf(name)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
  EXPECT_FALSE(fs::is_symlink(PathOf("link")));
  EXPECT_EQ(core::ReadRegularFile(PathOf("target"), 64), "target");
  EXPECT_EQ(std::distance(fs::directory_iterator(PathOf("")), fs::directory_iterator()), 3);

  try {
    core::ReplaceFile(PathOf("none/out"), "bytes");
    ADD_FAILURE() << "replaced a file in a missing folder";
  } catch (const core::EFCreateError& e) {
    EXPECT_EQ(e.Message(), "cannot write '" + PathOf("none/out") + "': No such file or directory");
  }
}

// The bytes a process has written so far, from /proc/<pid>/io; 0 once it cannot be read.
long long BytesWritten(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") return value;
  }
  return 0;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A writer killed while it writes leaves the file as it was and nothing beside it; one killed
// between naming its file and renaming it leaves a name, which the next writer clears.
TEST_F(Files, AWriterKilledOnTheWayLeavesNothingBehindTheNextWrite) {
  core::ReplaceFile(PathOf("kept"), "old");
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    core::ReplaceFile(PathOf("kept"), std::string(64 * 1024 * 1024, 'x'));
    ::_exit(0);
  }
  // Killed once its bytes are written, on its way to naming the file, or once it ended.
  while (BytesWritten(writer) < (1 << 20)) {
    if (::waitpid(writer, nullptr, WNOHANG) == writer) break;
  }
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  const std::string kept = core::ReadRegularFile(PathOf("kept"), 64 * 1024 * 1024);
  EXPECT_TRUE(kept == "old" || kept.size() == 64u * 1024 * 1024) << kept.size() << " bytes";
  core::ReplaceFile(PathOf("kept"), "new");
  EXPECT_EQ(Names(PathOf("")), std::vector<std::string>{"kept"});
}

// What a running writer has named is its own until it renames it.
TEST_F(Files, ARunningWritersFileIsLeftToIt) {
  const pid_t peer = ::fork();
  ASSERT_GE(peer, 0);
  if (peer == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string peers = "kept." + std::to_string(peer) + ".0";
  std::ofstream(PathOf(peers)) << "its bytes";
  std::ofstream(PathOf("kept.x.0")) << "no writer's";
  core::ReplaceFile(PathOf("kept"), "mine");
  EXPECT_EQ(Names(PathOf("")), (std::vector<std::string>{"kept", peers, "kept.x.0"}));
  ::kill(peer, SIGKILL);
  ::waitpid(peer, nullptr, 0);
  core::ReplaceFile(PathOf("kept"), "mine again");
  EXPECT_EQ(Names(PathOf("")), (std::vector<std::string>{"kept", "kept.x.0"}));
}

}  // namespace

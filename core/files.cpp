#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace core {

namespace {

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

// Call it before anything else that may set errno, or the message names the wrong cause.
std::string Reason() {
  return std::strerror(errno);
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

// Whole mebibytes are shortened: 2097152 gives "2 MiB", while 1500000 stays "1500000 bytes".
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = 1024 * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0)
    return IntToStr(static_cast<std::int64_t>(bytes / kMiB)) + " MiB";
  return IntToStr(static_cast<std::int64_t>(bytes)) + " bytes";
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, so that a late write error (a full disk over NFS) is seen.
  bool Close() {
    // fd_ is cleared before the call, so the destructor does not close the same number again even
    // when this close fails.
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Writes all of bytes, through interruptions; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;  // nothing written, nothing said: it would never end
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer before fstat could say so.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.Get() < 0) throw EFOpenError("cannot open " + Quoted(path) + ": " + Reason());
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0)
    throw EFOpenError("cannot read " + Quoted(path) + ": " + Reason());
  if (!S_ISREG(info.st_mode))
    throw EFOpenError(Quoted(path) + " is " + KindOf(info.st_mode) + ", not a regular file");
  auto tooLarge = [&] {
    return EFOpenError(Quoted(path) + " is larger than " + SizeText(maxBytes));
  };
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw tooLarge();
  // One byte more than the file holds, to see it grow without moving what was read.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t have = 0;
  for (;;) {
    if (bytes.size() < have + 1) bytes.resize(have + 64 * 1024);
    ssize_t n = ::read(file.Get(), bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EFOpenError("cannot read " + Quoted(path) + ": " + Reason());
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (have > maxBytes) throw tooLarge();
  }
  bytes.resize(have);
  return bytes;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.Get() < 0) throw EFCreateError("cannot create " + Quoted(path) + ": " + Reason());
  // A half-written file goes; a device or a pipe (/dev/stdout) stays what it was.
  struct stat info {};
  const bool regular = ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
  auto fail = [&] {
    EFCreateError error("cannot write " + Quoted(path) + ": " + Reason());
    if (regular) ::unlink(path.c_str());
    return error;
  };
  if (!WriteAll(file.Get(), bytes)) throw fail();
  if (!file.Close()) throw fail();
}

namespace {

// The name a writer gives its file beside path before it renames it over path: its process
// id and a count, so that what a killed writer leaves can be told from a running one's.
std::string TemporaryName(const std::string& path, unsigned attempt) {
  return path + "." + std::to_string(::getpid()) + "." + std::to_string(attempt);
}

// The process that wrote a temporary name of path's, if `name` (in path's folder) is one.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view base) {
  if (!name.starts_with(base) || name.size() <= base.size() || name[base.size()] != '.')
    return std::nullopt;
  name.remove_prefix(base.size() + 1);
  const auto dot = name.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return std::nullopt;
  const auto digits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(name.substr(0, dot)) || !digits(name.substr(dot + 1)) || dot > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(name.substr(0, dot))));
}

// Removes the temporary names of path's whose writers are gone (killed between naming and
// renaming their file); never a running writer's.
void ClearLeftovers(const std::string& folder, std::string_view base) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::optional<pid_t> writer = WriterOf(entry->d_name, base);
    if (!writer || *writer == ::getpid()) continue;
    if (::kill(*writer, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// The written file named beside path, then renamed over it; false with errno set when that
// fails, the temporary name gone again.
bool LinkAndRename(int fd, const std::string& path) {
  // Linked through /proc: linking the descriptor itself (AT_EMPTY_PATH) needs a privilege.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (unsigned attempt = 0;; ++attempt) {
    const std::string temporary = TemporaryName(path, attempt);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST && attempt < 100) continue;
      return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
  const auto fail = [&] { return EFCreateError("cannot write " + Quoted(path) + ": " + Reason()); };
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // An unnamed file in the folder, named only once written, for the moment before its
  // rename: a writer killed while it writes leaves nothing behind, and one killed in that
  // moment leaves a name the next writer clears. No fsync: a file cut short by a crash
  // reads as no file at all to those who check it.
  Descriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (unnamed.Get() >= 0) {
    if (!WriteAll(unnamed.Get(), bytes) || !LinkAndRename(unnamed.Get(), path)) throw fail();
    if (!unnamed.Close()) throw fail();
    ClearLeftovers(folder, base);
    return;
  }
  // A file system without unnamed files: the temporary name from the start.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throw fail();
  std::string temporary;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = TemporaryName(path, attempt);
    fd = ::open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) break;
  }
  Descriptor file(fd);
  if (file.Get() < 0) throw fail();
  if (!WriteAll(file.Get(), bytes) || !file.Close() ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    EFCreateError error = fail();
    ::unlink(temporary.c_str());
    throw error;
  }
  ClearLeftovers(folder, base);
}

}  // namespace core

#include "core/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace core {

namespace {

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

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
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t have = 0;
  for (;;) {
    // One byte more than the file held, to see it grow.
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

void ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string temporary = path + ".XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600
  if (file.Get() < 0) throw EFCreateError("cannot write " + Quoted(path) + ": " + Reason());
  // No fsync: a file cut short by a crash reads as no file at all to those who check it.
  if (!WriteAll(file.Get(), bytes) || !file.Close() ||
      ::rename(temporary.c_str(), path.c_str()) != 0) {
    EFCreateError error("cannot write " + Quoted(path) + ": " + Reason());
    ::unlink(temporary.c_str());
    throw error;
  }
}

}  // namespace core

#pragma once
// Whole files in and out, with errors that name the file and the system's reason.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/sysutils.h"

namespace core {

// A file that cannot be opened or read.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be created or written.
class EFCreateError : public Exception {
 public:
  using Exception::Exception;
};

// The bytes of a regular file of at most maxBytes. Anything else (a directory, a FIFO, a
// device) is refused before a byte is read, so that a pipe with no writer cannot hang the
// program and /dev/zero cannot fill its memory.
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Creates or replaces the file with bytes. On failure the file is removed again.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// Replaces the file at path with bytes at once, readable by the user alone (mode 0600):
// others reading it meanwhile see the old file or the new one, never a part, and a link in
// its place is replaced, its target never written. The bytes go to an unnamed file in its
// folder, named beside it and renamed over it once written, so that a writer killed on the
// way leaves nothing behind (a file system without unnamed files, rare, gets a named
// temporary from the start). On failure path is as it was.
void ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace core

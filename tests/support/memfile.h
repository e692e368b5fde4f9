#pragma once
// C streams in memory, for code that reads and writes through FILE* as the programs do
// with stdin, stdout and stderr: an output whose text the test reads back, and an input
// that gives a text of the test's.

#include <stdio.h>
#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace tests {

// What the code under test writes, kept in memory.
class OutputFile {
 public:
  OutputFile() { Open(); }
  ~OutputFile() { Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  FILE* File() const { return file_; }
  // Everything written so far.
  std::string Text() const {
    fflush(file_);
    return std::string(data_, size_);
  }
  // Starts again with nothing written.
  void Clear() {
    Close();
    Open();
  }

 private:
  void Open() {
    file_ = open_memstream(&data_, &size_);
    if (file_ == nullptr) throw std::runtime_error("open_memstream failed");
  }
  void Close() {
    fclose(file_);
    free(data_);
    data_ = nullptr;
    size_ = 0;
  }

  char* data_ = nullptr;
  size_t size_ = 0;
  FILE* file_ = nullptr;
};

// A text to read, as from a pipe that ends after it.
class InputFile {
 public:
  explicit InputFile(std::string text = {}) : text_(std::move(text)) {
    file_ = fmemopen(text_.data(), text_.size(), "r");
    if (file_ == nullptr) throw std::runtime_error("fmemopen failed");
  }
  ~InputFile() { fclose(file_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  FILE* File() const { return file_; }

 private:
  std::string text_;
  FILE* file_ = nullptr;
};

}  // namespace tests

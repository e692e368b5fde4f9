#pragma once
// Exceptions and text conversion of the class library.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace core {

// Base of every error the class library and its components raise. Message() is
// written for the person using the program.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not a valid value of the type asked for.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A malformed form definition.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// A component that cannot be written to a form definition.
class EWriteError : public Exception {
 public:
  using Exception::Exception;
};

// A component operation that cannot be carried out (duplicate name, bad owner).
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

// A value outside the range its property allows (a width of two billion pixels, an angle
// of 360 degrees); the message names the property and the range.
class ERangeError : public Exception {
 public:
  using Exception::Exception;
};

// A system resource ran out (timers, windows).
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// Leading blanks, then an optional sign and decimal digits, or '$' and hexadecimal
// digits, and nothing after; the value must fit 32 signed bits. Anything else raises
// EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// Like StrToInt, but gives false instead of raising.
bool TryStrToInt(std::string_view text, std::int32_t& value);

std::string IntToStr(std::int64_t value);

// Outside input as a message quotes it: the text whole up to kExcerptLength characters, else
// its first kExcerptLength and "…", so that a 16 MB value costs a line, not 16 MB of it.
inline constexpr std::size_t kExcerptLength = 80;
std::string Excerpt(std::string_view text);

// text with its ASCII letters in lower case: names in form definitions and font families
// compare that way, whatever else the text holds.
std::string LowerCase(std::string_view text);

// The running program's file, as the kernel names it (/proc/self/exe); empty when it cannot
// be read.
std::string ExecutablePath();

}  // namespace core

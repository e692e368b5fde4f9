#pragma once
// Internal: the words of text form definitions. Splits the text into identifiers, numbers,
// strings, binary data and symbols, each with its position; the form parser puts them
// together.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/formparser.h"

namespace core {

struct FormToken {
  enum class Kind : std::uint8_t { kEnd, kIdent, kInteger, kString, kBinary, kSymbol };
  Kind kind = Kind::kEnd;
  SourcePos pos;
  bool lineStart = false;  // a line break (or the start of the text) comes before it
  std::string text;        // identifier, string value, or the symbol
  std::int64_t integer = 0;
  std::vector<std::uint8_t> bytes;
};

// The token as an error message names it: "'end'", "the number 3", "a string".
std::string Describe(const FormToken& t);

// Splits the text into tokens, tracking line and column (columns count characters,
// not the bytes of their UTF-8 encoding).
class FormLexer {
 public:
  FormLexer(std::string_view text, std::string_view source) : text_(text), source_(source) {}

  // Reads the next token into t, in place of the one it held (its storage reused); kEnd at
  // the end of the text, and again after it. Raises EReadError at the fault's position.
  void Next(FormToken& t);
  // As Next, but a string's text is appended to `text` instead (t.text stays empty): a
  // string joined from many pieces is built in one place.
  void NextAppending(FormToken& t, std::string& text);

  // Just after a '+' that follows a string: at least the bytes the strings joined on from here
  // hold, read quickly and without judging them (the room to keep for them at once).
  std::size_t JoinedStringBound() const;

  // Raises EReadError "<source>:<line>:<column>: <message>".
  [[noreturn]] void Fail(SourcePos pos, std::string_view message) const;

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }
  void Advance();
  void Read(FormToken& t, std::string& strings);

  // Skips blanks and line breaks; says whether a line break (or the start) was passed.
  bool SkipBlanks();
  std::string_view Word();
  void LexIdent(FormToken& t);
  void LexNumber(FormToken& t);
  // A string: quoted runs ('it''s') and character codes (#13, #$0D) without blanks
  // between them. Joining with '+' belongs to the parser.
  void LexString(FormToken& t, std::string& into);
  void LexBinary(FormToken& t);

  std::string_view text_;
  std::string_view source_;
  std::size_t at_ = 0;
  SourcePos pos_;
};

}  // namespace core

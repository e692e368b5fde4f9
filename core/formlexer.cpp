/*
 * Turns the text of a form definition into tokens, one for each call of Next or NextAppending.
 * Read skips blanks, notes where the token starts and picks a Lex method by its first character;
 * errors leave through Fail as an EReadError with a position. at_ counts bytes while pos_ counts
 * lines and characters, and the two must move together: Advance does so for one byte, LexString
 * for a whole quoted run.
 */
#include "core/formlexer.h"

#include <cstring>

#include "core/classes.h"
#include "core/sysutils.h"
#include "core/utf8.h"

namespace core {

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Expects a character that has passed IsDigit or IsHexDigit; the last line takes whatever is left
// as 'A' to 'F', so 'C' gives 12.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The characters of UTF-8 text that holds no line break: the bytes that start one.
std::size_t CharStarts(std::string_view text) {
  // Eight bytes at a time: a continuation byte is 10xxxxxx.
  std::size_t continuations = 0, i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // One bit a continuation byte, at the bottom of its byte; the multiplication adds the
    // eight bytes up into the top one.
    const std::uint64_t ones = (word & ~(word << 1) & 0x8080808080808080u) >> 7;
    // The shift brings each byte's bit 6 under its bit 7, so a mark stays where bit 7 is set and
    // bit 6 clear: 0xA9 counts, 0xC3 does not. The sum is at most 8, so it fits the top byte, and
    // byte order does not matter.
    continuations += static_cast<std::size_t>((ones * 0x0101010101010101u) >> 56);
  }
  for (; i < text.size(); ++i)
    if (IsUtf8Continuation(text[i])) ++continuations;
  return text.size() - continuations;
}

std::string Unexpected(char c) {
  auto u = static_cast<unsigned char>(c);
  // Blanks, control characters and bytes outside ASCII are shown by number; an unexpected 'é' is
  // reported by its first byte, as #195.
  if (u >= 0x21 && u < 0x7F) return std::string("unexpected character '") + c + "'";
  return "unexpected character #" + IntToStr(u);
}

}  // namespace

std::string Describe(const FormToken& t) {
  switch (t.kind) {
    case FormToken::Kind::kEnd:
      return "the end of the text";
    case FormToken::Kind::kIdent:
      return "'" + Excerpt(t.text) + "'";
    case FormToken::Kind::kInteger:
      return "the number " + IntToStr(t.integer);
    case FormToken::Kind::kString:
      return "a string";
    case FormToken::Kind::kBinary:
      return "binary data";
    case FormToken::Kind::kSymbol:
      return "'" + Excerpt(t.text) + "'";
  }
  return "?";
}

void FormLexer::Next(FormToken& t) {
  Read(t, t.text);
}

// A string's characters are added to text and t.text stays empty; other tokens fill t.text as
// usual and leave text alone. When a string fails halfway, text may already hold its first part.
void FormLexer::NextAppending(FormToken& t, std::string& text) {
  Read(t, text);
}

void FormLexer::Read(FormToken& t, std::string& strings) {
  bool lineStart = SkipBlanks();
  t.kind = FormToken::Kind::kEnd;
  t.pos = pos_;
  t.lineStart = lineStart;
  // Through Next, strings is this same t.text, so clearing it must come before LexString appends.
  t.text.clear();
  t.integer = 0;
  t.bytes.clear();
  if (AtEnd()) return;
  char c = Peek();
  if (IsLetter(c)) {
    LexIdent(t);
  } else if (IsDigit(c) || c == '$' || c == '-') {
    LexNumber(t);
  } else if (c == '\'' || c == '#') {
    LexString(t, strings);
  } else if (c == '{') {
    LexBinary(t);
  } else if (c == '=' || c == ':' || c == '[' || c == ']' || c == ',' || c == '+' || c == '(' ||
             c == ')' || c == '<' || c == '>') {
    t.kind = FormToken::Kind::kSymbol;
    t.text.assign(1, c);
    Advance();
  } else {
    Fail(pos_, Unexpected(c));
  }
}

// Gives an upper limit for the UTF-8 bytes of the strings joined by '+' from at_ on, without
// moving the lexer. For 'ab' + #13 it adds 3 and 4, making 7 where 3 are needed. Malformed text
// ends the count early and is left for LexString to report.
std::size_t FormLexer::JoinedStringBound() const {
  std::size_t bound = 0, at = at_;
  auto blanks = [&] {
    while (at < text_.size() &&
           (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r'))
      ++at;
  };
  for (;;) {
    blanks();
    if (at >= text_.size() || (text_[at] != '\'' && text_[at] != '#')) return bound;
    while (at < text_.size()) {
      if (text_[at] == '\'') {
        // A doubled quote counts twice: more room, never less.
        const std::size_t close = text_.find('\'', at + 1);
        if (close == std::string_view::npos) return bound;
        bound += close - at;
        at = close + 1;
      } else if (text_[at] == '#') {
        bound += 4;  // a character code is at most four bytes of UTF-8
        ++at;
        while (at < text_.size() && (IsHexDigit(text_[at]) || text_[at] == '$'))
          ++at;
      } else {
        break;
      }
    }
    blanks();
    if (at >= text_.size() || text_[at] != '+') return bound;
    ++at;
  }
}

void FormLexer::Fail(SourcePos pos, std::string_view message) const {
  throw EReadError(FormErrorText(source_, pos, message));
}

void FormLexer::Advance() {
  char c = text_[at_++];
  if (c == '\n') {
    ++pos_.line;
    pos_.column = 1;
  } else if (!IsUtf8Continuation(c)) {
    ++pos_.column;
  }
}

bool FormLexer::SkipBlanks() {
  // The first token of the text counts as starting a line even with no line break before it.
  bool lineStart = at_ == 0;
  while (!AtEnd()) {
    char c = Peek();
    if (c == '\n' || c == '\r') {
      lineStart = true;
    } else if (c != ' ' && c != '\t') {
      break;
    }
    Advance();
  }
  return lineStart;
}

std::string_view FormLexer::Word() {
  std::size_t start = at_;
  while (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek())))
    Advance();
  return text_.substr(start, at_ - start);
}

void FormLexer::LexIdent(FormToken& t) {
  t.kind = FormToken::Kind::kIdent;
  t.text.assign(Word());
  while (Peek() == '.') {
    SourcePos dot = pos_;
    Advance();
    // Word would also accept a leading digit, so the letter is checked here: 'A.B' becomes one
    // identifier, while 'A.1' fails at the dot.
    if (!IsLetter(Peek())) Fail(dot, "a name must follow '.'");
    t.text += '.';
    t.text += Word();
  }
}

void FormLexer::LexNumber(FormToken& t) {
  t.kind = FormToken::Kind::kInteger;
  bool negative = Peek() == '-';
  if (negative) Advance();
  bool hex = Peek() == '$';
  if (hex) Advance();
  auto isDigit = [hex](char c) { return hex ? IsHexDigit(c) : IsDigit(c); };
  if (!isDigit(Peek()))
    Fail(t.pos,
         hex ? "'$' must be followed by hexadecimal digits" : "'-' must be followed by a number");
  std::uint64_t value = 0;
  // The negative side reaches one further, to 2^63. The limit holds for hexadecimal too, so
  // $FFFFFFFFFFFFFFFF is too large, not -1.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  const unsigned base = hex ? 16 : 10;
  bool tooLarge = false;
  while (isDigit(Peek())) {
    auto digit = static_cast<unsigned>(HexValue(Peek()));
    // Tested by division because value * base + digit could itself wrap. With value
    // 922337203685477580 and a positive limit, digit 7 gives an equal quotient and passes, while
    // digit 8 gives one less and fails.
    if (value > (limit - digit) / base) tooLarge = true;
    if (!tooLarge) value = value * base + digit;
    Advance();
  }
  if (tooLarge) Fail(t.pos, "the number is too large");
  if (Peek() == '.' && IsDigit(Peek(1))) Fail(t.pos, "numbers with a fraction are not supported");
  if (IsLetter(Peek()) || IsDigit(Peek())) Fail(pos_, Unexpected(Peek()));
  // Subtracting as unsigned lets a magnitude of 2^63 become the lowest std::int64_t without
  // negating a signed value.
  t.integer = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

void FormLexer::LexString(FormToken& t, std::string& into) {
  t.kind = FormToken::Kind::kString;
  while (Peek() == '\'' || Peek() == '#') {
    if (Peek() == '\'') {
      SourcePos open = pos_;
      Advance();
      for (;;) {
        // A quoted run holds no line break: all of it up to the next quote is taken at once.
        const char* from = text_.data() + at_;
        const std::size_t left = text_.size() - at_;
        const auto* quote = static_cast<const char*>(std::memchr(from, '\'', left));
        const std::size_t length = quote != nullptr ? static_cast<std::size_t>(quote - from) : left;
        if (quote == nullptr || std::memchr(from, '\n', length) != nullptr ||
            std::memchr(from, '\r', length) != nullptr)
          Fail(open, "unterminated string");
        into.append(from, length);
        // The extra one is the closing quote. With no line break in the run, only the column
        // changes: for 'é' at_ moves 3 bytes and the column 2.
        at_ += length + 1;
        pos_.column += static_cast<int>(CharStarts(std::string_view(from, length))) + 1;
        // A quote right after the closing one stands for a single quote in the text, so 'a''b'
        // yields a'b and the run goes on.
        if (Peek() != '\'') break;
        into += '\'';
        Advance();
      }
    } else {
      SourcePos hash = pos_;
      Advance();
      bool hex = Peek() == '$';
      if (hex) Advance();
      auto isDigit = [hex](char c) { return hex ? IsHexDigit(c) : IsDigit(c); };
      if (!isDigit(Peek())) Fail(hash, "'#' must be followed by a character code");
      std::uint32_t cp = 0;
      while (isDigit(Peek())) {
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(HexValue(Peek()));
        // Checked after each digit, which keeps cp small enough that the next multiplication
        // cannot overflow 32 bits.
        if (cp > 0x10FFFF) Fail(hash, "character code out of range");
        Advance();
      }
      // Surrogates are no characters in UTF-8, so a pair such as #55357#56832 is refused; the
      // character needs its single code.
      if (cp >= 0xD800 && cp <= 0xDFFF) Fail(hash, "character code out of range");
      char utf8[4];
      into.append(utf8, static_cast<std::size_t>(EncodeUtf8(cp, utf8)));
    }
  }
}

void FormLexer::LexBinary(FormToken& t) {
  t.kind = FormToken::Kind::kBinary;
  SourcePos open = pos_;
  Advance();
  int high = -1;
  for (;;) {
    if (AtEnd()) Fail(open, "unterminated binary data: '}' is missing");
    char c = Peek();
    if (c == '}') break;
    if (IsHexDigit(c)) {
      // high holds the first digit of a pair, or -1 when none waits. It survives blanks and line
      // breaks, so {4 1} gives the one byte 0x41, and {414} is left with a digit over and fails
      // after the loop.
      if (high < 0) {
        high = HexValue(c);
      } else {
        t.bytes.push_back(static_cast<std::uint8_t>(high * 16 + HexValue(c)));
        high = -1;
      }
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      Fail(pos_, "binary data holds hexadecimal digits only");
    }
    Advance();
  }
  if (high >= 0) Fail(open, "binary data has an odd number of hexadecimal digits");
  Advance();
}

}  // namespace core

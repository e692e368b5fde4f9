/*
 * Turns the text of a form definition into a tree of FormObject nodes, or raises EReadError with
 * the source name, line and column of the fault it meets first. A Parser pulls tokens one at a
 * time from a Lexer and holds just the current one in tok_. Its parse methods descend recursively:
 * each starts with tok_ on the first token of its construct and leaves it on the first token
 * after. Names and values are recorded with their positions; whether a class or property exists is
 * not decided here.
 */
#include "core/formparser.h"

#include <limits>
#include <utility>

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
// Expects a character that IsHexDigit accepts and does not check it. Decimal numbers use it too,
// as their digits have the same values.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The kind decides which field counts: text for identifiers, strings and symbols, integer for
// numbers, bytes for binary data. A fresh token is kEnd, so Next can return it untouched at the
// end of the text.
struct Token {
  enum class Kind : std::uint8_t { kEnd, kIdent, kInteger, kString, kBinary, kSymbol };
  Kind kind = Kind::kEnd;
  SourcePos pos;
  bool lineStart = false;  // a line break (or the start of the text) comes before it
  std::string text;        // identifier, string value, or the symbol
  std::int64_t integer = 0;
  std::vector<std::uint8_t> bytes;
};

// Words for the "found ..." part of a message. Strings and binary data are named by their kind
// alone, without their content.
std::string Describe(const Token& t) {
  switch (t.kind) {
    case Token::Kind::kEnd:
      return "the end of the text";
    case Token::Kind::kIdent:
      return "'" + t.text + "'";
    case Token::Kind::kInteger:
      return "the number " + IntToStr(t.integer);
    case Token::Kind::kString:
      return "a string";
    case Token::Kind::kBinary:
      return "binary data";
    case Token::Kind::kSymbol:
      return "'" + t.text + "'";
  }
  return "?";
}

// Splits the text into tokens, tracking line and column (columns count characters,
// not the bytes of their UTF-8 encoding).
class Lexer {
 public:
  Lexer(std::string_view text, std::string_view source) : text_(text), source_(source) {}

  // The first character alone settles the kind of token; '-' begins a number and is no symbol of
  // its own. The position is taken after the blanks, so errors point at the token itself.
  Token Next() {
    bool lineStart = SkipBlanks();
    Token t;
    t.pos = pos_;
    t.lineStart = lineStart;
    if (AtEnd()) return t;
    char c = Peek();
    if (IsLetter(c)) {
      LexIdent(t);
    } else if (IsDigit(c) || c == '$' || c == '-') {
      LexNumber(t);
    } else if (c == '\'' || c == '#') {
      LexString(t);
    } else if (c == '{') {
      LexBinary(t);
    } else if (c == '=' || c == ':' || c == '[' || c == ']' || c == ',' || c == '+' || c == '(' ||
               c == ')' || c == '<' || c == '>') {
      t.kind = Token::Kind::kSymbol;
      t.text = std::string(1, c);
      Advance();
    } else {
      Fail(pos_, Unexpected(c));
    }
    return t;
  }

  [[noreturn]] void Fail(SourcePos pos, std::string_view message) const {
    throw EReadError(FormErrorText(source_, pos, message));
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  // Past the end it gives '\0', which is no letter, digit or quote, so the loops over names and
  // digits stop without a test for the end. AtEnd is what tells the true end from a NUL byte in
  // the text.
  char Peek(std::size_t ahead = 0) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }
  // The one place where at_ moves, which keeps pos_ in step with it. An 'é' takes two bytes in
  // UTF-8: the first adds a column, the second has the form 10xxxxxx and adds none.
  void Advance() {
    char c = text_[at_++];
    if (c == '\n') {
      ++pos_.line;
      pos_.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++pos_.column;
    }
  }

  static std::string Unexpected(char c) {
    auto u = static_cast<unsigned char>(c);
    // Other bytes are shown by number, since a single byte of a longer UTF-8 sequence would make
    // the message invalid text: 'é' is reported as #195, its first byte.
    if (u >= 0x21 && u < 0x7F) return std::string("unexpected character '") + c + "'";
    return "unexpected character #" + IntToStr(u);
  }

  // Skips blanks and line breaks; says whether a line break (or the start) was passed.
  bool SkipBlanks() {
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

  std::string_view Word() {
    std::size_t start = at_;
    while (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek())))
      Advance();
    return text_.substr(start, at_ - start);
  }

  void LexIdent(Token& t) {
    t.kind = Token::Kind::kIdent;
    t.text = std::string(Word());
    // A dotted name such as Font.Name becomes one token, with no blanks allowed around the dots.
    // "Font." fails at the dot.
    while (Peek() == '.') {
      SourcePos dot = pos_;
      Advance();
      if (!IsLetter(Peek())) Fail(dot, "a name must follow '.'");
      t.text += '.';
      t.text += Word();
    }
  }

  void LexNumber(Token& t) {
    t.kind = Token::Kind::kInteger;
    bool negative = Peek() == '-';
    if (negative) Advance();
    bool hex = Peek() == '$';
    if (hex) Advance();
    auto isDigit = [hex](char c) { return hex ? IsHexDigit(c) : IsDigit(c); };
    if (!isDigit(Peek()))
      Fail(t.pos,
           hex ? "'$' must be followed by hexadecimal digits" : "'-' must be followed by a number");
    std::uint64_t value = 0;
    // The negative side reaches one further: 9223372036854775808 is accepted after '-', but
    // without it the limit ends in 807.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    const unsigned base = hex ? 16 : 10;
    bool tooLarge = false;
    while (isDigit(Peek())) {
      auto digit = static_cast<unsigned>(HexValue(Peek()));
      // Tests before multiplying, so value cannot wrap. For a positive number whose last digit is
      // 8, (9223372036854775807 - 8) / 10 is 922337203685477579; a value of 922337203685477580 is
      // above that and counts as too large.
      if (value > (limit - digit) / base) tooLarge = true;
      if (!tooLarge) value = value * base + digit;
      Advance();
    }
    if (tooLarge) Fail(t.pos, "the number is too large");
    if (Peek() == '.' && IsDigit(Peek(1))) Fail(t.pos, "numbers with a fraction are not supported");
    // "12px" fails at the 'p' instead of splitting into a number and a name.
    if (IsLetter(Peek()) || IsDigit(Peek())) Fail(pos_, Unexpected(Peek()));
    // Negated while still unsigned: for 2 to the power 63 a signed negation would overflow,
    // whereas this wraps to the bit pattern of the smallest 64-bit integer.
    t.integer = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
  }

  // A string: quoted runs ('it''s') and character codes (#13, #$0D) without blanks
  // between them. Joining with '+' belongs to the parser.
  void LexString(Token& t) {
    t.kind = Token::Kind::kString;
    // Runs and codes that touch form one token: 'a'#13#10'b' gives a string of four characters.
    while (Peek() == '\'' || Peek() == '#') {
      if (Peek() == '\'') {
        SourcePos open = pos_;
        Advance();
        for (;;) {
          if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail(open, "unterminated string");
          char c = Peek();
          Advance();
          if (c == '\'') {
            // In 'it''s' the second quote is followed by a third, so one quote is added and the
            // run goes on; the last quote has none after it and ends the run.
            if (Peek() != '\'') break;
            Advance();
          }
          t.text += c;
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
          // Tested at every digit, so cp stays small enough that the next multiplication by 16
          // fits in 32 bits, however long the code is.
          if (cp > 0x10FFFF) Fail(hash, "character code out of range");
          Advance();
        }
        // These are the surrogate halves of UTF-16, which stand for no character and have no valid
        // UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF) Fail(hash, "character code out of range");
        char utf8[4];
        t.text.append(utf8, static_cast<std::size_t>(EncodeUtf8(cp, utf8)));
      }
    }
  }

  void LexBinary(Token& t) {
    t.kind = Token::Kind::kBinary;
    SourcePos open = pos_;
    Advance();
    // The first digit of a pair waits here, and -1 means none is waiting. Blanks do not end a
    // pair, so {4 1} gives the single byte 0x41; a digit still waiting at '}' is an error.
    int high = -1;
    for (;;) {
      if (AtEnd()) Fail(open, "unterminated binary data: '}' is missing");
      char c = Peek();
      if (c == '}') break;
      if (IsHexDigit(c)) {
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

  std::string_view text_;
  std::string_view source_;
  std::size_t at_ = 0;
  SourcePos pos_;
};

class Parser {
 public:
  // Loads the first token, since the parse methods look at tok_ before they shift.
  Parser(std::string_view text, std::string_view source) : lexer_(text, source) { Shift(); }

  FormObject ParseRoot() {
    if (tok_.kind == Token::Kind::kEnd) Fail("the definition is empty: expected 'object'");
    FormObject root = ParseObject(1);
    if (tok_.kind != Token::Kind::kEnd) {
      Fail("unexpected text after the final 'end': " + Describe(tok_));
    }
    return root;
  }

 private:
  [[noreturn]] void Fail(std::string_view message) const { lexer_.Fail(tok_.pos, message); }
  void Shift() { tok_ = lexer_.Next(); }

  // Case does not matter, so END closes an object too. The whole token is compared, so a dotted
  // name such as end.x is no keyword.
  bool IsKeyword(std::string_view word) const {
    return tok_.kind == Token::Kind::kIdent && SameText(tok_.text, word);
  }
  bool IsSymbol(char c) const {
    return tok_.kind == Token::Kind::kSymbol && tok_.text.size() == 1 && tok_.text[0] == c;
  }
  void Expect(char c, std::string_view after) {
    if (!IsSymbol(c)) {
      Fail("expected '" + std::string(1, c) + "' " + std::string(after) + ", found " +
           Describe(tok_));
    }
    Shift();
  }
  // One item a line: whatever follows must begin a new line.
  void ExpectLineEnd(std::string_view what) {
    // Line breaks are not tokens; the next token's lineStart flag shows that one was passed. The
    // end of the text also counts, so the final 'end' needs no line break.
    if (tok_.kind != Token::Kind::kEnd && !tok_.lineStart) {
      Fail("expected a line break after " + std::string(what) + ", found " + Describe(tok_));
    }
  }
  std::string PlainName(std::string_view what) {
    // Dots are refused here: component names, class names and set elements are single identifiers,
    // while property names and identifier values may be dotted.
    if (tok_.kind != Token::Kind::kIdent || tok_.text.find('.') != std::string::npos) {
      Fail("expected " + std::string(what) + ", found " + Describe(tok_));
    }
    std::string name = std::move(tok_.text);
    Shift();
    return name;
  }

  FormObject ParseObject(int depth) {
    if (!IsKeyword("object")) {
      if (IsKeyword("inherited") || IsKeyword("inline")) {
        Fail("'" + tok_.text + "' objects are not supported: expected 'object'");
      }
      Fail("expected 'object', found " + Describe(tok_));
    }
    // The root has depth 1. Each level is one more recursive call, so this limit also bounds the
    // use of the stack.
    if (depth > kMaxObjectDepth) {
      Fail("objects are nested more than " + IntToStr(kMaxObjectDepth) + " deep");
    }
    FormObject obj;
    obj.pos = tok_.pos;
    Shift();
    obj.classPos = tok_.pos;
    // Whether this is a name or a class shows only at the next token: "object Button1: TButton"
    // has both, while "object TButton" gives a class and leaves the name empty.
    std::string first = PlainName("a component name or class name");
    if (IsSymbol(':')) {
      Shift();
      obj.name = std::move(first);
      obj.namePos = obj.classPos;
      obj.classPos = tok_.pos;
      obj.className = PlainName("a class name after ':'");
    } else {
      obj.className = std::move(first);
      obj.namePos = obj.classPos;
    }
    ExpectLineEnd("the class name");
    for (;;) {
      if (tok_.kind == Token::Kind::kEnd) {
        std::string what = obj.name.empty() ? obj.className : obj.name;
        Fail("missing 'end' of object " + what + " (begun at line " + IntToStr(obj.pos.line) + ")");
      }
      // 'end' and 'object' are tested before properties, so neither word can serve as a property
      // name.
      if (IsKeyword("end")) {
        Shift();
        ExpectLineEnd("'end'");
        return obj;
      }
      if (IsKeyword("object")) {
        obj.children.push_back(ParseObject(depth + 1));
        continue;
      }
      if (tok_.kind != Token::Kind::kIdent) {
        Fail("expected a property name, 'object' or 'end', found " + Describe(tok_));
      }
      if (!obj.children.empty()) {
        Fail("property " + tok_.text + " follows a nested object: properties come first");
      }
      obj.properties.push_back(ParseProperty());
    }
  }

  FormProperty ParseProperty() {
    FormProperty p;
    p.pos = tok_.pos;
    // The caller has made sure that tok_ is an identifier. Its text can be moved out because Shift
    // replaces the token next.
    p.name = std::move(tok_.text);
    Shift();
    Expect('=', "after the property name " + p.name);
    p.value = ParseValue();
    ExpectLineEnd("the value of " + p.name);
    return p;
  }

  FormValue ParseValue() {
    FormValue v;
    v.pos = tok_.pos;
    switch (tok_.kind) {
      case Token::Kind::kInteger:
        v.kind = FormValue::Kind::kInteger;
        v.integer = tok_.integer;
        Shift();
        return v;
      case Token::Kind::kIdent:
        // Catches a property with nothing after '=': the 'end' or 'object' on the next line is
        // reported as a missing value and not taken as one.
        if (IsKeyword("end") || IsKeyword("object")) break;
        v.kind = FormValue::Kind::kIdent;
        v.text = std::move(tok_.text);
        Shift();
        return v;
      case Token::Kind::kString:
        v.kind = FormValue::Kind::kString;
        v.text = std::move(tok_.text);
        Shift();
        // Line breaks are not checked around '+', so a long string can run over several lines:
        // 'ab' + 'cd' gives abcd wherever the lines break.
        while (IsSymbol('+')) {
          Shift();
          if (tok_.kind != Token::Kind::kString) {
            Fail("expected a string after '+', found " + Describe(tok_));
          }
          v.text += tok_.text;
          Shift();
        }
        return v;
      case Token::Kind::kBinary:
        v.kind = FormValue::Kind::kBinary;
        v.bytes = std::move(tok_.bytes);
        Shift();
        return v;
      case Token::Kind::kSymbol:
        if (IsSymbol('[')) return ParseSet();
        if (IsSymbol('(')) Fail("lists '( ... )' are not supported");
        if (IsSymbol('<')) Fail("collections '< ... >' are not supported");
        break;
      case Token::Kind::kEnd:
        break;
    }
    // Reached by the cases that break out of the switch. Fail does not return, so no value is
    // needed after it.
    Fail("expected a value, found " + Describe(tok_));
  }

  FormValue ParseSet() {
    FormValue v;
    v.kind = FormValue::Kind::kSet;
    v.pos = tok_.pos;
    Shift();
    if (IsSymbol(']')) {
      Shift();
      return v;
    }
    for (;;) {
      // Kept before PlainName, which moves on to the next token. Elements are stored in the order
      // written, repeats included.
      SourcePos pos = tok_.pos;
      v.elements.push_back({PlainName("an identifier in the set"), pos});
      if (IsSymbol(']')) {
        Shift();
        return v;
      }
      // After a comma the loop demands another identifier, so "[a,]" is an error; the empty set
      // "[]" was dealt with above.
      Expect(',', "or ']' in the set");
    }
  }

  Lexer lexer_;
  Token tok_;
};

}  // namespace

std::string FormErrorText(std::string_view sourceName, SourcePos pos, std::string_view message) {
  std::string text(sourceName.empty() ? "<form definition>" : sourceName);
  text += ':' + IntToStr(pos.line) + ':' + IntToStr(pos.column) + ": ";
  text += message;
  return text;
}

FormObject ParseFormText(std::string_view text, std::string_view sourceName) {
  // Editors that save UTF-8 with a byte-order mark put one at the start; it is no text.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Without this the lexer would stop at the mark's first byte as an unexpected character.
  // Removing it before the Parser is built also keeps it out of the column count.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return Parser(text, sourceName).ParseRoot();
}

}  // namespace core

/*
 * Recursive descent with one token of lookahead: tok_ holds the token not yet consumed, and a
 * parsing method that returns has moved it past its own text. ParseFormText builds a Parser, whose
 * constructor loads the first token, and ParseRoot goes down through ParseObject, ParseProperty
 * and ParseValue to build the tree by value. Keywords are plain identifiers compared by SameText
 * where the grammar asks for them. The first fault throws at the position of tok_, so no partial
 * tree gets out.
 */
#include "core/formparser.h"

#include <utility>

#include "core/classes.h"
#include "core/formlexer.h"
#include "core/sysutils.h"

namespace core {

namespace {

class Parser {
 public:
  // The lexer keeps views of text and source, so both must outlive the Parser.
  Parser(std::string_view text, std::string_view source) : lexer_(text, source) { Shift(); }

  FormObject ParseRoot() {
    if (tok_.kind == FormToken::Kind::kEnd) Fail("the definition is empty: expected 'object'");
    FormObject root = ParseObject(1);
    if (tok_.kind != FormToken::Kind::kEnd) {
      Fail("unexpected text after the final 'end': " + Describe(tok_));
    }
    return root;
  }

 private:
  [[noreturn]] void Fail(std::string_view message) const { lexer_.Fail(tok_.pos, message); }
  void Shift() { lexer_.Next(tok_); }

  bool IsKeyword(std::string_view word) const {
    return tok_.kind == FormToken::Kind::kIdent && SameText(tok_.text, word);
  }
  bool IsSymbol(char c) const {
    return tok_.kind == FormToken::Kind::kSymbol && tok_.text.size() == 1 && tok_.text[0] == c;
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
    // The end of the text passes too: the final 'end' needs no line break after it.
    if (tok_.kind != FormToken::Kind::kEnd && !tok_.lineStart) {
      Fail("expected a line break after " + std::string(what) + ", found " + Describe(tok_));
    }
  }
  // Dots stay inside an identifier token, as in Font.Height, so names that may not be dotted are
  // checked here. The text is moved out before Shift refills tok_.
  std::string PlainName(std::string_view what) {
    if (tok_.kind != FormToken::Kind::kIdent || tok_.text.find('.') != std::string::npos) {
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
    // The root has depth 1, so 100 levels pass and the 101st fails, before the recursion goes
    // deeper.
    if (depth > kMaxObjectDepth) {
      Fail("objects are nested more than " + IntToStr(kMaxObjectDepth) + " deep");
    }
    FormObject obj;
    obj.pos = tok_.pos;
    Shift();
    obj.classPos = tok_.pos;
    // The first word is a name or a class; the token after it decides. In "object Button1:
    // TButton" its position moves to namePos; in "object TButton" both positions are that of the
    // class, so errors about the name still have a place.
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
      if (tok_.kind == FormToken::Kind::kEnd) {
        std::string what = obj.name.empty() ? obj.className : obj.name;
        Fail("missing 'end' of object " + what + " (begun at line " + IntToStr(obj.pos.line) + ")");
      }
      if (IsKeyword("end")) {
        Shift();
        ExpectLineEnd("'end'");
        return obj;
      }
      if (IsKeyword("object")) {
        obj.children.push_back(ParseObject(depth + 1));
        continue;
      }
      if (tok_.kind != FormToken::Kind::kIdent) {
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
    // Not PlainName, since a property name may be dotted.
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
      case FormToken::Kind::kInteger:
        v.kind = FormValue::Kind::kInteger;
        v.integer = tok_.integer;
        Shift();
        return v;
      case FormToken::Kind::kIdent:
        // With the value left out, the next token may be the 'end' of the object. Taking it as an
        // identifier would swallow it and report the fault far from its cause.
        if (IsKeyword("end") || IsKeyword("object")) break;
        v.kind = FormValue::Kind::kIdent;
        v.text = std::move(tok_.text);
        Shift();
        return v;
      case FormToken::Kind::kString:
        v.kind = FormValue::Kind::kString;
        v.text = std::move(tok_.text);
        Shift();
        // tok_ is the '+', so the lexer stands just after it, as JoinedStringBound requires. The
        // room is reserved once instead of growing with the pieces.
        if (IsSymbol('+')) v.text.reserve(v.text.size() + lexer_.JoinedStringBound());
        while (IsSymbol('+')) {
          // Takes the place of Shift for the token after '+': 'ab' + 'cd' grows v.text to abcd
          // with no copy through tok_.text.
          lexer_.NextAppending(tok_, v.text);
          if (tok_.kind != FormToken::Kind::kString) {
            Fail("expected a string after '+', found " + Describe(tok_));
          }
          Shift();
        }
        return v;
      case FormToken::Kind::kBinary:
        v.kind = FormValue::Kind::kBinary;
        v.bytes = std::move(tok_.bytes);
        Shift();
        return v;
      case FormToken::Kind::kSymbol:
        if (IsSymbol('[')) return ParseSet();
        if (IsSymbol('(')) Fail("lists '( ... )' are not supported");
        if (IsSymbol('<')) Fail("collections '< ... >' are not supported");
        break;
      case FormToken::Kind::kEnd:
        break;
    }
    Fail("expected a value, found " + Describe(tok_));
  }

  // Starts on '['. An empty [] gives no elements, [a,] fails because a name must follow the comma,
  // and repeated names are kept as written.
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
      SourcePos pos = tok_.pos;
      v.elements.push_back({PlainName("an identifier in the set"), pos});
      if (IsSymbol(']')) {
        Shift();
        return v;
      }
      Expect(',', "or ']' in the set");
    }
  }

  FormLexer lexer_;
  FormToken tok_;
};

}  // namespace

// An empty source name still gives a full prefix, such as "<form definition>:3:7: ".
std::string FormErrorText(std::string_view sourceName, SourcePos pos, std::string_view message) {
  std::string text(sourceName.empty() ? "<form definition>" : sourceName);
  text += ':' + IntToStr(pos.line) + ':' + IntToStr(pos.column) + ": ";
  text += message;
  return text;
}

FormObject ParseFormText(std::string_view text, std::string_view sourceName) {
  // Editors that save UTF-8 with a byte-order mark put one at the start; it is no text.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Removed before the lexer counts, so the first real character is at column 1.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return Parser(text, sourceName).ParseRoot();
}

}  // namespace core

#pragma once
// The syntax of text form definitions: turns the text into a tree of objects and
// property values, with the position of everything for error messages. Knows nothing
// of classes; the form reader gives the tree its meaning.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct SourcePos {
  int line = 1;
  int column = 1;
};

struct FormValue {
  enum class Kind : std::uint8_t { kInteger, kString, kIdent, kSet, kBinary };
  struct Element {
    std::string ident;
    SourcePos pos;
  };

  Kind kind = Kind::kInteger;
  SourcePos pos;
  std::int64_t integer = 0;
  std::string text;                 // kString: the text; kIdent: the identifier
  std::vector<Element> elements;    // kSet
  std::vector<std::uint8_t> bytes;  // kBinary
};

struct FormProperty {
  std::string name;  // possibly dotted: Font.Height
  SourcePos pos;
  FormValue value;
};

struct FormObject {
  std::string name;  // may be empty
  SourcePos namePos;
  std::string className;
  SourcePos classPos;
  SourcePos pos;  // of the keyword 'object'
  std::vector<FormProperty> properties;
  std::vector<FormObject> children;
};

// Objects nest at most this deep; deeper text is rejected rather than risking the stack.
inline constexpr int kMaxObjectDepth = 100;

// Parses a whole definition: one object and nothing after it, after a UTF-8 byte-order
// mark if the text starts with one. Raises EReadError
// "<sourceName>:<line>:<column>: <what was wrong>".
FormObject ParseFormText(std::string_view text, std::string_view sourceName);

// "<sourceName>:<line>:<column>: <message>", the form of every reader error.
std::string FormErrorText(std::string_view sourceName, SourcePos pos, std::string_view message);

}  // namespace core

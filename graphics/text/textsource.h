#pragma once
// Internal: the characters of a UTF-8 text one at a time, by byte position, with the prefix
// characters removed as DrawTextA removes them ("&&" is one '&', a single '&' goes and marks
// the character after the first one, a '&' at the very end stays). Nothing is copied: a text
// of any length costs only what is read of it.

#include <cstddef>
#include <string_view>

namespace ui {

class TextSource {
 public:
  TextSource(std::string_view text, bool prefixes);

  struct Char {
    char32_t ch;
    std::size_t next;  // where the following character starts
    bool underlined;
    bool none;  // a prefix before a line break: it marks nothing and draws nothing
  };
  // The character starting at byte `at`, before End().
  Char At(std::size_t at) const;
  std::size_t End() const { return text_.size(); }
  std::string_view Bytes() const { return text_; }
  bool Prefixes() const { return prefixes_; }

 private:
  std::string_view text_;
  bool prefixes_;
  std::size_t underline_;  // the byte position of the '&' that marks, or npos
};

}  // namespace ui

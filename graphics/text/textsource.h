#pragma once
// Internal: the characters of a UTF-8 text one at a time, by byte position, with the prefix
// characters removed as DrawTextA removes them ("&&" is one '&', a single '&' goes and marks
// the character after the first one, a '&' at the very end stays). Nothing is copied: a text
// of any length costs only what is read of it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
  // At(), plain ASCII read as it is.
  Char Plain(std::size_t at) const {
    const auto b = static_cast<unsigned char>(text_[at]);
    if (b < 0x80 && b != '&') return Char{b, at + 1, false, false};
    return At(at);
  }
  // Decodes the characters from byte `pos` up to `to` into chars, at most `most` of them, with
  // each one's byte position in places and the one to underline (or npos); returns where the
  // following piece starts. A piece cut short ends after a space near its end, else where a
  // grapheme cluster starts.
  std::size_t DecodePiece(std::size_t pos, std::size_t to, std::size_t most, std::u32string& chars,
                          std::vector<std::size_t>& places, std::size_t& underline) const;
  std::size_t End() const { return text_.size(); }
  std::string_view Bytes() const { return text_; }
  bool Prefixes() const { return prefixes_; }

 private:
  std::string_view text_;
  bool prefixes_;
  std::size_t underline_;  // the byte position of the '&' that marks, or npos
};

}  // namespace ui

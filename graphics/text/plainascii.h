#pragma once
// Internal: the runs of plain ASCII that most text is, read eight bytes at a time: whether
// each character draws alone in the text's face, and their whole-pixel advances added up,
// without decoding a character. A line of many megabytes costs one quick pass.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

class FontFace;

class PlainAscii {
 public:
  // `alone`: the ASCII characters that draw alone; `face`: their advances (none: Measure and
  // Skip read nothing). A '&' and a tab are never taken as plain here: the caller reads them.
  PlainAscii(const std::bitset<128>& alone, const FontFace* face) : alone_(alone), face_(face) {}

  // Where the first byte at or after `at` lies that is not an ASCII character drawing alone.
  std::size_t AloneUntil(std::string_view bytes, std::size_t at, std::size_t to) {
    if (prepared_ || to - at >= kLong) return AloneUntilLong(bytes, at, to);
    for (; at < to; ++at) {
      const auto b = static_cast<unsigned char>(bytes[at]);
      if (b >= 0x80 || !alone_[b]) break;
    }
    return at;
  }
  // Adds the advances of the plain characters from `at` to x; returns where they end.
  std::size_t Measure(std::string_view bytes, std::size_t at, std::size_t to, std::int64_t& x);
  // The same, stopping before the first character whose right edge reaches `before`.
  std::size_t Skip(std::string_view bytes, std::size_t at, std::size_t to, std::int64_t before,
                   std::int64_t& x);

 private:
  static constexpr std::size_t kLong = 256;

  std::size_t AloneUntilLong(std::string_view bytes, std::size_t at, std::size_t to);
  static bool Plain(unsigned char b) { return b < 0x80 && b != '&' && b != '\t'; }
  int Advance(unsigned char b) const;
  // The tables eight bytes at a time need, made for the first text long enough to pay for
  // them: a caption of a few words reads its few bytes one at a time.
  void Prepare(std::size_t at, std::size_t to);
  std::int64_t Sum8(std::uint64_t word) const;

  std::bitset<128> alone_;
  const FontFace* face_;
  bool prepared_ = false;
  // Eight ASCII bytes, none a '&', all draw alone: no need to look at each.
  bool plainAlone_ = false;
  bool forward_ = false;  // no advance takes the pen back: eight can be skipped at once
  std::array<std::int32_t, 128> advance_;  // once prepared
};

// The hard line breaks (CR, LF) of a text in order, each searched for once however long the
// lines between them are.
class LineBreakFinder {
 public:
  explicit LineBreakFinder(std::string_view bytes);
  // The first CR or LF at or after `at`, else the end.
  std::size_t From(std::size_t at);

 private:
  std::size_t Find(char c, std::size_t at) const;

  std::string_view bytes_;
  std::size_t cr_, lf_;  // the next of each, or the end
};

}  // namespace ui

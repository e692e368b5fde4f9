/*
 * Scans ASCII text for spans of simple characters and sums their advances, eight bytes at a time
 * where it can. Prepare fills the shared tables once a span is long enough; until then the scans
 * go byte by byte. Each scan returns the index where it stopped. LineBreakFinder works apart from
 * these and finds the next carriage return or line feed.
 */
#include "graphics/text/plainascii.h"

#include <algorithm>
#include <cstring>

#include "graphics/text/fontface.h"

namespace ui {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

bool AllAscii(std::uint64_t word) {
  return (word & kHighs) == 0;
}

// Whether one of the eight bytes is b (the bytes being ASCII).
bool HasByte(std::uint64_t word, unsigned char b) {
  // A matching byte turns to 0, and subtracting 1 sets its high bit: for '&', 0x26 ^ 0x26 = 0
  // gives 0xFF & 0xFF & 0x80 = 0x80. A borrow can mislead only in bytes above a real match, so the
  // yes or no holds.
  const std::uint64_t v = word ^ (kOnes * b);
  return ((v - kOnes) & ~v & kHighs) != 0;
}

bool PlainWord(std::uint64_t word) {
  return AllAscii(word) && !HasByte(word, '&') && !HasByte(word, '\t');
}

}  // namespace

void PlainAscii::Prepare(std::size_t at, std::size_t to) {
  // The length is unsigned, so at must not lie beyond to.
  if (prepared_ || to - at < kLong) return;
  prepared_ = true;
  plainAlone_ = true;
  for (unsigned b = 0; b < 128; ++b)
    if (b != '&' && !alone_[b]) plainAlone_ = false;
  if (face_ == nullptr) return;
  // Cleared by a single negative advance: Skip may judge eight bytes by their sum only if x never
  // falls along the way.
  forward_ = true;
  for (char32_t ch = 0; ch < 128; ++ch) {
    advance_[ch] = face_->GlyphOf(ch).advance;
    if (advance_[ch] < 0) forward_ = false;
  }
}

int PlainAscii::Advance(unsigned char b) const {
  return prepared_ ? advance_[b] : face_->GlyphOf(b).advance;
}

std::int64_t PlainAscii::Sum8(std::uint64_t word) const {
  const std::int32_t* a = advance_.data();
  const std::int64_t low = std::int64_t{a[word & 0x7F]} + a[(word >> 8) & 0x7F] +
                           a[(word >> 16) & 0x7F] + a[(word >> 24) & 0x7F];
  const std::int64_t high = std::int64_t{a[(word >> 32) & 0x7F]} + a[(word >> 40) & 0x7F] +
                            a[(word >> 48) & 0x7F] + a[(word >> 56) & 0x7F];
  return low + high;
}

std::size_t PlainAscii::AloneUntilLong(std::string_view bytes, std::size_t at, std::size_t to) {
  Prepare(at, to);
  if (plainAlone_) {
    while (at + 8 <= to) {
      const std::uint64_t word = Load8(bytes.data() + at);
      if (!AllAscii(word) || HasByte(word, '&')) break;
      at += 8;
    }
  }
  // Finds the exact stop after the eight-byte steps, or does all the work when those were not
  // possible.
  for (; at < to; ++at) {
    const auto b = static_cast<unsigned char>(bytes[at]);
    if (b >= 0x80 || !alone_[b]) break;
  }
  return at;
}

std::size_t PlainAscii::Measure(std::string_view bytes, std::size_t at, std::size_t to,
                                std::int64_t& x) {
  if (face_ == nullptr) return at;
  Prepare(at, to);
  for (;;) {
    while (prepared_ && at + 8 <= to) {
      const std::uint64_t word = Load8(bytes.data() + at);
      if (!PlainWord(word)) break;
      x += Sum8(word);
      at += 8;
    }
    // Up to the next character that is not plain, then eight at a time again.
    const std::size_t stop = prepared_ ? std::min(to, at + 8) : to;
    while (at < stop && Plain(static_cast<unsigned char>(bytes[at])))
      x += Advance(static_cast<unsigned char>(bytes[at++]));
    // Stopping short means a character that is not plain; otherwise whole words are tried again.
    if (at < stop || at >= to) return at;
  }
}

std::size_t PlainAscii::Skip(std::string_view bytes, std::size_t at, std::size_t to,
                             std::int64_t before, std::int64_t& x) {
  if (face_ == nullptr) return at;
  Prepare(at, to);
  for (;;) {
    while (forward_ && at + 8 <= to) {
      const std::uint64_t word = Load8(bytes.data() + at);
      if (!PlainWord(word)) break;
      const std::int64_t width = Sum8(word);
      // The limit is reached within these eight, so the bytes are taken singly below.
      if (x + width >= before) break;
      x += width;
      at += 8;
    }
    const std::size_t stop = forward_ ? std::min(to, at + 8) : to;
    for (; at < stop; ++at) {
      const auto b = static_cast<unsigned char>(bytes[at]);
      if (!Plain(b) || x + Advance(b) >= before) return at;
      x += Advance(b);
    }
    if (at >= to) return at;
  }
}

LineBreakFinder::LineBreakFinder(std::string_view bytes)
    : bytes_(bytes), cr_(Find('\r', 0)), lf_(Find('\n', 0)) {}

// A position still ahead is reused, so at must not go back between calls. In "a\nb\r", From(0)
// gives 1, and From(2) searches again for the line feed only and gives 3.
std::size_t LineBreakFinder::From(std::size_t at) {
  if (cr_ < at) cr_ = Find('\r', at);
  if (lf_ < at) lf_ = Find('\n', at);
  return std::min(cr_, lf_);
}

std::size_t LineBreakFinder::Find(char c, std::size_t at) const {
  if (at >= bytes_.size()) return bytes_.size();
  const void* found = std::memchr(bytes_.data() + at, c, bytes_.size() - at);
  if (found == nullptr) return bytes_.size();
  return static_cast<std::size_t>(static_cast<const char*>(found) - bytes_.data());
}

}  // namespace ui

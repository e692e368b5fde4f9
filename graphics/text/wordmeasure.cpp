#include "graphics/text/wordmeasure.h"

#include <fribidi.h>
#include <unictype.h>
#include <unigbrk.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "core/utf8.h"
#include "graphics/text/charclass.h"
#include "graphics/text/fontface.h"
#include "graphics/text/textsource.h"

namespace ui {

namespace {

// Past this many distinct words, or when most words are new, laying each out alone would
// cost more than the pieces do. Most of the first few thousand words of any text are new, so
// that is judged only once there are more than a text's everyday vocabulary.
constexpr std::size_t kMostWords = 1 << 18;
constexpr std::size_t kWordsBeforeJudging = 16384;
// A longer word is no word of a language but a text without spaces: its pieces are cut
// between its letters, which the layout measures.
constexpr std::size_t kLongestWord = 1024;  // bytes

bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

bool IsStrong(FriBidiCharType type) {
  return type == FRIBIDI_TYPE_LTR || type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

// A script of its own: what the characters after it in the word take theirs from.
const uc_script_t* OwnScript(char32_t ch) {
  static const uc_script_t* const common = uc_script_byname("Common");
  static const uc_script_t* const inherited = uc_script_byname("Inherited");
  const uc_script_t* script = uc_script(ch);
  return script != common && script != inherited ? script : nullptr;
}

// Punctuation that may stand between words: neutral to the bidirectional algorithm in text
// without digits, never paired, joining nothing, and one cluster of its own.
constexpr std::string_view kGapPunctuation = ",.:;!?'\"-";

// The bytes that stand between words: spaces and that punctuation, looked up as words are
// read a byte at a time.
constexpr std::array<bool, 256> kInGap = [] {
  std::array<bool, 256> in{};
  in[' '] = true;
  for (char c : kGapPunctuation)
    in[static_cast<unsigned char>(c)] = true;
  return in;
}();

bool InGap(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x80 && kInGap[b];
}

}  // namespace

WordMeasure::WordMeasure(const TextSource& source, const ParagraphSettings& settings,
                         std::size_t pieceChars)
    : source_(source), settings_(settings), pieceChars_(pieceChars) {
  settings_.breakLines = false;
}

bool WordMeasure::LayOut(std::string_view bytes, bool spaceBefore, bool spaceAfter, Word& word) {
  chars_.clear();
  if (spaceBefore) chars_ += U' ';
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t ch = 0;
    at += core::DecodeUtf8At(bytes, at, ch);
    const FriBidiCharType type = fribidi_get_bidi_type(ch);
    // Its first character strong, of a script and drawn: what comes before the word changes
    // neither its levels nor its script, nor where its first run starts. Then only letters,
    // marks and what bidi leaves out, whose levels follow the letters in the word.
    if (IsControl(ch)) return false;
    if (word.chars == 0) {
      if (!IsStrong(type) || DrawsNothing(ch) || OwnScript(ch) == nullptr) return false;
      word.first = ch;
      word.firstDirection = type == FRIBIDI_TYPE_LTR ? kLeft : kRight;
    } else if (!IsStrong(type) && type != FRIBIDI_TYPE_NSM && type != FRIBIDI_TYPE_BN) {
      return false;
    }
    if (IsStrong(type)) word.lastDirection = type == FRIBIDI_TYPE_LTR ? kLeft : kRight;
    if (const uc_script_t* script = OwnScript(ch)) word.endScript = script;
    word.last = ch;
    ++word.chars;
    chars_ += ch;
  }
  // Its clusters its own: none takes in the space before or after it.
  if (word.chars == 0 || !uc_is_grapheme_break(U' ', word.first) ||
      !uc_is_grapheme_break(word.last, U' '))
    return false;
  if (spaceAfter) chars_ += U' ';
  paragraph_.Analyse(chars_, Paragraph::kNone, settings_);
  const std::size_t from = spaceBefore ? 1 : 0, to = from + word.chars;
  // Shaped in the spaces' face, the word could be one run with the spaces beside it.
  if (paragraph_.ShapedIn(from, to, spaceFace_)) return false;
  paragraph_.Place(from, to, false, false, 0, 0, line_);
  word.width = line_.width;
  word.text = bytes;
  return true;
}

const WordMeasure::Word* WordMeasure::Find(std::size_t at, std::size_t size) {
  const std::string_view bytes = source_.Bytes().substr(at, size);
  ++occurrences_;
  if (auto it = words_.find(bytes); it != words_.end()) return &it->second;
  if (words_.size() >= kMostWords ||
      (words_.size() >= kWordsBeforeJudging && words_.size() * 4 > occurrences_))
    return nullptr;
  Word word;
  if (!LayOut(bytes, true, true, word)) return nullptr;
  return &words_.emplace(bytes, word).first->second;
}

std::optional<std::int64_t> WordMeasure::EdgeWidth(const Token& token, bool spaceBefore,
                                                   bool spaceAfter) {
  if (spaceBefore && spaceAfter) return token.word->width;
  Word word;
  if (!LayOut(source_.Bytes().substr(token.at, token.bytes), spaceBefore, spaceAfter, word))
    return std::nullopt;
  return word.width;
}

std::int64_t WordMeasure::SpacesBetween(std::size_t count, const Word* before, const Word* after) {
  const char32_t last = before != nullptr ? before->last : 0;
  const char32_t first = after != nullptr ? after->first : 0;
  const Direction lastDirection = before != nullptr ? before->lastDirection : kNone;
  const Direction firstDirection = after != nullptr ? after->firstDirection : kNone;
  // The few letters a text puts spaces between, looked up without hashing a key each time.
  const std::uint64_t key = (std::uint64_t{last} << 21 | first) * 9 + lastDirection * 3 +
                            firstDirection + (std::uint64_t{count} << 47);
  Recent& recent = recentSpaces_[(key * 0x9E3779B97F4A7C15u) >> 54];
  if (recent.key == key && recent.count != 0) return recent.width;
  recent = Recent{key, count, Spaces(count, last, lastDirection, first, firstDirection)};
  return recent.width;
}

std::int64_t WordMeasure::Spaces(std::size_t count, char32_t before, Direction beforeDirection,
                                 char32_t after, Direction afterDirection) {
  std::int8_t& level = spaceLevels_[beforeDirection][afterDirection];
  if (level < 0) {
    // The spaces' level as the bidirectional algorithm gives it between two such letters.
    auto letter = [](Direction d) { return d == kLeft ? U'a' : U'\u05D0'; };
    std::u32string text;
    if (beforeDirection != kNone) text += letter(beforeDirection);
    const std::size_t space = text.size();
    text += U' ';
    if (afterDirection != kNone) text += letter(afterDirection);
    std::vector<std::uint8_t> levels;
    EmbeddingLevels(text, settings_.direction, levels);
    level = static_cast<std::int8_t>(levels[space]);
  }
  const bool odd = (level & 1) != 0;
  const std::uint64_t key = (std::uint64_t{count} << 43) | (std::uint64_t{odd} << 42) |
                            (std::uint64_t{before} << 21) | after;
  if (auto it = spaces_.find(key); it != spaces_.end()) return it->second;
  const FontFace& face = *spaceFace_;
  std::int64_t width = static_cast<std::int64_t>(count) * face.GlyphOf(U' ').advance;
  // Drawn alone in the text's face at an even level; else shaped as the layout shapes them,
  // with the letters either side as their context.
  if (!(spaceFace_ == settings_.face && !odd)) {
    std::u32string text;
    if (before != 0) text += before;
    const std::size_t from = text.size();
    text.append(count, U' ');
    if (after != 0) text += after;
    std::vector<ShapedGlyph> glyphs;
    if (ShapeRun(face, text, from, from + count, odd, spaceFace_ == settings_.face, glyphs)) {
      width = 0;
      for (const ShapedGlyph& g : glyphs)
        width += g.advance;
    }
  }
  spaces_.emplace(key, width);
  return width;
}

std::optional<std::int64_t> WordMeasure::Punctuation(const Token& token, const Word* before,
                                                     const Word* after) {
  const std::string_view gap = source_.Bytes().substr(token.at, token.bytes);
  // The gap's levels follow the strong letters either side, its script the script before it
  // (or after it, first in a piece); its characters are drawn in the spaces' face, never with
  // the words'. So it is laid out once after a word ending so and before the letter after it.
  std::string key(gap);
  key += static_cast<char>(before != nullptr ? before->lastDirection : kNone);
  const void* script = before != nullptr ? before->endScript : nullptr;
  key.append(reinterpret_cast<const char*>(&script), sizeof script);
  const char32_t first = after != nullptr ? after->first : 0;
  key.append(reinterpret_cast<const char*>(&first), sizeof first);
  if (auto it = punctuation_.find(key); it != punctuation_.end()) return it->second;
  std::optional<std::int64_t>& width = punctuation_[key];
  if (before != nullptr && before->endScript == nullptr) return width;
  chars_.clear();
  if (before != nullptr) chars_ = core::DecodeUtf8(before->text);
  const std::size_t from = chars_.size();
  for (char c : gap) {
    const char32_t ch = static_cast<unsigned char>(c);
    if (&settings_.face->ForCluster(std::u32string_view(&ch, 1), false) != spaceFace_) return width;
    chars_ += ch;
  }
  const std::size_t to = chars_.size();
  if (after != nullptr) chars_ += first;
  paragraph_.Analyse(chars_, Paragraph::kNone, settings_);
  // The letter after it alone might take the spaces' face its word does not.
  if (after != nullptr && paragraph_.ShapedIn(to, to + 1, spaceFace_)) return width;
  paragraph_.Place(from, to, false, false, 0, 0, line_);
  width = line_.width;
  return width;
}

std::optional<std::int64_t> WordMeasure::PieceWidth(std::size_t count) {
  // Each token's width counts what is next to it within the piece; its first and last tokens
  // have the piece's edge on one side instead.
  const auto edgeWord = [&](std::size_t k) -> std::optional<std::int64_t> {
    return EdgeWidth(tokens_[k], k > 0, k + 1 < count);
  };
  const auto edgeGap = [&](std::size_t k) {
    return GapBetween(tokens_[k], k > 0 ? tokens_[k - 1].word : nullptr,
                      k + 1 < count ? tokens_[k + 1].word : nullptr);
  };
  std::int64_t width = 0;
  for (std::size_t k = 1; k + 1 < count; ++k)
    width += tokens_[k].width;
  for (std::size_t k : {std::size_t{0}, count - 1}) {
    if (tokens_[k].word == nullptr) {
      const std::optional<std::int64_t> w = edgeGap(k);
      if (!w) return std::nullopt;
      width += *w;
    } else if (const std::optional<std::int64_t> w = edgeWord(k)) {
      width += *w;
    } else {
      return std::nullopt;
    }
    if (count == 1) break;
  }
  return width;
}

bool WordMeasure::Measure(std::size_t from, std::size_t to, std::int64_t enough,
                          std::vector<LinePiece>& pieces, bool& rightToLeft) {
  pieces.clear();
  const std::string_view bytes = source_.Bytes();
  // A prefix character would change what the bytes say.
  if (settings_.face == nullptr ||
      (source_.Prefixes() && std::memchr(bytes.data() + from, '&', to - from) != nullptr))
    return false;
  spaceFace_ = &settings_.face->ForCluster(U" ", false);
  settings_.direction = ParagraphDirection::kFromText;
  // What was measured for another paragraph may have had another direction.
  words_.clear();
  occurrences_ = 0;
  recentSpaces_.fill(Recent{});
  punctuation_.clear();
  std::memset(spaceLevels_, -1, sizeof spaceLevels_);
  // A piece holds at most one token a character, and one more when a gap is cut in two.
  tokens_.resize(pieceChars_ + 1);
  std::size_t size = 0;
  std::int64_t total = 0;
  std::size_t p = from, start = from, count = 0;
  for (;;) {
    // The tokens of one piece, up to its most characters.
    bool more = false;
    while (p < to) {
      if (count == pieceChars_) {
        more = true;
        break;
      }
      std::size_t end = p;
      if (InGap(bytes[p])) {
        bool punctuation = false;
        for (; end < to && InGap(bytes[end]) && count + (end - p) < pieceChars_; ++end)
          punctuation = punctuation || bytes[end] != ' ';
        // A gap the piece's end cut goes on where it stopped.
        if (size > 0 && tokens_[size - 1].word == nullptr) {
          Token& gap = tokens_[size - 1];
          gap.bytes += end - p;
          gap.chars += end - p;
          gap.punctuation = gap.punctuation || punctuation;
        } else {
          tokens_[size++] = Token{p, end - p, end - p, nullptr, 0, punctuation};
        }
        count += end - p;
      } else {
        while (end < to && !InGap(bytes[end]) && end - p <= kLongestWord)
          ++end;
        if (end - p > kLongestWord) return Fail(pieces);
        if (settings_.direction == ParagraphDirection::kFromText) {
          // The paragraph takes the direction of its first letter, which starts a word.
          char32_t ch = 0;
          core::DecodeUtf8At(bytes, p, ch);
          rightToLeft = fribidi_get_bidi_type(ch) != FRIBIDI_TYPE_LTR;
          settings_.direction =
              rightToLeft ? ParagraphDirection::kRightToLeft : ParagraphDirection::kLeftToRight;
        }
        const Word* word = Find(p, end - p);
        if (word == nullptr) return Fail(pieces);
        if (count + word->chars > pieceChars_) {
          more = true;
          break;
        }
        // The gap before it now knows what follows it.
        if (size > 0 && tokens_[size - 1].word == nullptr) {
          const std::optional<std::int64_t> gap =
              GapBetween(tokens_[size - 1], size > 1 ? tokens_[size - 2].word : nullptr, word);
          if (!gap) return Fail(pieces);
          tokens_[size - 1].width = *gap;
        }
        tokens_[size++] = Token{p, end - p, word->chars, word, word->width, false};
        count += word->chars;
      }
      p = end;
    }
    // Cut after the last space in the piece's last quarter; no piece begins with a cut word.
    std::size_t cut = size, chars = count;
    if (more && !CutAfterLastSpace(size, cut, chars)) return Fail(pieces);
    if (pieces.empty() && std::none_of(tokens_.begin(), tokens_.begin() + static_cast<long>(cut),
                                       [](const Token& t) { return t.word != nullptr; })) {
      // A first piece of spaces alone is left to right to the layout, whatever follows.
      if (settings_.direction == ParagraphDirection::kRightToLeft) return Fail(pieces);
      rightToLeft = false;
      settings_.direction = ParagraphDirection::kLeftToRight;
    }
    if (cut == 0) return true;  // an empty paragraph
    const std::optional<std::int64_t> width = PieceWidth(cut);
    if (!width) return Fail(pieces);
    pieces.push_back(LinePiece{start, *width});
    total += *width;
    if (!more || (!rightToLeft && total > enough)) return true;
    start = cut < size ? tokens_[cut].at : p;
    std::copy(tokens_.begin() + static_cast<long>(cut), tokens_.begin() + static_cast<long>(size),
              tokens_.begin());
    size -= cut;
    count -= chars;
  }
}

bool WordMeasure::CutAfterLastSpace(std::size_t& size, std::size_t& cut, std::size_t& chars) {
  const std::string_view bytes = source_.Bytes();
  const auto lastSpace = [&](const Token& t) {
    return t.word != nullptr ? std::string_view::npos : bytes.substr(t.at, t.bytes).rfind(' ');
  };
  while (cut > 0 && lastSpace(tokens_[cut - 1]) == std::string_view::npos)
    chars -= tokens_[--cut].chars;
  if (cut == 0) return false;
  // Punctuation after the space goes to the next piece.
  Token& gap = tokens_[cut - 1];
  const std::size_t keep = lastSpace(gap) + 1;
  if (keep < gap.bytes) {
    std::copy_backward(tokens_.begin() + static_cast<long>(cut),
                       tokens_.begin() + static_cast<long>(size),
                       tokens_.begin() + static_cast<long>(size + 1));
    const std::string_view rest = bytes.substr(gap.at + keep, gap.bytes - keep);
    tokens_[cut] =
        Token{gap.at + keep, rest.size(), rest.size(),
              nullptr,       0,           rest.find_first_not_of(' ') != std::string_view::npos};
    chars -= gap.bytes - keep;
    gap.bytes = gap.chars = keep;
    gap.punctuation = bytes.substr(gap.at, keep).find_first_not_of(' ') != std::string_view::npos;
    ++size;
  }
  return chars > pieceChars_ * 3 / 4;
}

bool WordMeasure::Fail(std::vector<LinePiece>& pieces) {
  pieces.clear();
  return false;
}

}  // namespace ui

// A line too long to lay out whole is measured from its words and only what shows of it is
// placed: the same pieces, widths, glyphs and pixels as the whole line laid out. The texts
// are a few pieces long, where laying them out whole is cheap.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/devicecontext.h"
#include "graphics/gdi.h"
#include "graphics/text/fontface.h"
#include "graphics/text/paragraph.h"
#include "graphics/text/textlayout.h"
#include "graphics/text/textsource.h"
#include "graphics/text/wordmeasure.h"
#include "tests/graphics/paper.h"

namespace ui {
namespace {

using testing::Paper;

constexpr std::size_t kPiece = 16384;  // as the layout cuts a paragraph

std::shared_ptr<const FontFace> Face(const char* name) {
  LOGFONTA lf;
  lf.lfHeight = -13;
  std::strcpy(lf.lfFaceName, name);
  return FontFace::For(lf);
}

// The words in turn, `spaces(i)` spaces after the i-th, to at least `bytes` bytes.
template <typename Spaces>
std::string Words(std::vector<std::string> words, std::size_t bytes, Spaces spaces) {
  std::string text;
  for (std::size_t i = 0; text.size() < bytes; ++i)
    text += words[i % words.size()] + std::string(spaces(i), ' ');
  return text;
}

std::string OneSpace(std::vector<std::string> words, std::size_t bytes = 100000) {
  return Words(std::move(words), bytes, [](std::size_t) { return 1; });
}

// The words in turn, the separators in turn between them, to at least `bytes` bytes.
std::string Joined(std::vector<std::string> words, std::vector<std::string> separators,
                   std::size_t bytes = 100000) {
  std::string text;
  for (std::size_t i = 0; text.size() < bytes; ++i)
    text += words[i % words.size()] + separators[i % separators.size()];
  return text;
}

std::string Repeated(const std::string& s, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += s;
  return text;
}

// A piece whose last character is a space: 16,383 letters and spaces, a space, and more.
std::string SpaceEndsAPiece() {
  std::string text;
  std::size_t chars = 0;
  for (std::size_t i = 0; chars < kPiece - 1; ++i) {
    text += (i % 7 == 6) ? " " : "\xD7\x90";
    ++chars;
  }
  return text + " " + OneSpace({"\xD7\x91\xD7\x92"}, 40000);
}

// `count` distinct Hebrew words of three or four letters.
std::vector<std::string> Vocabulary(std::size_t count) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < count; ++i) {
    std::string word;
    for (std::size_t n = i + 27 * 27; n > 0; n /= 27) {
      word += '\xD7';  // U+05D0 to U+05EA
      word += static_cast<char>(0x90 + n % 27);
    }
    words.push_back(word);
  }
  return words;
}

struct LongText {
  const char* what;
  std::string text;
  bool byWords;  // measured from its words
  const char* font = "Arial";
};

const std::vector<LongText>& Texts() {
  static const std::vector<LongText> texts = {
      {"Hebrew words", OneSpace({"שלום", "עולם", "טוב", "מאוד"}), true},
      {"Hebrew and Latin words, one to three spaces apart",
       Words({"שלום", "abc", "עולם", "Def", "gh", "טוב"}, 100000,
             [](std::size_t i) { return 1 + i % 3; }),
       true},
      // Most words are new at first: a text's vocabulary is met before its words repeat.
      {"3,000 distinct words", OneSpace(Vocabulary(3000), 120000), true},
      {"Arabic with its marks", OneSpace({"مَرْحَبًا", "بِالْعَالَمِ", "كِتَاب"}), true},
      {"a left-to-right line with Hebrew words", OneSpace({"abc", "שלום", "def", "עולם", "x"}),
       true},
      {"runs of spaces across the pieces' ends",
       Words({"שלום", "עולם"}, 100000, [](std::size_t i) { return 1 + i * 7 % 41; }), true},
      {"a space that ends a piece", SpaceEndsAPiece(), true},
      // The first piece, all spaces, is left to right, whatever the word after it is.
      {"spaces past the first piece's end, then Latin",
       std::string(16380, ' ') + OneSpace({std::string(100, 'a'), "שלום"}), true},
      {"spaces past the first piece's end, then Hebrew",
       std::string(16380, ' ') + OneSpace({Repeated("\xD7\x90", 100), "שלום"}), false},
      {"sentences", Joined({"שלום", "עולם", "טוב", "מאוד", "כן"}, {" ", ", ", ". ", " - ", "! "}),
       true},
      // The layout cuts a piece after its last space: here in the middle of what is between
      // two words.
      {"punctuation after a piece's last space", Joined({"שלום", "עולם"}, {" ,", " \"", " "}),
       true},
      {"Latin words with apostrophes in a Hebrew paragraph",
       Joined({"שלום", "don't", "it's", "עולם"}, {" ", "; ", ": "}), true},
      {"brackets and digits", OneSpace({"שלום,", "עולם.", "(טוב)", "123"}), false},
      {"Devanagari words", OneSpace({"नमस्ते", "दुनिया", "क्षत्रिय"}), true},
      // A spacing mark after a space is one cluster with it.
      {"a word that starts with a spacing mark", OneSpace({"नमस्ते", "\u093E\u0915"}), false},
      {"a Latin word with a combining mark", OneSpace({"שלום", "cafe\u0301"}), true},
      // DejaVu Sans draws Hebrew itself: words and spaces are one run to shape.
      {"words shaped in the spaces' face", OneSpace({"שלום", "עולם"}), false, "DejaVu Sans"},
      {"no spaces", std::string(60000, 'x') + "\xD7\x90", false},
  };
  return texts;
}

// The pieces as the layout measures them one at a time, analysed in full.
std::vector<LinePiece> AnalysedPieces(const TextSource& source, ParagraphSettings settings,
                                      bool& rightToLeft) {
  std::vector<LinePiece> pieces;
  std::u32string chars;
  std::vector<std::size_t> places;
  std::size_t underline;
  Paragraph paragraph;
  LaidOutLine line;
  settings.direction = ParagraphDirection::kFromText;
  for (std::size_t pos = 0; pos < source.End();) {
    const std::size_t start = pos;
    pos = source.DecodePiece(pos, source.End(), kPiece, chars, places, underline);
    paragraph.Analyse(chars, underline, settings);
    if (settings.direction == ParagraphDirection::kFromText) {
      rightToLeft = paragraph.Level() != 0;
      settings.direction =
          rightToLeft ? ParagraphDirection::kRightToLeft : ParagraphDirection::kLeftToRight;
    }
    paragraph.Place(0, paragraph.Size(), false, false, 0, 0, line);
    pieces.push_back(LinePiece{start, line.width});
  }
  return pieces;
}

TEST(WordMeasure, GivesThePiecesTheLayoutCutsWithTheirWidths) {
  for (const LongText& t : Texts()) {
    auto face = Face(t.font);
    const TextSource source(t.text, false);
    ParagraphSettings settings;
    settings.face = face.get();
    WordMeasure words(source, settings, kPiece);
    std::vector<LinePiece> pieces;
    bool rightToLeft = false;
    ASSERT_EQ(words.Measure(0, source.End(), INT64_MAX, pieces, rightToLeft), t.byWords) << t.what;
    if (!t.byWords) {
      EXPECT_TRUE(pieces.empty()) << t.what;
      continue;
    }
    bool analysedRightToLeft = false;
    const std::vector<LinePiece> analysed = AnalysedPieces(source, settings, analysedRightToLeft);
    EXPECT_GE(analysed.size(), 3u) << t.what;
    EXPECT_EQ(rightToLeft, analysedRightToLeft) << t.what;
    ASSERT_EQ(pieces.size(), analysed.size()) << t.what;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      EXPECT_EQ(pieces[k].start, analysed[k].start) << t.what << ", piece " << k;
      EXPECT_EQ(pieces[k].width, analysed[k].width) << t.what << ", piece " << k;
    }
  }
}

// A left-to-right line that shows only its start is measured no further than that.
TEST(WordMeasure, StopsOnceALeftToRightLineHasShown) {
  auto face = Face("Arial");
  const std::string text = OneSpace({"abc", "שלום"}, 200000);
  const TextSource source(text, false);
  ParagraphSettings settings;
  settings.face = face.get();
  WordMeasure words(source, settings, kPiece);
  std::vector<LinePiece> pieces;
  bool rightToLeft = true;
  ASSERT_TRUE(words.Measure(0, source.End(), 300, pieces, rightToLeft));
  EXPECT_FALSE(rightToLeft);
  EXPECT_EQ(pieces.size(), 1u);
}

// DrawTextA's picture of a long line against every glyph of the line, laid out whole and
// drawn where DrawTextA puts the line.
TEST(LongLine, ShowsWhatTheWholeLineLaidOutShows) {
  std::vector<LongText> texts = Texts();
  texts.push_back({"plain ASCII", OneSpace({"Velm", "timed", "message"}), false});
  for (const LongText& t : texts) {
    bool inked = false;  // not all of them spaces
    for (unsigned align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
      for (unsigned lines : {DT_SINGLELINE, 0u}) {
        const unsigned format = align | lines | DT_NOPREFIX;
        Paper drawn(300, 20), whole(300, 20);
        drawn.canvas.Brush().SetStyle(bsClear);
        drawn.canvas.Font().SetName(t.font);
        whole.canvas.Font().SetName(t.font);
        TRect box = Rect(0, 0, 300, 20);
        DrawTextA(drawn.canvas.Handle(), t.text.c_str(), static_cast<int>(t.text.size()), &box,
                  format);

        HDC dc = whole.canvas.Handle();
        const FontFace& face = dc->Face();
        TextLayoutInput input;
        input.text = t.text;
        input.format = format;
        input.boxWidth = 300;
        input.face = &face;
        input.keepChars = true;  // every glyph, measured and placed the long way
        const std::vector<LaidOutLine> laidOut = LayOutText(input);
        ASSERT_EQ(laidOut.size(), 1u) << t.what;
        const LaidOutLine& line = laidOut[0];
        const std::int64_t x = align == DT_CENTER  ? (300 - line.width) / 2
                               : align == DT_RIGHT ? 300 - line.width
                                                   : 0;
        dc->DrawRun(face, x, 0, line.glyphs, dc->font.Color());

        inked = inked || drawn.Ink() != TRect{};
        int differ = 0;
        for (int py = 0; py < 20; ++py)
          for (int px = 0; px < 300; ++px)
            differ += drawn.At(px, py) != whole.At(px, py) ? 1 : 0;
        EXPECT_EQ(differ, 0) << t.what << ", format " << format;
      }
    }
    EXPECT_TRUE(inked) << t.what;
  }
}

}  // namespace
}  // namespace ui

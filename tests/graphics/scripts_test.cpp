// Text in every script the fallback faces cover: properties a drawing of boxes cannot fake.
// Needs the faces scripts/setup installs (Noto core, WenQuanYi Micro Hei, Noto Color Emoji).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/gdi.h"
#include "graphics/text/fontface.h"
#include "graphics/text/textlayout.h"
#include "tests/graphics/paper.h"

namespace ui {
namespace {

using testing::Paper;

std::shared_ptr<const FontFace> Arial(int height = -13) {
  LOGFONTA lf;
  lf.lfHeight = height;
  std::strcpy(lf.lfFaceName, "Arial");
  return FontFace::For(lf);
}

// One line as DrawTextA lays it out, with each glyph's character.
LaidOutLine Line(std::string_view text, const FontFace& face, unsigned format = DT_SINGLELINE) {
  TextLayoutInput input;
  input.text = text;
  input.format = format | DT_NOPREFIX;
  input.face = &face;
  input.keepChars = true;
  LaidOutLine result;
  LayOutText(input, [&result](const LaidOutLine& line) {
    result = line;
    return false;
  });
  return result;
}

// Where the glyph drawing the line's i-th character lies; -1 when none does.
std::int64_t OffsetOf(const LaidOutLine& line, std::uint32_t i) {
  for (std::size_t g = 0; g < line.glyphs.size(); ++g)
    if (line.clusters[g] == i) return line.glyphs[g].offset;
  return -1;
}

struct Message {
  const char* name;
  const char* text;
};

const Message kMessages[] = {
    {"Arabic", "مرحبا بالعالم"},       {"Hebrew", "שלום עולם"},
    {"Hindi", "नमस्ते दुनिया"},           {"Thai", "สวัสดีชาวโลก"},
    {"Chinese", "你好，世界"},         {"Japanese", "こんにちは世界"},
    {"Korean", "안녕하세요"},          {"emoji", "Backup done ✅ 🎉"},
    {"combining", "e\u0301, a\u0308"}, {"mixed", "Build 42 — تم بنجاح"},
};

TEST(Scripts, EveryCharacterOfTheTenMessagesHasAGlyph) {
  auto face = Arial();
  for (const Message& m : kMessages) {
    const LaidOutLine line = Line(m.text, *face);
    ASSERT_FALSE(line.glyphs.empty()) << m.name;
    for (const PlacedGlyph& g : line.glyphs)
      EXPECT_NE(g.index, 0u) << m.name << ": a missing glyph";
    // Drawn, and in faces beside Arial for all but the Latin ones.
    Paper paper(300, 20);
    TRect r = Rect(0, 0, 300, 20);
    paper.canvas.Brush().SetStyle(bsClear);
    DrawTextA(paper.canvas.Handle(), m.text, -1, &r, DT_SINGLELINE);
    EXPECT_GT(paper.Ink().Width(), 10) << m.name;
  }
}

TEST(Scripts, RightToLeftRunsStartAtTheRightAndLatinReadsOnBeforeThem) {
  auto face = Arial();
  // Hebrew: ש (the first character) rightmost, the first word right of the second.
  const LaidOutLine hebrew = Line("שלום עולם", *face);
  EXPECT_EQ(OffsetOf(hebrew, 0), hebrew.glyphs.back().offset);
  EXPECT_GT(OffsetOf(hebrew, 0), OffsetOf(hebrew, 5));
  // A left-to-right paragraph with an Arabic phrase: "Build 42" in order, the Arabic after it,
  // its first letter at its right end.
  const LaidOutLine mixed = Line("Build 42 — تم بنجاح", *face);
  for (std::uint32_t i = 1; i < 8; ++i)
    EXPECT_GT(OffsetOf(mixed, i), OffsetOf(mixed, i - 1)) << i;
  const std::int64_t firstArabic = OffsetOf(mixed, 11);
  EXPECT_GT(firstArabic, OffsetOf(mixed, 7));
  EXPECT_GT(firstArabic, OffsetOf(mixed, 12));
  // A paragraph that starts right to left keeps its Latin run in order, to the left.
  const LaidOutLine rtl = Line("שלום abc", *face);
  EXPECT_GT(OffsetOf(rtl, 0), OffsetOf(rtl, 7));
  EXPECT_LT(OffsetOf(rtl, 5), OffsetOf(rtl, 6));
}

TEST(Scripts, ShapingJoinsConjoinsAndPlacesMarks) {
  auto face = Arial();
  // Arabic letters joined draw other glyphs than the same letters kept apart.
  std::vector<std::uint32_t> joined, apart;
  for (const PlacedGlyph& g : Line("مرحبا", *face).glyphs)
    joined.push_back(g.index);
  for (const PlacedGlyph& g : Line("م\u200Cر\u200Cح\u200Cب\u200Cا", *face).glyphs)
    if (g.advance > 0) apart.push_back(g.index);
  EXPECT_EQ(joined.size(), apart.size());
  EXPECT_NE(joined, apart);
  // The Devanagari conjunct स्त and its vowel sign: fewer glyphs than characters.
  EXPECT_LT(Line("नमस्ते", *face).glyphs.size(), 6u);
  // A combining acute lands over its e, not after it.
  Paper plain(40, 20), marked(40, 20);
  for (Paper* p : {&plain, &marked}) {
    p->canvas.Font().SetName("Arial");
    p->canvas.Font().SetHeight(-20);
    p->canvas.Brush().SetStyle(bsClear);
  }
  plain.canvas.TextOut(2, 0, "e");
  marked.canvas.TextOut(2, 0, "e\u0301");
  // HarfBuzz may draw the pair as the font's own é: either way the accent stands above the
  // letter, within its width.
  const TRect base = plain.Ink(), both = marked.Ink();
  EXPECT_LT(both.Top, base.Top - 2);
  EXPECT_EQ(both.Bottom, base.Bottom);
  EXPECT_GE(both.Left, base.Left - 1);
  EXPECT_LE(both.Right, base.Right + 1);
  EXPECT_EQ(plain.canvas.TextWidth("e"), marked.canvas.TextWidth("e\u0301"));
}

TEST(Scripts, EmojiInkInColour) {
  Paper paper(200, 24);
  paper.canvas.Font().SetName("Arial");
  paper.canvas.Font().SetHeight(-16);
  paper.canvas.Brush().SetStyle(bsClear);
  paper.canvas.TextOut(0, 0, "Backup done ✅ 🎉");
  int coloured = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 200; ++x) {
      const TColor c = paper.At(x, y);
      const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      coloured += std::max({r, g, b}) - std::min({r, g, b}) > 64;
    }
  }
  EXPECT_GT(coloured, 40);
}

TEST(Scripts, BadTextDrawsAndNeverFails) {
  auto face = Arial();
  // Malformed UTF-8 draws U+FFFD; an unassigned code point the missing-glyph box.
  const LaidOutLine bad = Line("a\xC3(b\xFF", *face);
  EXPECT_EQ(bad.chars, U"a\uFFFD(b\uFFFD");
  const LaidOutLine unassigned = Line("a\u0378b", *face);
  ASSERT_EQ(unassigned.glyphs.size(), 3u);
  EXPECT_EQ(unassigned.glyphs[1].index, 0u);
  EXPECT_GT(unassigned.glyphs[1].advance, 0);

  std::string nested, marks = "e", joiners = "👩", isolates;
  for (int i = 0; i < 10000; ++i) {
    nested += "\u202B\u05D0";
    isolates += "\u2067x";
    marks += "\u0301";
  }
  for (int i = 0; i < 100; ++i)
    joiners += "\u200D👩";
  const std::string unbroken(1 << 20, 'x');
  std::string arabicUnbroken;
  for (int i = 0; i < 100000; ++i)
    arabicUnbroken += "ب";
  for (const std::string* text : std::vector<const std::string*>{
           &nested, &isolates, &marks, &joiners, &unbroken, &arabicUnbroken}) {
    for (unsigned format : {DT_SINGLELINE | DT_CENTER, DT_WORDBREAK, DT_CALCRECT | DT_WORDBREAK}) {
      Paper paper(120, 60);
      TRect r = Rect(0, 0, 120, 60);
      EXPECT_GT(DrawTextA(paper.canvas.Handle(), text->c_str(), -1, &r, format), 0);
    }
  }
}

// Line breaking with every character 6 pixels wide.
std::vector<std::u32string> Broken(std::string_view text, int boxWidth, unsigned format = 0) {
  TextLayoutInput input;
  input.text = text;
  input.format = DT_WORDBREAK | format;
  input.boxWidth = boxWidth;
  input.advance = [](char32_t) { return 6; };
  input.keepChars = true;
  std::vector<std::u32string> lines;
  for (const LaidOutLine& line : LayOutText(input))
    lines.push_back(line.chars);
  return lines;
}

TEST(LineBreaking, Cases) {
  struct Case {
    const char* what;
    const char* text;
    int boxWidth;
    std::vector<std::u32string> lines;
  };
  const std::vector<Case> cases = {
      {"between ideographs", "你好世界", 12, {U"你好", U"世界"}},
      {"never before 。 or ，", "你好。世界，再见", 12, {U"你", U"好。", U"世", U"界，", U"再见"}},
      {"never after an opening bracket", "ab (cd) ef", 36, {U"ab ", U"(cd) ", U"ef"}},
      {"a path breaks after its slashes",
       "/usr/share/doc/timedmsg",
       60,
       {U"/usr/", U"share/doc/", U"timedmsg"}},
      {"a hyphen is a break", "well-known words", 48, {U"well-", U"known ", U"words"}},
      {"no break inside a cluster", "e\u0301e\u0301e\u0301", 30, {U"e\u0301e\u0301", U"e\u0301"}},
      {"Thai words", "สวัสดีชาวโลก", 40, {U"สวัสดี", U"ชาวโลก"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Broken(c.text, c.boxWidth), c.lines) << c.what;
}

}  // namespace
}  // namespace ui

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.h"
#include "graphics/gdi.h"
#include "graphics/text/textlayout.h"
#include "tests/graphics/paper.h"

namespace ui {
namespace {

using testing::Paper;

// Layout with every character 6 pixels wide and tab stops every 48: exact by construction.
struct Line {
  std::string text;  // the characters drawn, tabs left out
  std::int64_t width;
  bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << '"' << line.text << "\" " << line.width;
}

TextLayoutInput SixPixels(std::string_view text, unsigned format, int boxWidth = 1000) {
  TextLayoutInput input;
  input.text = text;
  input.format = format;
  input.boxWidth = boxWidth;
  input.tabWidth = 48;
  input.advance = [](char32_t) { return 6; };
  input.keepChars = true;
  return input;
}

std::vector<Line> LayOut(std::string_view text, unsigned format, int boxWidth = 1000) {
  std::vector<Line> lines;
  for (const LaidOutLine& line : LayOutText(SixPixels(text, format, boxWidth))) {
    std::string t;
    for (char32_t c : line.chars)
      t += static_cast<char>(c);
    lines.push_back(Line{t, line.width});
  }
  return lines;
}

TEST(TextLayout, Cases) {
  struct Case {
    const char* what;
    const char* text;
    unsigned format;
    int boxWidth;
    std::vector<Line> lines;
  };
  const unsigned kBreak = DT_WORDBREAK;
  const std::vector<Case> cases = {
      {"one line", "abc def", 0, 1000, {{"abc def", 42}}},
      {"hard breaks",
       "a\r\nb\n\rc\r\rd\ne",
       0,
       1000,
       {{"a", 6}, {"b", 6}, {"c", 6}, {"", 0}, {"d", 6}, {"e", 6}}},
      {"a final break starts no line", "a\n", 0, 1000, {{"a", 6}}},
      {"empty text has no line", "", 0, 1000, {}},
      {"single line draws breaks", "a\nb", DT_SINGLELINE, 1000, {{"a\nb", 18}}},
      {"single line ignores word break", "abc def", DT_SINGLELINE | kBreak, 12, {{"abc def", 42}}},
      {"break keeps the space on the left", "abc def", kBreak, 30, {{"abc ", 24}, {"def", 18}}},
      {"centred drops it", "abc def", kBreak | DT_CENTER, 30, {{"abc", 18}, {"def", 18}}},
      {"right drops it", "abc def", kBreak | DT_RIGHT, 30, {{"abc", 18}, {"def", 18}}},
      {"one space swallowed", "abc   def", kBreak, 30, {{"abc ", 24}, {"  def", 30}}},
      {"backs up to the last word that fits",
       "ab cd ef gh",
       kBreak,
       45,
       {{"ab cd ", 36}, {"ef gh", 30}}},
      {"a space that does not fit breaks after its word",
       "ab cd ef gh",
       kBreak,
       50,
       {{"ab cd ef ", 54}, {"gh", 12}}},
      {"a word wider than the box breaks between its characters",
       "abcdefghij klm",
       kBreak,
       30,
       {{"abcde", 30}, {"fghij ", 36}, {"klm", 18}}},
      {"and so at the end",
       "ab abcdefghij",
       kBreak,
       30,
       {{"ab ", 18}, {"abcde", 30}, {"fghij", 30}}},
      {"a character wider than the box stands alone",
       "abc",
       kBreak,
       4,
       {{"a", 6}, {"b", 6}, {"c", 6}}},
      {"leading and trailing spaces kept", "  ab  ", kBreak, 1000, {{"  ab  ", 36}}},
      {"word break within hard lines",
       "ab cd\nef",
       kBreak,
       20,
       {{"ab ", 18}, {"cd", 12}, {"ef", 12}}},
      {"tabs expand to stops", "a\tb\tc", DT_EXPANDTABS, 1000, {{"abc", 102}}},
      {"tab at a stop moves a whole stop",
       "abcdefgh\tx",
       DT_EXPANDTABS,
       1000,
       {{"abcdefghx", 102}}},
      {"tabs count from each line's start",
       "ab\na\tb",
       DT_EXPANDTABS,
       1000,
       {{"ab", 12}, {"ab", 54}}},
      {"unexpanded tab is a glyph", "a\tb", 0, 1000, {{"a\tb", 18}}},
      {"prefix removed", "&File", 0, 1000, {{"File", 24}}},
      {"double prefix is one", "A&&B", 0, 1000, {{"A&B", 18}}},
      {"final prefix stays", "AB&", 0, 1000, {{"AB&", 18}}},
      {"no prefix", "&File", DT_NOPREFIX, 1000, {{"&File", 30}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayOut(c.text, c.format, c.boxWidth), c.lines) << c.what;
}

TEST(TextLayout, TheCharacterAfterTheFirstPrefixIsUnderlined) {
  auto lines = LayOutText(SixPixels("a&bc&d", 0));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].chars.size(), 4u);
  EXPECT_EQ(lines[0].underlineFrom, 6);
  EXPECT_EQ(lines[0].underlineTo, 11);
  lines = LayOutText(SixPixels("a&bc&d", DT_NOPREFIX));
  EXPECT_EQ(lines[0].underlineTo, 0);
}

// A caller that stops after the lines it can show costs only those: the rest of a huge text
// is never measured, and a line's characters are handed over one line at a time.
TEST(TextLayout, StopsWhereTheCallerStops) {
  std::string text;
  for (int i = 0; i < 200000; ++i)
    text += "word ";
  long measured = 0;
  std::size_t longest = 0;
  int lines = 0;
  TextLayoutInput input = SixPixels(text, DT_WORDBREAK, 60);
  input.keepChars = false;
  input.advance = [&measured](char32_t) {
    ++measured;
    return 6;
  };
  LayOutText(input, [&](const LaidOutLine& line) {
    longest = std::max(longest, line.glyphs.size());
    return ++lines < 3;
  });
  EXPECT_EQ(lines, 3);
  EXPECT_EQ(longest, 10u);  // "word word " fills 60 pixels
  EXPECT_LT(measured, 100);

  // Measuring alone places nothing, yet gives the same widths.
  input.placeChars = false;
  std::size_t placed = 0, count = 0;
  LayOutText(input, [&](const LaidOutLine& line) {
    placed += line.glyphs.size();
    EXPECT_EQ(line.width, 60);
    ++count;
    return true;
  });
  EXPECT_EQ(placed, 0u);
  EXPECT_EQ(count, 100000u);
}

// A paragraph past 16,384 characters is laid out in pieces, each cut after a space near its
// end; a piece whose last character is that space goes on right after it (it once read past
// its own positions and went back to an earlier place, without end).
TEST(TextLayout, APieceThatEndsInASpaceIsFollowedByTheRest) {
  std::string text;
  for (int i = 0; i < 16383; ++i)
    text += "\xD7\x90";  // Hebrew: laid out in pieces
  text += " ";
  for (int i = 0; i < 20000; ++i)
    text += "\xD7\x91";
  for (unsigned format : {DT_SINGLELINE | DT_CENTER, unsigned{DT_WORDBREAK}}) {
    TextLayoutInput input = SixPixels(text, format, 6 * 50000);
    input.keepChars = false;
    std::int64_t width = 0;
    LayOutText(input, [&width](const LaidOutLine& line) {
      width += line.width;
      return true;
    });
    EXPECT_EQ(width, 6 * (16384 + 20000)) << format;
  }
}

// DrawTextA with a real font: sizes and placement follow TextWidth and the 13-pixel line.
class DrawText : public ::testing::Test {
 protected:
  DrawText() : paper(120, 60) { paper.canvas.Brush().SetStyle(bsClear); }

  int Draw(const char* text, TRect& r, unsigned format) {
    return DrawTextA(paper.canvas.Handle(), text, -1, &r, format);
  }
  int Width(const char* text) { return paper.canvas.TextWidth(text); }

  Paper paper;
};

TEST_F(DrawText, CalcRectMeasuresWithoutDrawing) {
  TRect r = Rect(5, 7, 100, 1000);
  EXPECT_EQ(Draw("Velm Timed Message", r, DT_CALCRECT | DT_SINGLELINE), 13);
  EXPECT_EQ(r, Rect(5, 7, 5 + Width("Velm Timed Message"), 20));
  EXPECT_EQ(paper.Ink(), TRect{});

  r = Rect(0, 0, 1000, 1000);
  EXPECT_EQ(Draw("one\ntwo two\nthree", r, DT_CALCRECT), 39);
  EXPECT_EQ(r, Rect(0, 0, Width("two two"), 39));

  // Wrapping in a given width; a word longer than the box widens it.
  int width = Width("Velm Timed") + 2;
  r = Rect(0, 0, width, 1000);
  Draw("Velm Timed Message", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.Bottom, 26);
  EXPECT_EQ(r.Right, Width("Velm Timed "));
  // A word wider than the box breaks between its characters: the box keeps its width.
  r = Rect(0, 0, 10, 1000);
  Draw("Extraordinary", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_LE(r.Right, 10);
  EXPECT_GT(r.Bottom, 13 * 4);
  EXPECT_EQ(r.Bottom % 13, 0);

  // Empty text: one line high only as a single line.
  r = Rect(3, 4, 50, 50);
  EXPECT_EQ(Draw("", r, DT_CALCRECT | DT_SINGLELINE), 13);
  EXPECT_EQ(r, Rect(3, 4, 3, 17));
  r = Rect(3, 4, 50, 50);
  EXPECT_EQ(Draw("", r, DT_CALCRECT), 1);
  EXPECT_EQ(r, Rect(3, 4, 3, 4));
  // Prefixes are measured removed, tabs expanded.
  r = Rect(0, 0, 1000, 100);
  Draw("&&Fi&le", r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.Right, Width("&File"));
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(paper.canvas.Handle(), &tm));
  r = Rect(0, 0, 1000, 100);
  Draw("\tx", r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_EQ(r.Right, 8 * tm.tmAveCharWidth + Width("x"));
}

TEST_F(DrawText, HorizontalAlignmentPerLine) {
  struct Case {
    unsigned format;
    int left;  // where the line's cell starts in a box 10..110
  };
  int w = Width("Hi");
  for (Case c : {Case{DT_LEFT, 10}, Case{DT_CENTER, (10 + 110 - w) / 2}, Case{DT_RIGHT, 110 - w}}) {
    Paper p(120, 20);
    p.canvas.Brush().SetColor(clYellow);  // opaque: the line's cell shows where it went
    TRect r = Rect(10, 0, 110, 20);
    DrawTextA(p.canvas.Handle(), "Hi", -1, &r, c.format | DT_SINGLELINE);
    EXPECT_EQ(p.Ink(), Rect(c.left, 0, c.left + w, 13)) << c.format;
  }
}

TEST_F(DrawText, VerticalPlacementOfASingleLine) {
  struct Case {
    unsigned format;
    int top;
  };
  // Box 0..40 high: centred at 40/2 - 13/2 = 14, bottom at 40 - 13.
  for (Case c : {Case{DT_TOP, 0}, Case{DT_VCENTER, 14}, Case{DT_BOTTOM, 27}}) {
    Paper p(60, 40);
    p.canvas.Brush().SetColor(clYellow);
    TRect r = Rect(0, 0, 60, 40);
    int height = DrawTextA(p.canvas.Handle(), "Hi", -1, &r, c.format | DT_SINGLELINE);
    EXPECT_EQ(p.Ink().Top, c.top) << c.format;
    EXPECT_EQ(height, c.top + 13) << c.format;
  }
  // Without DT_SINGLELINE the text starts at the top.
  Paper p(60, 40);
  p.canvas.Brush().SetColor(clYellow);
  TRect r = Rect(0, 0, 60, 40);
  DrawTextA(p.canvas.Handle(), "Hi", -1, &r, DT_VCENTER);
  EXPECT_EQ(p.Ink().Top, 0);
}

TEST_F(DrawText, ClipsToTheBoxAndStopsAfterTheLineThatPassesIt) {
  paper.canvas.Brush().SetColor(clYellow);
  paper.canvas.Brush().SetStyle(bsSolid);
  TRect r = Rect(0, 0, 10, 20);
  EXPECT_EQ(Draw("Hello\nworld\nagain", r, DT_LEFT), 26);
  EXPECT_EQ(paper.Ink(), Rect(0, 0, 10, 20));
  Paper unclipped(120, 60);
  unclipped.canvas.Brush().SetColor(clYellow);
  r = Rect(0, 0, 10, 20);
  EXPECT_EQ(DrawTextA(unclipped.canvas.Handle(), "Hello\nworld\nagain", -1, &r, DT_NOCLIP), 39);
  EXPECT_EQ(unclipped.Ink().Bottom, 39);
}

// A huge caption in a small box draws exactly what its first lines alone draw, and says the
// same height; with DT_NOCLIP every line still counts toward the height.
TEST_F(DrawText, AHugeTextInASmallBoxDrawsItsFirstLines) {
  std::string huge;
  for (int i = 0; i < 20000; ++i)
    huge += "Velm timed &message ";
  const std::string firstLines = huge.substr(0, 20 * 8);
  for (unsigned format : {DT_WORDBREAK, DT_WORDBREAK | DT_CENTER, DT_WORDBREAK | DT_EXPANDTABS}) {
    Paper whole(120, 60), part(120, 60);
    TRect r = Rect(2, 3, 110, 50), s = r;
    int height = DrawTextA(whole.canvas.Handle(), huge.c_str(), -1, &r, format);
    EXPECT_EQ(height, DrawTextA(part.canvas.Handle(), firstLines.c_str(), -1, &s, format));
    EXPECT_GT(whole.Ink().Height(), 30) << format;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x)
        ASSERT_EQ(whole.At(x, y), part.At(x, y)) << format << " at " << x << ", " << y;
  }
  TRect r = Rect(0, 0, 110, 20), m = r;
  int all = DrawTextA(paper.canvas.Handle(), huge.c_str(), -1, &r, DT_WORDBREAK | DT_NOCLIP);
  DrawTextA(paper.canvas.Handle(), huge.c_str(), -1, &m, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(all, m.Height());
  EXPECT_GT(all, 1000 * 13);
}

TEST_F(DrawText, PrefixUnderlinesOneCharacterInTheTextColour) {
  paper.canvas.Font().SetColor(clRed);
  TRect r = Rect(10, 10, 110, 50);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(paper.canvas.Handle(), &tm));
  Draw("&W", r, DT_SINGLELINE);
  int row = 10 + tm.tmAscent + 1;
  int w = Width("W");
  for (int x = 10; x < 10 + w - 1; ++x)
    EXPECT_EQ(paper.At(x, row), clRed) << x;
  EXPECT_NE(paper.At(10 + w - 1, row), clRed);

  Paper plain(120, 60);
  plain.canvas.Brush().SetStyle(bsClear);
  plain.canvas.Font().SetColor(clRed);
  r = Rect(10, 10, 110, 50);
  DrawTextA(plain.canvas.Handle(), "&W", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_GT(plain.Ink().Width(), w);  // the ampersand is drawn
  int underlined = 0;
  for (int x = 10; x < 120; ++x)
    underlined += plain.At(x, row) == clRed;
  EXPECT_LT(underlined, w - 1);
}

TEST_F(DrawText, RejectsWhatItCannotDraw) {
  TRect r = Rect(0, 0, 10, 10);
  EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(paper.canvas.Handle(), nullptr, -1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(paper.canvas.Handle(), "x", -1, nullptr, 0), 0);
  // Only the given length is read.
  r = Rect(0, 0, 1000, 100);
  DrawTextA(paper.canvas.Handle(), "Hello", 2, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.Right, Width("He"));
}

}  // namespace
}  // namespace ui

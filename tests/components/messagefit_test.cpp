// A timed message whose dialog fits its texts (FitToMessage): sizes, wrapping and the "…" of
// what does not fit, on a 1024 x 768 offscreen screen.

#include "timedmsg/messagefit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/streaming.h"
#include "timedmsg/Timedmsg.h"
#include "timedmsg_fixture.h"

namespace {

using timedmsg::TTimedmsg;
using timedmsgtest::ShownDialog;
using timedmsgtest::TimedmsgTest;

// Three bytes in UTF-8, which is the length EndsInEllipsis compares.
constexpr const char* kEllipsis = "\u2026";

bool EndsInEllipsis(const std::string& text) {
  // The size is tested first because the subtraction is unsigned and would wrap for a shorter
  // text.
  return text.size() >= 3 && text.compare(text.size() - 3, 3, kEllipsis) == 0;
}

class MessageFit : public TimedmsgTest {
 protected:
  ShownDialog Show(const std::string& comments, bool fit = true,
                   const std::string& title = "Build finished") {
    TTimedmsg component(nullptr);
    component.SetCaption("Fit");
    component.SetDelaySecs("1");
    component.SetBevelWidth("1");
    component.SetMSGTitle(title);
    component.SetComments(comments);
    component.SetComments2("Extended Message");
    component.SetFitToMessage(fit);
    // Cleared so that the one dialog recorded during Execute() is the first entry.
    dialogs.clear();
    component.Execute();
    EXPECT_EQ(dialogs.size(), 1u);
    // An EXPECT does not stop the function, so the empty case is handled here rather than by
    // indexing an empty list.
    return dialogs.empty() ? ShownDialog{} : dialogs[0];
  }
};

std::string Words(std::size_t characters) {
  std::string text;
  while (text.size() < characters)
    text += "word ";
  // Cuts the last word to the exact length: Words(7) is "word wo".
  text.resize(characters);
  return text;
}

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i)
    text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
  return text;
}

// Every label inside the dialog, and none over another.
void ExpectLaidOut(const ShownDialog& d, const std::string& what) {
  // Touching is allowed, since a rectangle's bottom is the first row below it.
  EXPECT_LE(d.titleBounds.Bottom, d.commentsBounds.Top) << what;
  EXPECT_LE(d.commentsBounds.Bottom, d.extraBounds.Top) << what;
  EXPECT_LE(d.extraBounds.Bottom, d.clientHeight) << what;
  EXPECT_LE(d.commentsBounds.Right, d.clientWidth) << what;
}

TEST_F(MessageFit, TheDialogGrowsToItsTextUpToTheWorkArea) {
  struct Case {
    const char* what;
    std::string comments;
    int width, height;  // 0: larger than the stored size, below the limit
    bool ellipsis;
  };
  // Integer division drops the fraction, and both limits come to 614.
  const int widest = 1024 * 60 / 100, tallest = 768 * 80 / 100;
  const Case cases[] = {
      {"one word", "Done", 269, 103, false},
      {"300 characters", Words(300), widest, 0, false},
      {"40 lines", Lines(40), 269, tallest, true},
      {"64 KiB", Words(64 * 1024), widest, tallest, true},
  };
  for (const Case& c : cases) {
    const ShownDialog d = Show(c.comments);
    if (c.width != 0) {
      EXPECT_EQ(d.clientWidth, c.width) << c.what;
    }
    if (c.height == tallest) {
      // As tall as the whole lines that fit.
      EXPECT_LE(d.clientHeight, tallest) << c.what;
      // The height stops at a whole line, so it may fall short of 614, but by less than 20 pixels.
      EXPECT_GT(d.clientHeight, tallest - 20) << c.what;
    } else if (c.height != 0) {
      EXPECT_EQ(d.clientHeight, c.height) << c.what;
    } else {
      EXPECT_GT(d.clientHeight, 103) << c.what;
      EXPECT_LT(d.clientHeight, tallest) << c.what;
    }
    EXPECT_EQ(EndsInEllipsis(d.comments), c.ellipsis) << c.what;
    if (!c.ellipsis) {
      // Without an ellipsis the text must be shown unchanged, so a silent cut fails here.
      EXPECT_EQ(d.comments, c.comments) << c.what;
    }
    ExpectLaidOut(d, c.what);
  }
}

TEST_F(MessageFit, AWideLineWidensTheDialogAndALongTitleEndsInAnEllipsis) {
  const ShownDialog line = Show("make: *** [Makefile:42: all] Error 2 -- see the log for more");
  EXPECT_GT(line.clientWidth, 269);
  EXPECT_LT(line.clientWidth, 1024 * 60 / 100);
  const ShownDialog title = Show("Done", true, Words(400));
  EXPECT_TRUE(EndsInEllipsis(title.title));
  // The other dialog has the short default title, so equal heights mean that the long one did not
  // wrap.
  EXPECT_EQ(title.titleBounds.Height(), line.titleBounds.Height());  // still one line
  ExpectLaidOut(title, "long title");
}

TEST_F(MessageFit, OffByDefaultAndStoredOnlyWhenOn) {
  const ShownDialog fixed = Show(Words(300), false);
  // The same 300 characters reach the width limit when fitting is on. Here the size stays that of
  // the one-word dialog.
  EXPECT_EQ(fixed.clientWidth, 269);
  EXPECT_EQ(fixed.clientHeight, 103);
  TTimedmsg component(nullptr);
  EXPECT_FALSE(component.FitToMessage());
  EXPECT_EQ(core::WriteComponent(component).find("FitToMessage"), std::string::npos);
  component.SetFitToMessage(true);
  EXPECT_NE(core::WriteComponent(component).find("  FitToMessage = True\n"), std::string::npos);
}

TEST(Ellipsized, TheLongestStartThatFits) {
  // Stands in for a pixel measurement: a text fits when it has at most n bytes, with the ellipsis
  // counted.
  auto shorter = [](std::size_t n) { return [n](const std::string& s) { return s.size() <= n; }; };
  EXPECT_EQ(timedmsg::Ellipsized("short", shorter(10)), "short");
  // Six bytes of text and three of ellipsis make exactly 9.
  EXPECT_EQ(timedmsg::Ellipsized("a long line", shorter(9)), "a long…");  // the space dropped
  // Whole characters only: "é" is two bytes.
  EXPECT_EQ(timedmsg::Ellipsized("ééééé", shorter(7)), "éé…");
  // Even the ellipsis is too long here, and it is still returned as the shortest possible result.
  EXPECT_EQ(timedmsg::Ellipsized("abc", shorter(0)), "…");
}

}  // namespace

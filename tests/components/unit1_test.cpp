// The demo's main form as its definition builds it.

#include "app/Unit1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timedmsg_fixture.h"

namespace {

using timedmsg::TTimedmsg;
using timedmsgtest::TimedmsgTest;

// Runs CreateForm before each test body, so the tests can dereference app::Form1, the pointer
// handed over to receive the form. The base fixture is constructed first, so whatever it sets up
// is in place by then.
class MainFormDefinition : public TimedmsgTest {
 protected:
  MainFormDefinition() { App().CreateForm(app::Form1); }
};

TEST_F(MainFormDefinition, BuildsTheHiddenMainFormWithItsValuesAndComponentsInOrder) {
  app::TForm1& form = *app::Form1;
  EXPECT_EQ(App().MainForm(), &form);
  EXPECT_EQ(form.Owner(), &App());
  // Being made the main form does not show it: CreateForm alone leaves it hidden.
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Left(), 200);
  EXPECT_EQ(form.Top(), 108);
  EXPECT_EQ(form.Width(), 435);
  EXPECT_EQ(form.Height(), 300);
  EXPECT_EQ(form.Caption(), "Form1");
  EXPECT_EQ(form.BorderStyle(), ui::bsSizeable);
  EXPECT_EQ(form.BorderIcons(),
            (ui::TBorderIcons{ui::biSystemMenu, ui::biMinimize, ui::biMaximize}));
  EXPECT_EQ(form.Position(), ui::poDesigned);
  EXPECT_EQ(form.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form.Font().Height(), -11);
  EXPECT_EQ(form.Font().Color(), ui::clWindowText);
  EXPECT_TRUE(form.Font().Style().Empty());
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.TextHeight(), 13);

  // The names are gathered in index order and compared as one list, so a missing, extra or swapped
  // component fails and the message shows both lists.
  std::vector<std::string> order;
  for (int i = 0; i < form.ComponentCount(); ++i) {
    EXPECT_EQ(form.Components(i)->Owner(), &form);
    order.push_back(form.Components(i)->Name());
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"Label3DBorder1", "Button1", "Timedmsg1", "Timedmsg2"}));

  ui::TButton& button = *form.Button1;
  // Parent is a separate relation from the ownership checked in the loop above, so it needs a
  // check of its own.
  EXPECT_EQ(button.Parent(), &form);
  EXPECT_EQ(button.BoundsRect(), ui::Bounds(232, 64, 75, 23));
  EXPECT_EQ(button.Caption(), "Button1");
  EXPECT_EQ(button.TabOrder(), 0);
  // Shows only that a handler is bound; the handler is not called.
  EXPECT_TRUE(button.OnClick());
}

TEST_F(MainFormDefinition, TheTimedMessagesHoldTheirStoredValuesAndKeepTheRest) {
  // Holds just what differs between the two components. The values they share stand as literals in
  // the loop below.
  struct Expected {
    TTimedmsg* component;
    const char* caption;
    const char* comments2;
    const char* bevelWidth;
    ui::TPanelBevel bevelInner;
    ui::TPanelBevel bevelOuter;
    ui::TBorderStyle borderStyle;
    ui::TColor fontColor;
    int fontHeight;
    const char* fontName;
  };
  const app::TForm1& form = *app::Form1;
  // The rows differ in every column, such as bevel width "10" against "1", so a value that ended
  // up on the wrong component would show.
  for (const Expected& e : {
           Expected{form.Timedmsg1, "Message", "Extended Message", "10", ui::bvLowered,
                    ui::bvRaised, ui::bsSingle, ui::clMaroon, -13, "MS Sans Serif"},
           Expected{form.Timedmsg2, "", "", "1", ui::bvNone, ui::bvNone, ui::bsNone, ui::clBlack,
                    -12, "Arial"},
       }) {
    // Adds the component's name to a failure message, since both rows run through the same lines.
    SCOPED_TRACE(e.component->Name());
    const TTimedmsg& c = *e.component;
    EXPECT_EQ(c.About(), "");
    EXPECT_EQ(c.Comments(), "A Timed Message Component");
    EXPECT_EQ(c.Caption(), e.caption);
    EXPECT_EQ(c.Comments2(), e.comments2);
    EXPECT_EQ(c.MSGTitle(), "Velm Timed Message");
    EXPECT_EQ(c.DelaySecs(), "6");
    EXPECT_EQ(c.BevelWidth(), e.bevelWidth);
    EXPECT_FALSE(c.Test());
    EXPECT_EQ(c.BevelInner(), e.bevelInner);
    EXPECT_EQ(c.BevelOuter(), e.bevelOuter);
    EXPECT_EQ(c.BorderStyle(), e.borderStyle);
    EXPECT_EQ(c.Font().Color(), e.fontColor);
    EXPECT_EQ(c.Font().Height(), e.fontHeight);
    EXPECT_EQ(c.Font().Name(), e.fontName);
    EXPECT_EQ(c.Font().Style(), ui::TFontStyles{ui::fsBold});
    EXPECT_FALSE(c.UseprogamTitle());
  }
}

}  // namespace

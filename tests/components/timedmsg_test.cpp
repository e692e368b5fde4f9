/*
 * Runs timed message components on an offscreen display and compares what appeared, and for how
 * long, with what their properties ask for. A test builds a component or takes one from the demo's
 * main form, calls Execute, which returns when the dialog has gone, and then reads the fixture's
 * shown and dialogs lists. Those lists grow for as long as the fixture lives, so loops that
 * execute several components clear what they check before each run. Other tests cover initial
 * values, the written form definition, font copying and the errors that reach the caller of
 * Execute.
 */
#include "timedmsg/Timedmsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "core/streaming.h"
#include "core/sysutils.h"
#include "tests/support/facerequests.h"
#include "timedmsg/Themsg.h"
#include "timedmsg/programsettings.h"
#include "timedmsg_fixture.h"

namespace {

using std::chrono::milliseconds;
using timedmsg::TTimedmsg;
using timedmsgtest::ShownDialog;
using timedmsgtest::TimedmsgTest;

// The expected texts are whole entries of shown: the recorder's "message: " prefix, then the box's
// caption with its carriage return. They are compared for equality, so a change of one letter in
// the component's messages has to be made here too.
constexpr const char* kZero =
    "message: Cannot Set to 0 as that is Infinate\rie never ending, Resetting to 6 Seconds";
constexpr const char* kEmpty = "message: Sorry but I need a Delay Time\rResetting to 6 Seconds";
constexpr const char* kMinus =
    "message: Sorry I Cannot Accept a Minus Value\rResetting to 6 Seconds";
constexpr const char* kAbove60 =
    "message: What, you want your program to wait all day!\rSorry no can do! Resetting to 6 "
    "Seconds";

// Adds to the recording fixture a ready component, a checked Execute and the demo's main form.
class Timedmsg : public TimedmsgTest {
 protected:
  // A component as a form definition would leave it, with a valid delay and bevel.
  std::unique_ptr<TTimedmsg> Component(const std::string& delay = "6") {
    // With no owner the unique_ptr alone frees the component. Outside a designer its texts start
    // empty, and an empty delay brings up a message while an empty bevel width raises an error, so
    // both are set here to let a test reach the dialog.
    auto c = std::make_unique<TTimedmsg>(nullptr);
    c->SetCaption("Timed");
    c->SetDelaySecs(delay);
    c->SetBevelWidth("1");
    return c;
  }

  // Runs Execute and checks that the dialog is gone afterwards, however it ended.
  bool Execute(TTimedmsg& c) {
    // The checks sit in a destructor so that they run after a normal return and also while an
    // exception from Execute passes through. They need an application with no other form open,
    // which is why tests that use MainForm call Execute on the component directly.
    struct Check {
      ui::TApplication& app;
      ~Check() {
        EXPECT_EQ(timedmsg::msgbox, nullptr);
        EXPECT_TRUE(app.Forms().empty());
      }
    } check{App()};
    return c.Execute();
  }

  // The Timedmsg components of the demo's main form, read from its definition.
  app::TForm1& MainForm() {
    // CreateForm fills the global Form1, which is therefore valid from the next line on. The form
    // is shown so that it has a window for the dialogs to be modal for.
    App().CreateForm(app::Form1);
    app::Form1->Show();
    return *app::Form1;
  }
};

TEST_F(Timedmsg, DelayTextsGiveTheirMessageAndInterval) {
  struct Case {
    const char* delay;
    const char* message;  // nullptr: none
    // In milliseconds, as the dialog's timer holds it.
    std::uint32_t interval;
  };
  // The limits apply to the number, not to its spelling: "$3C" is hexadecimal 60 and passes as the
  // upper end, 60 * 1000 = 60000, while "00", "-0" and "$0" all count as zero. A refused value is
  // replaced by 6 seconds, hence 6000 in those rows. The two ends of the signed 32-bit range still
  // convert, so they get a range message instead of a conversion error.
  const Case cases[] = {
      {"6", nullptr, 6000},
      {"1", nullptr, 1000},
      {"60", nullptr, 60000},
      {"61", kAbove60, 6000},
      {"0", kZero, 6000},
      {"", kEmpty, 6000},
      {"-5", kMinus, 6000},
      {"   7", nullptr, 7000},
      {"+7", nullptr, 7000},
      {"$7", nullptr, 7000},
      {"$3C", nullptr, 60000},
      {"00", kZero, 6000},
      {"-0", kZero, 6000},
      {" 0", kZero, 6000},
      {"+0", kZero, 6000},
      {"$0", kZero, 6000},
      {"2147483647", kAbove60, 6000},
      {"-2147483648", kMinus, 6000},
      {"4294968", kAbove60, 6000},  // a thousand times it wraps 32 bits to 704 ms
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("DelaySecs '") + c.delay + "'");
    shown.clear();
    dialogs.clear();
    auto component = Component(c.delay);
    // False is the result when the time runs out without an answer.
    EXPECT_FALSE(Execute(*component));

    std::vector<std::string> expected;
    // The message box comes before the dialog, and the recorder answers it with Enter, without
    // which Execute would not get as far as the dialog.
    if (c.message != nullptr) expected.push_back(c.message);
    expected.push_back("dialog: Timed");
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].interval, c.interval);
    EXPECT_TRUE(dialogs[0].timerRunning);
    // The interval above is what the timer was set to; this is how long the window really stayed.
    // Both ends are read from the display's own Now(), so the two can be compared exactly.
    EXPECT_EQ(ShownFor(dialogs[0].window), milliseconds(c.interval));
  }
}

TEST_F(Timedmsg, DelayTextsThatAreNotIntegersRaiseTheConversionErrorAndShowNothing) {
  // Leading blanks are accepted in the test above, but a trailing blank or tab is not. "$" and "-"
  // have no digits after them, and 99999999999 does not fit in 32 bits, so it fails in conversion
  // before the limit of 60 is looked at.
  for (const char* delay : {"7 ", "seven", "1.5", "$", "-", "99999999999", "6\t"}) {
    SCOPED_TRACE(std::string("DelaySecs '") + delay + "'");
    shown.clear();
    auto component = Component(delay);
    try {
      Execute(*component);
      ADD_FAILURE() << "no error";
    } catch (const core::EConvertError& error) {
      // The error quotes the text as it was set, blanks included.
      EXPECT_EQ(error.Message(), std::string("'") + delay + "' is not a valid integer value");
    }
    EXPECT_TRUE(shown.empty());
  }
}

TEST_F(Timedmsg, ABevelWidthErrorComesAfterTheDelayMessageAndBeforeAnyDialog) {
  struct Case {
    const char* delay;
    const char* bevelWidth;
    std::vector<std::string> shown;
  };
  // A delay out of range or empty is first reported and replaced, and then the bevel width is
  // converted. So "0" with "wide" leaves kZero in the list and no dialog entry, while "6" with an
  // empty width leaves nothing at all.
  const Case cases[] = {
      {"0", "wide", {kZero}},
      {"6", "", {}},
      {"", "", {kEmpty}},
      {"61", "2 ", {kAbove60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("DelaySecs '") + c.delay + "', BevelWidth '" + c.bevelWidth + "'");
    shown.clear();
    auto component = Component(c.delay);
    component->SetBevelWidth(c.bevelWidth);
    try {
      Execute(*component);
      ADD_FAILURE() << "no error";
    } catch (const core::EConvertError& error) {
      EXPECT_EQ(error.Message(),
                std::string("'") + c.bevelWidth + "' is not a valid integer value");
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(Timedmsg, TheDemosComponentsShowTheirDialogs) {
  app::TForm1& form = MainForm();

  // Each call blocks until its own dialog has timed out, so dialogs[0] belongs to Timedmsg1 and
  // dialogs[1] to Timedmsg2.
  EXPECT_FALSE(form.Timedmsg1->Execute());
  EXPECT_FALSE(form.Timedmsg2->Execute());
  // The second component has an empty caption, so its entry ends after the prefix and the blank.
  EXPECT_EQ(shown, (std::vector<std::string>{"dialog: Message", "dialog: "}));
  ASSERT_EQ(dialogs.size(), 2u);

  const ShownDialog& first = dialogs[0];
  EXPECT_EQ(first.hints.title, "Message");
  EXPECT_EQ(first.title, "Velm Timed Message");
  EXPECT_EQ(first.titleFontName, "MS Sans Serif");
  EXPECT_EQ(first.titleFontHeight, -13);
  EXPECT_EQ(first.titleFontColor, ui::clMaroon);
  EXPECT_EQ(first.titleFontStyle, ui::TFontStyles{ui::fsBold});
  EXPECT_EQ(first.comments, "A Timed Message Component");
  EXPECT_EQ(first.extraComments, "Extended Message");
  EXPECT_EQ(first.panelBorder, ui::bsSingle);
  EXPECT_EQ(first.bevelInner, ui::bvLowered);
  EXPECT_EQ(first.bevelOuter, ui::bvRaised);
  EXPECT_EQ(first.bevelWidth, 10);
  EXPECT_EQ(ShownFor(first.window), milliseconds(6000));

  const ShownDialog& second = dialogs[1];
  EXPECT_EQ(second.hints.title, "");
  EXPECT_EQ(second.title, "Velm Timed Message");
  EXPECT_EQ(second.titleFontName, "Arial");
  EXPECT_EQ(second.titleFontHeight, -12);
  EXPECT_EQ(second.titleFontColor, ui::clBlack);
  EXPECT_EQ(second.titleFontStyle, ui::TFontStyles{ui::fsBold});
  EXPECT_EQ(second.comments, "A Timed Message Component");
  EXPECT_EQ(second.extraComments, "");
  EXPECT_EQ(second.panelBorder, ui::bsNone);
  EXPECT_EQ(second.bevelInner, ui::bvNone);
  EXPECT_EQ(second.bevelOuter, ui::bvNone);
  EXPECT_EQ(second.bevelWidth, 1);
  EXPECT_EQ(ShownFor(second.window), milliseconds(6000));

  // These do not depend on the component's properties as set in the demo, so both dialogs must
  // agree on them.
  for (const ShownDialog& d : dialogs) {
    EXPECT_TRUE(d.hints.stayOnTop);
    EXPECT_TRUE(d.hints.centered);
    EXPECT_TRUE(d.hints.noCaptionButtons);
    EXPECT_TRUE(d.hints.fixedSize);
    EXPECT_EQ(d.hints.modalFor, form.WindowHandle());
    EXPECT_FALSE(d.okButtonVisible);
    // Noted while the dialog was on screen; by now the global is null again, as the last check
    // requires.
    EXPECT_TRUE(d.isMsgbox);
  }
  EXPECT_EQ(timedmsg::msgbox, nullptr);
}

// The dress the package's programs give the display's first question to the window manager
// is the one the dialog's window asks for.
TEST_F(Timedmsg, TheProgramsDressTheWindowManagersProbeAsTheDialog) {
  EXPECT_FALSE(MainForm().Timedmsg1->Execute());
  ASSERT_EQ(dialogs.size(), 1u);
  // This local hides the fixture's list of the same name for the rest of the test. The title and
  // the owner window are not compared, since they vary with the component and the form that is
  // open.
  const platform::WindowHints& shown = dialogs[0].hints;
  const platform::WindowHints dress = timedmsg::DialogDress();
  EXPECT_EQ(shown.dialog, dress.dialog);
  EXPECT_EQ(shown.fixedSize, dress.fixedSize);
  EXPECT_EQ(shown.noCaptionButtons, dress.noCaptionButtons);
  EXPECT_EQ(shown.stayOnTop, dress.stayOnTop);
  EXPECT_EQ(shown.centered, dress.centered);
}

TEST_F(Timedmsg, TheTitleTakesTheComponentsFontAtAWholePointSize) {
  struct Case {
    int height;
    int titleHeight;
  };
  // The height goes through a whole point size at 96 pixels an inch. For -14 that is 14 * 72 / 96
  // = 10.5, rounded to 11 points, and 11 * 96 / 72 = 14.67 gives -15. For -13 it is 9.75, rounded
  // to 10 points, and 13.33 gives -13 again, so most heights here come back unchanged.
  for (Case c : {Case{-14, -15}, Case{-12, -12}, Case{-13, -13}, Case{-16, -16}, Case{-11, -11}}) {
    SCOPED_TRACE(c.height);
    dialogs.clear();
    auto component = Component();
    component->Font().SetHeight(c.height);
    component->Font().SetName("Arial");
    component->Font().SetColor(ui::clTeal);
    component->Font().SetStyle({ui::fsItalic, ui::fsUnderline});
    Execute(*component);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].titleFontHeight, c.titleHeight);
    EXPECT_EQ(dialogs[0].titleFontName, "Arial");
    EXPECT_EQ(dialogs[0].titleFontColor, ui::clTeal);
    EXPECT_EQ(dialogs[0].titleFontStyle, (ui::TFontStyles{ui::fsItalic, ui::fsUnderline}));
    // The rounding must stay in the dialog's title and not write back to the component's font.
    EXPECT_EQ(component->Font().Height(), c.height);
  }
}

TEST_F(Timedmsg, OnlyTheFontsTheDialogShowsAreEverMeasured) {
  auto component = Component();
  component->SetMSGTitle("Title");
  component->Font().SetName("Arial");
  component->Font().SetHeight(-12);
  component->Font().SetStyle({ui::fsBold});
  // Set up after the component is ready and just before Execute, whose requests are the ones of
  // interest.
  uitest::FaceRequests requests;
  Execute(*component);
  // An empty list would let the loop below pass without having checked anything.
  ASSERT_FALSE(requests.List().empty());
  for (const std::string& r : requests.List()) {
    // Neither the effect label's own font nor the title font of the dialog's definition.
    EXPECT_NE(r.rfind("Times New Roman", 0), 0u) << r;
    EXPECT_NE(r, "MS Sans Serif -16 700");
  }
  // A request reads as face name, height and weight, 700 being bold. The height -12 is exactly 9
  // points, so the rounding of the title font leaves it as it was set.
  EXPECT_NE(std::find(requests.List().begin(), requests.List().end(), "Arial -12 700"),
            requests.List().end());
}

TEST_F(Timedmsg, UseprogamTitleShowsTheApplicationsTitleWhateverMSGTitleHolds) {
  App().SetTitle("Demo program");
  // The application's title must win over a title that is set and also over an empty one.
  for (const char* title : {"Velm Timed Message", ""}) {
    dialogs.clear();
    auto component = Component();
    component->SetMSGTitle(title);
    component->SetUseprogamTitle(true);
    Execute(*component);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Demo program");
  }
}

TEST_F(Timedmsg, EmptyTextsLeaveEmptyLines) {
  auto component = Component();
  // The other texts are empty already, as the component has no designing owner. Empty values must
  // still replace the dialog's own captions, such as "MsgTitle", which would otherwise show.
  component->SetCaption("");
  Execute(*component);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].hints.title, "");
  EXPECT_EQ(dialogs[0].title, "");
  EXPECT_EQ(dialogs[0].comments, "");
  EXPECT_EQ(dialogs[0].extraComments, "");
}

TEST_F(Timedmsg, InADesignerWithoutTestTheDialogKeepsItsOwnDefinition) {
  core::TComponent designer(nullptr);
  // This has to come before the component is created, because its constructor chooses the initial
  // texts by the state of its owner.
  designer.SetDesigning(true);
  // The designer owns the component and frees it at the end of the test.
  auto* component = new TTimedmsg(&designer);
  // The delay and the font height differ from the dialog's own 6000 ms and -16, so the checks
  // below can tell that they were ignored. The caption could not show this, being "Message" in
  // both places.
  component->SetDelaySecs("1");
  component->Font().SetHeight(-32);

  Execute(*component);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].caption, "Message");
  EXPECT_EQ(dialogs[0].title, "MsgTitle");
  EXPECT_EQ(dialogs[0].titleFontHeight, -16);
  EXPECT_EQ(dialogs[0].titleFontColor, ui::clNavy);
  EXPECT_EQ(dialogs[0].extraComments, "Extracomments");
  EXPECT_EQ(dialogs[0].bevelInner, ui::bvRaised);
  EXPECT_EQ(dialogs[0].bevelOuter, ui::bvLowered);
  EXPECT_EQ(dialogs[0].bevelWidth, 2);
  EXPECT_EQ(dialogs[0].interval, 6000u);
  EXPECT_EQ(ShownFor(dialogs[0].window), milliseconds(6000));

  dialogs.clear();
  // With Test set the same component, still designing, passes its values on: the delay becomes
  // 1000 ms, and -32 is exactly 24 points, so the height stays.
  component->SetTest(true);
  Execute(*component);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].caption, "Message");
  EXPECT_EQ(dialogs[0].title, "Velm Timed Message");
  EXPECT_EQ(dialogs[0].titleFontHeight, -32);
  EXPECT_EQ(dialogs[0].comments, "A Timed Message Component");
  EXPECT_EQ(dialogs[0].extraComments, "Extended Message");
  EXPECT_EQ(dialogs[0].interval, 1000u);
}

TEST_F(Timedmsg, ANewComponentHasItsInitialValuesInEveryState) {
  core::TComponent designer(nullptr);
  designer.SetDesigning(true);
  for (bool designing : {false, true}) {
    SCOPED_TRACE(designing);
    // The texts depend on the designing state, apart from About, which starts empty in both; the
    // flags, bevels, border and font are the same either way.
    TTimedmsg c(designing ? &designer : nullptr);
    EXPECT_EQ(c.About(), "");
    EXPECT_EQ(c.Comments(), designing ? "A Timed Message Component" : "");
    EXPECT_EQ(c.Caption(), designing ? "Message" : "");
    EXPECT_EQ(c.Comments2(), designing ? "Extended Message" : "");
    EXPECT_EQ(c.MSGTitle(), designing ? "Velm Timed Message" : "");
    EXPECT_EQ(c.DelaySecs(), designing ? "6" : "");
    EXPECT_EQ(c.BevelWidth(), designing ? "1" : "");
    EXPECT_FALSE(c.Test());
    EXPECT_EQ(c.BevelInner(), ui::bvNone);
    EXPECT_EQ(c.BevelOuter(), ui::bvRaised);
    EXPECT_EQ(c.BorderStyle(), ui::bsNone);
    EXPECT_EQ(c.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(c.Font().Height(), -11);
    EXPECT_EQ(c.Font().Color(), ui::clWindowText);
    EXPECT_TRUE(c.Font().Style().Empty());
    EXPECT_FALSE(c.UseprogamTitle());
  }
}

TEST_F(Timedmsg, AComponentNeverLoadedAsksForADelayThenFailsOnItsBevelWidth) {
  // Having an owner changes nothing here, since the application is not designing: delay and bevel
  // width are both empty. The delay is reported and replaced by 6, and then the bevel width raises
  // the error.
  TTimedmsg component(&App());
  try {
    Execute(component);
    ADD_FAILURE() << "no error";
  } catch (const core::EConvertError& error) {
    EXPECT_EQ(error.Message(), "'' is not a valid integer value");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{kEmpty}));
}

TEST_F(Timedmsg, EscapeDoesNotCloseTheDialog) {
  // This handler is added to the recorder's own and does not replace it, so the dialog is still
  // noted in dialogs.
  Display().OnShown([this](platform::WindowId window) {
    if (timedmsg::msgbox != nullptr && timedmsg::msgbox->WindowHandle() == window) {
      Display().PressKey(window, platform::kKeyEscape);
      // Asking the window to close is tried as well as the key; the full 6000 ms below show that
      // neither ended the dialog early.
      Display().RequestClose(window);
    }
  });
  auto component = Component();
  Execute(*component);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(ShownFor(dialogs[0].window), milliseconds(6000));
}

TEST_F(Timedmsg, WithoutATimerLeftTheErrorReachesTheCallerAndTheDialogIsFreed) {
  // With no timers to be had, the dialog's timer cannot start. The Check in the fixture's Execute
  // then verifies that the dialog is gone while the error is on its way out.
  App().SetTimerLimit(0);
  auto component = Component();
  try {
    Execute(*component);
    ADD_FAILURE() << "no error";
  } catch (const core::EOutOfResources& error) {
    EXPECT_EQ(error.Message(), "Not enough timers available");
  }
}

TEST_F(Timedmsg, FormDefinitionsStoreWhatDiffersFromTheDefaults) {
  app::TForm1& form = MainForm();
  // About is given a value so that its absence from the text below proves it is not stored, rather
  // than merely empty.
  form.Timedmsg1->SetAbout("never written");
  // Test, BevelOuter and UseprogamTitle are missing because they hold their defaults. The bevel
  // width is text, so it is written in quotes.
  EXPECT_EQ(core::WriteComponent(*form.Timedmsg1),
            "object Timedmsg1: TTimedmsg\n"
            "  Comments = 'A Timed Message Component'\n"
            "  Caption = 'Message'\n"
            "  Comments2 = 'Extended Message'\n"
            "  MSGTitle = 'Velm Timed Message'\n"
            "  DelaySecs = '6'\n"
            "  BevelWidth = '10'\n"
            "  BevelInner = bvLowered\n"
            "  BorderStyle = bsSingle\n"
            "  Font.Charset = DEFAULT_CHARSET\n"
            "  Font.Color = clMaroon\n"
            "  Font.Height = -13\n"
            "  Font.Name = 'MS Sans Serif'\n"
            "  Font.Pitch = fpDefault\n"
            "  Font.Style = [fsBold]\n"
            "  Left = 80\n"
            "  Top = 32\n"
            "end\n");

  TTimedmsg fresh(nullptr);
  fresh.SetTest(true);
  fresh.SetBevelOuter(ui::bvNone);
  fresh.SetUseprogamTitle(true);
  // An unnamed component is written with its class alone. Its empty texts are left out, but the
  // font appears in full although nothing in it was changed.
  EXPECT_EQ(core::WriteComponent(fresh),
            "object TTimedmsg\n"
            "  Test = True\n"
            "  BevelOuter = bvNone\n"
            "  Font.Charset = DEFAULT_CHARSET\n"
            "  Font.Color = clWindowText\n"
            "  Font.Height = -11\n"
            "  Font.Name = 'MS Sans Serif'\n"
            "  Font.Pitch = fpDefault\n"
            "  Font.Style = []\n"
            "  UseprogamTitle = True\n"
            "end\n");
}

TEST_F(Timedmsg, AssigningTheFontCopiesIt) {
  TTimedmsg component(nullptr);
  ui::TFont font;
  font.SetName("Arial");
  font.SetHeight(-20);
  component.SetFont(font);
  // Changing the source after the assignment tells a copy from a shared font: the component must
  // still hold "Arial".
  font.SetName("Courier New");
  EXPECT_EQ(component.Font().Name(), "Arial");
  EXPECT_EQ(component.Font().Height(), -20);
  EXPECT_NE(&component.Font(), &font);
}

// A plain TEST, because the fixture would create the application object whose absence is being
// tested. Constructing the component works without it; Execute throws and leaves msgbox null.
TEST(TimedmsgWithoutApplication, ExecuteNeedsTheApplication) {
  TTimedmsg component(nullptr);
  EXPECT_THROW(component.Execute(), ui::EInvalidOperation);
  EXPECT_EQ(timedmsg::msgbox, nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "platform/headless/headlessdisplay.h"
#include "tests/support/borroweddisplay.h"
#include "tests/support/memfile.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

namespace {

using Action = platform::WindowLogEntry::Action;
using std::chrono::seconds;

// The demo program run on the offscreen display, driven through what it shows.
class Demo : public ::testing::Test {
 protected:
  platform::HeadlessDisplay& Display() { return display_; }

  // Runs the program to its end and gives its exit code; errors holds what it wrote.
  int Run() {
    return app::RunProgram(std::make_unique<tests::BorrowedDisplay>(display_), errors.File());
  }

  // Form1 is null once the program has ended, so it is tested before its handle is read.
  bool IsMainForm(platform::WindowId window) const {
    return app::Form1 != nullptr && app::Form1->WindowHandle() == window;
  }
  // The point must lie on the button in the main form's layout; if the button moves, this must
  // move with it. Form1 must exist.
  void PressButton1() { display_.Click(app::Form1->WindowHandle(), {240, 70}); }

  // The message box shown in window, or nullptr.
  static ui::TMessageForm* MessageBoxOf(platform::WindowId window) {
    // Looks through the open forms for one that is both a message box and the owner of this
    // window. The timed dialogs and the main form give nullptr.
    for (ui::TForm* form : ui::Application->Forms()) {
      auto* box = dynamic_cast<ui::TMessageForm*>(form);
      if (box != nullptr && box->WindowHandle() == window) return box;
    }
    return nullptr;
  }

  tests::OutputFile errors;

 private:
  // GoogleTest makes a new fixture for each test, so every test starts with a fresh display and an
  // empty log.
  platform::HeadlessDisplay display_{1024, 768};
};

TEST_F(Demo, OnePressShowsTwoDialogsInTurnThenTheProgramEnds) {
  // Only the main form gets a click. The dialogs are left alone, so whatever closes them is their
  // own delay.
  Display().OnShown([this](platform::WindowId window) {
    if (IsMainForm(window)) PressButton1();
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(errors.Text(), "");
  EXPECT_EQ(app::Form1, nullptr);

  const auto& log = Display().Log();
  // Three windows, each shown and hidden once, make six entries. It is an ASSERT because the lines
  // below index into the log.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].action, Action::Shown);
  EXPECT_EQ(log[0].title, "Form1");
  EXPECT_EQ(log[1].action, Action::Shown);
  EXPECT_EQ(log[1].title, "Message");
  EXPECT_EQ(log[2].action, Action::Hidden);
  EXPECT_EQ(log[2].window, log[1].window);
  // The delay is the component's six seconds, compared exactly and without tolerance.
  EXPECT_EQ(log[2].time - log[1].time, seconds(6));
  EXPECT_EQ(log[3].action, Action::Shown);
  EXPECT_EQ(log[3].title, "");
  // The second dialog appears at the very moment the first one goes: they run one after the other,
  // never side by side.
  EXPECT_EQ(log[3].time, log[2].time);
  EXPECT_EQ(log[4].action, Action::Hidden);
  EXPECT_EQ(log[4].window, log[3].window);
  EXPECT_EQ(log[4].time - log[3].time, seconds(6));
  // The main form stays up until the program ends and destroys it.
  EXPECT_EQ(log[5].action, Action::Hidden);
  EXPECT_EQ(log[5].window, log[0].window);
  EXPECT_EQ(log[5].time, log[4].time);
  EXPECT_FALSE(Display().Exists(log[0].window));
}

TEST_F(Demo, ClosingTheMainFormBeforeAPressEndsTheProgramWithNoDialog) {
  Display().OnShown([this](platform::WindowId window) {
    // The close request comes as soon as the form is shown, before any click, so the log holds
    // just its two entries.
    if (IsMainForm(window)) Display().RequestClose(window);
  });
  EXPECT_EQ(Run(), 0);
  const auto& log = Display().Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].title, "Form1");
  EXPECT_EQ(log[1].action, Action::Hidden);
  EXPECT_EQ(log[1].window, log[0].window);
}

TEST_F(Demo, ANonIntegerDelayShowsTheErrorAndTheMainFormStaysForAnotherPress) {
  std::vector<std::string> messages;
  int presses = 0;
  // The sequence is: the form appears, the first press fails, Return closes the box, its hiding
  // triggers the second press, that box is closed too, and its hiding finds presses at 2 and
  // closes the form.
  Display().OnShown([&](platform::WindowId window) {
    if (IsMainForm(window)) {
      app::Form1->Timedmsg1->SetDelaySecs("six");
      // Counted before the click, so the count is already right for any callback that the click
      // sets off.
      ++presses;
      PressButton1();
    } else if (ui::TMessageForm* box = MessageBoxOf(window)) {
      messages.push_back(box->Message()->Caption());
      Display().PressKey(window, platform::kKeyReturn);
    }
  });
  Display().OnHidden([&](platform::WindowId window) {
    // The main form's own hiding must not lead to another press or close request, and Form1 may
    // already be null while the program is ending.
    if (app::Form1 == nullptr || IsMainForm(window)) return;
    if (presses < 2) {
      ++presses;
      PressButton1();
    } else {
      Display().RequestClose(app::Form1->WindowHandle());
    }
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(messages, (std::vector<std::string>{"'six' is not a valid integer value",
                                                "'six' is not a valid integer value"}));
  // The timed dialog has the title "Message"; none in the log means the bad number was found
  // before that dialog was shown.
  for (const auto& entry : Display().Log())
    EXPECT_NE(entry.title, "Message");
}

TEST_F(Demo, ALostDisplayEndsTheProgramWithOneLine) {
  // Nobody presses the button: the offscreen display gives up waiting, as a display
  // that went away does.
  EXPECT_EQ(Run(), 1);
  std::string text = errors.Text();
  EXPECT_TRUE(text.starts_with("timedmsg-demo: ")) << text;
  EXPECT_NE(text.find("Waiting for input that can never come"), std::string::npos) << text;
  // The first newline is also the last character, so the output is exactly one finished line.
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
  EXPECT_EQ(app::Form1, nullptr);
}

}  // namespace

/*
 * Checks the box that ShowMessage puts up: its layout, the keys that close it and its need for an
 * application. ShowMessage returns only after the box has closed, so Show registers an OnShown
 * callback first. That callback copies the box's state into the fixture and presses the closing
 * key, and the tests then examine the copies.
 */
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ui_fixture.h"

namespace {

using uitest::UiTest;

class Dialogs : public UiTest {
 protected:
  // Shows text with ShowMessage, looks at the box once it is up, then presses key.
  void Show(const std::string& text, std::uint16_t key, const std::string& keyText = {}) {
    Display().OnShown([&, key, keyText](platform::WindowId window) {
      for (ui::TForm* form : App().Forms()) {
        if (auto* b = dynamic_cast<ui::TMessageForm*>(form); b && b->WindowHandle() == window) {
          box = b;
          hints = Display().Hints(window);
          bounds = Display().Bounds(window);
          label = b->Message()->BoundsRect();
          button = b->OkButton()->BoundsRect();
          client = b->ClientRect();
          showsAccelChar = b->Message()->ShowAccelChar();
          frame = b->BoundsRect();
        }
      }
      // Pressed even if no form matched the window, since ShowMessage would otherwise keep waiting
      // for the box to close.
      Display().PressKey(window, key, keyText);
    });
    ui::ShowMessage(text);
  }

  // Good only for a null check after Show, as the box has closed by then.
  ui::TMessageForm* box = nullptr;
  platform::WindowHints hints;
  platform::Rect bounds;
  ui::TRect label;
  ui::TRect button;
  ui::TRect client;
  // Starts as true, so the false a test expects must have come from a box.
  bool showsAccelChar = true;
  ui::TRect frame;
};

TEST_F(Dialogs, AMessageBoxIsSizedToItsTextWithTheButtonCentredUnderIt) {
  Show("Short\rA second, longer line", platform::kKeyReturn);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(hints.title, App().Title());
  EXPECT_TRUE(hints.centered);
  EXPECT_TRUE(hints.dialog);
  EXPECT_EQ(label.Left, 8);
  EXPECT_EQ(label.Top, 8);
  EXPECT_EQ(label.Height(), 26);  // two lines of 13 pixels: the carriage return broke it
  EXPECT_EQ(client.Width(), label.Width() + 16);
  EXPECT_EQ(button.Width(), 75);
  EXPECT_EQ(button.Height(), 25);
  EXPECT_EQ(button.Left, (client.Width() - 75) / 2);
  EXPECT_EQ(button.Top, label.Bottom + 12);
  EXPECT_EQ(client.Height(), button.Bottom + 8);
  EXPECT_EQ(bounds.width, client.Width());
  // Centred on the 1024 x 768 screen, frame included.
  EXPECT_EQ(frame.Width(), client.Width() + 6);
  EXPECT_EQ(frame.Left, (1024 - frame.Width()) / 2);
  EXPECT_EQ(frame.Top, (768 - frame.Height()) / 2);
}

TEST_F(Dialogs, AShortMessageStillFitsItsButton) {
  Show("Hi", platform::kKeyReturn);
  // The text is narrower than the button, so the button's 75 plus 8 on each side set the width.
  EXPECT_EQ(client.Width(), 75 + 16);
}

TEST_F(Dialogs, EnterSpaceAndEscapeEachCloseTheBox) {
  struct Case {
    std::uint16_t key;
    const char* text;
  };
  for (Case c : {Case{platform::kKeyReturn, ""}, Case{platform::kKeySpace, " "},
                 Case{platform::kKeyEscape, ""}}) {
    SCOPED_TRACE(c.key);
    // The virtual clock must stand still from here until the box has closed.
    platform::Time start = Display().Now();
    Show("Press a key", c.key, c.text);  // returns only once the box has closed
    EXPECT_EQ(Display().Now(), start);
    EXPECT_TRUE(App().Forms().empty());
  }
}

TEST_F(Dialogs, AmpersandsAreShownAsTheyAre) {
  Show("Salt & pepper", platform::kKeyReturn);
  EXPECT_FALSE(showsAccelChar);
}

TEST(DialogsWithoutApplication, ShowMessageNeedsTheApplication) {
  // A plain TEST without the fixture, so no application exists here.
  EXPECT_THROW(ui::ShowMessage("nobody sees this"), ui::EInvalidOperation);
}

}  // namespace

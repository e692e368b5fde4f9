// The demo and the effect label on an offscreen display at scale 1.5: input comes in the
// display's pixels and reaches the controls in logical ones, with the same bounds as at 1.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "labels/LblEffct.h"
#include "platform/headless/headlessdisplay.h"
#include "ui/forms.h"

namespace {

constexpr double kScale = 1.5;

class HighDensity : public ::testing::Test {
 protected:
  HighDensity() {
    auto display = std::make_unique<platform::HeadlessDisplay>(1536, 1152, kScale);
    display_ = display.get();
    app_ = std::make_unique<ui::TApplication>(std::move(display));
  }

  platform::HeadlessDisplay& Display() { return *display_; }
  ui::TApplication& App() { return *app_; }

 private:
  platform::HeadlessDisplay* display_ = nullptr;
  std::unique_ptr<ui::TApplication> app_;
};

TEST_F(HighDensity, AClickAtTheDevicePointOfButton1sCentrePressesIt) {
  App().CreateForm(app::Form1);
  app::Form1->Show();
  App().ProcessMessages();
  const platform::WindowId main = app::Form1->WindowHandle();
  // 427 x 273 logical pixels, half ones rounded up.
  EXPECT_EQ(Display().Bounds(main).width, 641);
  EXPECT_EQ(Display().Bounds(main).height, 410);
  std::vector<platform::Rect> dialogs;
  Display().OnShown([&](platform::WindowId window) {
    if (window != main) dialogs.push_back(Display().Bounds(window));
  });
  // Button1 is 75 x 23 at (232, 64): its centre (269, 75) is at (404, 113) on the display.
  Display().Click(main, {404, 113});
  App().ProcessMessages();
  // Both dialogs, 269 x 103 at the scale, centred on the screen in its pixels.
  ASSERT_EQ(dialogs.size(), 2u);
  for (const platform::Rect& dialog : dialogs)
    EXPECT_EQ(dialog, (platform::Rect{566, 498, 404, 155}));
}

// A 100 x 20 effect label in button mode at (10, 10) on a shown form.
class ButtonModeAtScale : public HighDensity {
 protected:
  ButtonModeAtScale() {
    form = new ui::TForm(&App());
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->Show();
    label = new labels::TLabelEffect(form);
    label->SetParent(form);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 100, 20);
    label->SetAsButton(true);
    App().ProcessMessages();
  }

  enum class Input { Down, Move, Up };
  labels::TEffectStyle StyleAfter(Input input, platform::Point device) {
    const platform::WindowId window = form->WindowHandle();
    if (input == Input::Down) Display().MouseDown(window, device);
    if (input == Input::Move) Display().MouseMove(window, device);
    if (input == Input::Up) Display().MouseUp(window, device);
    App().ProcessMessages();
    return label->EffectStyle();
  }

  ui::TForm* form;
  labels::TLabelEffect* label;
};

// The label's logical bounds, 10 to 110 across (its right column counting) and 10 to 30
// down, begin at device pixel 15 and end after 166 and 46.
TEST_F(ButtonModeAtScale, SinksUnderThePointerAtItsLogicalBounds) {
  using enum labels::TEffectStyle;
  auto move = [&](platform::Point device) { return StyleAfter(Input::Move, device); };
  EXPECT_EQ(StyleAfter(Input::Down, {15, 15}), esSunken);
  EXPECT_EQ(move({14, 20}), esRaised);
  EXPECT_EQ(move({166, 46}), esSunken);
  EXPECT_EQ(move({167, 20}), esRaised);
  EXPECT_EQ(move({100, 47}), esRaised);
  EXPECT_EQ(move({100, 14}), esRaised);
  EXPECT_EQ(move({100, 30}), esSunken);
  EXPECT_EQ(StyleAfter(Input::Up, {100, 30}), esRaised);
}

}  // namespace

#pragma once
// A test fixture with the application object on the offscreen display, and a shown form to
// put controls on.

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headlessdisplay.h"
#include "ui/forms.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  // scale: the display's pixels to a logical one.
  explicit UiTest(double scale = 1.0) {
    auto display = std::make_unique<platform::HeadlessDisplay>(1024, 768, scale);
    display_ = display.get();
    app_ = std::make_unique<ui::TApplication>(std::move(display));
  }

  platform::HeadlessDisplay& Display() { return *display_; }
  ui::TApplication& App() { return *app_; }

  // A shown form of the given client size and colour, owned by the application.
  ui::TForm* ShownForm(int width = 200, int height = 100, ui::TColor color = ui::clBtnFace) {
    auto* form = new ui::TForm(app_.get());
    form->SetClientWidth(width);
    form->SetClientHeight(height);
    form->SetColor(color);
    form->Show();
    return form;
  }

 private:
  platform::HeadlessDisplay* display_ = nullptr;
  std::unique_ptr<ui::TApplication> app_;
};

}  // namespace uitest

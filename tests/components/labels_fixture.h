#pragma once
// The application object on the offscreen display, with a shown form to put labels on.

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headlessdisplay.h"
#include "ui/forms.h"

namespace labelstest {

class LabelTest : public ::testing::Test {
 protected:
  LabelTest() {
    auto display = std::make_unique<platform::HeadlessDisplay>(1024, 768);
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

}  // namespace labelstest

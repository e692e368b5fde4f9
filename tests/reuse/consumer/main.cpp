// A program's own test on the offscreen display, linked against the installed libraries.
// Its code names none of the component classes: the definition below finds them all the
// same, however the program was linked. Exits with 0 when every component came out of
// the definition with its class and the form painted.

#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <utility>

#include "core/streaming.h"
#include "platform/headless/headlessdisplay.h"
#include "ui/forms.h"

namespace {

constexpr const char* kDefinition = R"(object Probe: TForm
  ClientWidth = 200
  ClientHeight = 80
  object Title: TLabelEffect
    Caption = 'Title'
  end
  object Frame: TLabel3DBorder
    Top = 40
    BorderStyle = bsFrame
  end
  object Note: TTimedmsg
    DelaySecs = '1'
  end
end
)";

}  // namespace

int main() {
  try {
    auto display = std::make_unique<platform::HeadlessDisplay>(640, 480);
    const platform::HeadlessDisplay& screen = *display;
    ui::TApplication application(std::move(display));
    auto& form = static_cast<ui::TForm&>(
        *core::ReadNewComponent(kDefinition, "probe.dfm", &application).release());
    form.Show();
    application.ProcessMessages();

    int wrong = 0;
    const std::pair<const char*, std::string_view> expected[] = {
        {"Title", "TLabelEffect"}, {"Frame", "TLabel3DBorder"}, {"Note", "TTimedmsg"}};
    for (const auto& [name, className] : expected) {
      core::TComponent* found = form.FindComponent(name);
      if (found == nullptr || found->ClassName() != className) {
        std::cerr << "consumer: " << name << " is not a " << className << '\n';
        ++wrong;
      }
    }
    if (screen.Image(form.WindowHandle()).pixels == nullptr) {
      std::cerr << "consumer: the form was not painted\n";
      ++wrong;
    }
    return wrong == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "consumer: " << error.what() << '\n';
    return 1;
  }
}

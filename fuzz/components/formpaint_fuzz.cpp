// Any text, read as formview reads a definition, with every class of the class library
// and the components registered: either it is refused with the library's own error and
// nothing is left behind, or the form is written and read again to the same text, shown,
// painted on a small offscreen screen and clicked in its middle. Errors of the form's own
// handlers are the form's business; anything else that escapes, a sanitizer report or a
// hang is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/streaming.h"
#include "core/sysutils.h"
#include "platform/headless/headlessdisplay.h"
#include "tools/formview/formloader.h"
#include "ui/forms.h"

namespace {

// Small surfaces: painting costs what is visible, and the fuzzer wants many runs.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto owned = std::make_unique<platform::HeadlessDisplay>(kScreenWidth, kScreenHeight);
  platform::HeadlessDisplay& display = *owned;
  ui::TApplication app(std::move(owned));
  app.SetOnException([](core::TObject*, const std::exception&) {});
  const int before = app.ComponentCount();

  ui::TForm* form = nullptr;
  try {
    form = &formview::CreateFormFromText(text, "Fuzz.dfm", &app);
  } catch (const core::Exception&) {
    if (app.ComponentCount() != before) std::abort();
    return 0;
  }

  // Written, and read again in its place: the same text once more.
  const std::string written = core::WriteComponent(*form);
  delete form;
  form = &formview::CreateFormFromText(written, "Written.dfm", &app);
  if (core::WriteComponent(*form) != written) std::abort();

  form->SetBounds(form->Left(), form->Top(), std::min(form->Width(), kScreenWidth),
                  std::min(form->Height(), kScreenHeight));
  form->Show();
  app.ProcessMessages();
  if (form->Showing()) {
    const platform::Point middle{form->ClientWidth() / 2, form->ClientHeight() / 2};
    display.MouseMove(form->WindowHandle(), middle);
    display.Click(form->WindowHandle(), middle);
    app.ProcessMessages();
  }
  return 0;
}

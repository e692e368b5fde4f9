// own-form's own test, on the offscreen display: no X server, and the message's two
// seconds pass on the display's virtual clock, so the test takes none. Exits with 0 when
// a click on ShowButton showed the timed message and it closed itself two seconds later.

#include <chrono>
#include <iostream>
#include <memory>
#include <vector>

#include "MainForm.h"
#include "platform/headless/headlessdisplay.h"
#include "ui/forms.h"

int main() {
  auto display = std::make_unique<platform::HeadlessDisplay>(1024, 768);
  platform::HeadlessDisplay& screen = *display;
  ui::TApplication application(std::move(display));
  TMainForm* form = nullptr;
  application.CreateForm(form);
  form->Show();
  application.ProcessMessages();  // lays the form out and paints it

  const ui::TControl& button = *form->ShowButton;
  screen.Click(form->WindowHandle(),
               {button.Left() + button.Width() / 2, button.Top() + button.Height() / 2});
  application.ProcessMessages();  // the click runs Note->Execute() until the dialog closes

  std::vector<platform::WindowLogEntry> dialog;
  for (const platform::WindowLogEntry& entry : screen.Log()) {
    if (entry.window != form->WindowHandle()) dialog.push_back(entry);
  }
  using Action = platform::WindowLogEntry::Action;
  if (dialog.size() != 2 || dialog[0].action != Action::Shown || dialog[0].title != "Own form" ||
      dialog[1].action != Action::Hidden ||
      dialog[1].time - dialog[0].time != std::chrono::seconds(2)) {
    std::cerr << "own-form-test: the click did not show the timed message for two seconds\n";
    return 1;
  }
  return 0;
}

// Shows TMainForm, read from its embedded definition, until it is closed.

#include <exception>
#include <iostream>

#include "MainForm.h"
#include "platform/x11/x11display.h"
#include "ui/forms.h"

int main() {
  try {
    ui::TApplication application(platform::OpenX11Display());
    TMainForm* form = nullptr;
    application.CreateForm(form);
    application.Run();
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "own-form: " << error.what() << '\n';
    return 1;
  }
}

#include "app/Program.h"

#include <exception>
#include <string>

#include "app/Unit1.h"
#include "ui/forms.h"

namespace app {

int RunProgram(std::unique_ptr<platform::Display> display, std::FILE* errors) {
  try {
    ui::TApplication application(std::move(display));
    ui::Application->Initialize();
    ui::Application->CreateForm(Form1);
    ui::Application->Run();
    return 0;
  } catch (const std::exception& error) {
    // A display that cannot be opened or went away ends the program here, with its own
    // one-line explanation.
    std::fputs(("timedmsg-demo: " + std::string(error.what()) + "\n").c_str(), errors);
  }
  return 1;
}

}  // namespace app

// The demo of the timed message component, on the X display named by DISPLAY.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/Program.h"
#include "graphics/font.h"
#include "platform/x11/x11display.h"
#include "timedmsg/programsettings.h"

int main() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::fputs(
        "timedmsg-demo: DISPLAY is not set; set it to the X display to show the "
        "program on (DISPLAY=:0)\n",
        stderr);
    return 1;
  }
  try {
    ui::KeepFacesIn(timedmsg::kFacesFolder);
    return app::RunProgram(platform::OpenX11Display("", timedmsg::DisplayOptions()), stderr);
  } catch (const std::exception& error) {
    // The display could not be opened; RunProgram reports everything after that.
    std::fputs(("timedmsg-demo: " + std::string(error.what()) + "\n").c_str(), stderr);
  }
  return 1;
}

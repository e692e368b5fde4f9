// The demo of the timed message component, on the X display named by DISPLAY.

#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/Program.h"
#include "platform/x11/x11display.h"

int main() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::cerr << "timedmsg-demo: DISPLAY is not set; set it to the X display to show the "
                 "program on (DISPLAY=:0)\n";
    return 1;
  }
  try {
    return app::RunProgram(platform::OpenX11Display(), std::cerr);
  } catch (const std::exception& error) {
    // The display could not be opened; RunProgram reports everything after that.
    std::cerr << "timedmsg-demo: " << error.what() << '\n';
  }
  return 1;
}

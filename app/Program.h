#pragma once
// The demo program's start and end on a given display: the application object, the
// main form and the message loop.

#include <memory>
#include <ostream>

#include "platform/display.h"

namespace app {

// Runs the program until its main form closes and gives its exit code: 0, or 1 after
// writing one line to errors when the display is lost or the program cannot start.
int RunProgram(std::unique_ptr<platform::Display> display, std::ostream& errors);

}  // namespace app

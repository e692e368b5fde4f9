#pragma once
// The demo program's start and end on a given display: the application object, the
// main form and the message loop.

#include <cstdio>
#include <memory>

#include "platform/display.h"

namespace app {

// Runs the program until its main form closes and gives its exit code: 0, or 1 after
// writing one line to errors when the display is lost or the program cannot start.
// A C stream: naming std::cerr would build the standard streams and their locale at
// start-up, some 400 KB resident.
int RunProgram(std::unique_ptr<platform::Display> display, std::FILE* errors);

}  // namespace app

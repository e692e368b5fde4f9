// timedmsg: a timed message for shell scripts, on the X display that DISPLAY names
// (timedmsg --help).

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "graphics/font.h"
#include "platform/x11/x11display.h"
#include "timedmsg/programsettings.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ui::KeepFacesIn(timedmsg::kFacesFolder);
  return cli::RunCommand(
      args, [] { return platform::OpenX11Display("", timedmsg::DisplayOptions()); }, stdin, stdout,
      stderr);
}

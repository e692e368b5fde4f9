// timedmsg: a timed message for shell scripts, on the X display that DISPLAY names
// (timedmsg --help).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command.h"
#include "graphics/font.h"
#include "platform/x11/x11display.h"
#include "timedmsg/programsettings.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  ui::KeepFacesIn(timedmsg::kFacesFolder);
  const int status = cli::RunCommand(
      args, [] { return platform::OpenX11Display("", timedmsg::DisplayOptions()); }, stdin, stdout,
      stderr);
#if !defined(__SANITIZE_ADDRESS__)
  // What the command made went with its display. The libraries' finalisers would only free
  // memory the process gives back anyway, and run code nothing else did: 460 KB of pages
  // mapped at exit after an Arabic message, the most the process ever held. The sanitizers'
  // builds exit in full, for their check of leaks.
  std::fflush(nullptr);
  std::_Exit(status);
#else
  return status;
#endif
}

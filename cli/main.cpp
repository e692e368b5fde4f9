// timedmsg: a timed message for shell scripts, on the X display that DISPLAY names
// (timedmsg --help).

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "platform/x11/x11display.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return cli::RunCommand(
      args, [] { return platform::OpenX11Display(); }, stdin, stdout, stderr);
}

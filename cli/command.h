#pragma once
// The timedmsg command from its arguments to its exit status, on the display it is
// given: the demo's start-up for a single timed message.

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/display.h"

namespace cli {

enum ExitStatus : int {
  kClosed = 0,     // the message closed after its delay (or --help, --version, ...)
  kNoDisplay = 1,  // the display cannot be opened or was lost, or output failed
  kBadUsage = 2,   // a usage error, a bad definition, a number that is not an integer
};

// Opens the display once there is something to show.
using DisplayOpener = std::function<std::unique_ptr<platform::Display>()>;

// Runs the command. Prints nothing on success but what --help, --version and
// --print-definition ask for; each error is one line on errors, "timedmsg: ...".
// C streams, not iostreams: a program that names std::cin, std::cout or std::cerr builds
// them and the classic locale with every facet at start-up, some 400 KB resident.
int RunCommand(std::span<const std::string> args, const DisplayOpener& openDisplay, std::FILE* in,
               std::FILE* out, std::FILE* errors);

}  // namespace cli

#pragma once
// formview's command line: (--class NAME | FILE.dfm) [--dialog NAME] [--scale N] -o OUT.png,
// or --help.

#include <span>
#include <string>

#include "core/sysutils.h"

namespace formview {

struct Options {
  bool help = false;
  std::string className;  // an embedded definition, by its form's class name
  std::string file;       // a definition in a file
  std::string dialog;     // a timed message of the form whose dialog is drawn instead
  std::string output;     // the PNG to write
  double scale = 1.0;     // display pixels per pixel of the definition, 1 to 4
};

// A command line formview cannot act on.
class EUsage : public core::Exception {
 public:
  using Exception::Exception;
};

// The arguments after the program's name. Raises EUsage for anything incomplete or
// contradictory; --help wins over everything else.
Options ParseOptions(std::span<const std::string> args);

// What --help prints.
extern const char* const kUsage;

}  // namespace formview

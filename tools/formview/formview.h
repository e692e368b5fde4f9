#pragma once
// formview: renders a form definition to PNG on the offscreen display.

#include <ostream>
#include <span>
#include <string>

namespace formview {

// Runs formview with the arguments after the program's name and gives its exit code: 0
// once the image is written (or the usage shown), 1 after one line on errors.
int RunFormView(std::span<const std::string> args, std::ostream& out, std::ostream& errors);

}  // namespace formview

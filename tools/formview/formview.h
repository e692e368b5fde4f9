#pragma once
// formview: renders a form definition to PNG on the offscreen display.

#include <ostream>
#include <span>
#include <string>

namespace formview {

// Runs formview with the arguments after the program's name and gives its exit code: 0
// once the image is written (or the usage shown); after one line on errors, 2 for a usage
// error or a definition it cannot read or draw, 1 when the image is not written.
int RunFormView(std::span<const std::string> args, std::ostream& out, std::ostream& errors);

}  // namespace formview

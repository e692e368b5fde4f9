#pragma once
// The timed message a command line describes: a TTimedmsg with the command's own
// defaults, changed by each definition and option in the order given, with the text
// from the remaining arguments or from standard input.

#include <cstddef>
#include <cstdio>
#include <memory>

#include "cli/options.h"
#include "timedmsg/Timedmsg.h"

namespace cli {

// The most text standard input may give.
constexpr std::size_t kMaxInputBytes = 64 * 1024;

// A component as a designer holds it, without its sample texts: caption "Message",
// delay 6, bevel width 1, every other text empty, its own font and bevels.
std::unique_ptr<timedmsg::TTimedmsg> DefaultMessage();

// The component the options describe, read from input when the text is "-", shown
// without taking the focus unless --focus or --parent asks for it and grown to fit its
// texts unless --fixed-size. Raises EUsage for a
// value the command refuses (a bevel that is no bevel, a font it cannot read, a delay
// that is not 1 to 60 seconds, a bevel width that is no whole number, text that is not
// UTF-8, too much input), naming its option, and core::EReadError for a definition file
// it cannot read or whose values it refuses, "<file>:<line>:<column>: <what>". A delay or
// bevel width refused here would have the component show a message box or fail after
// opening the display.
std::unique_ptr<timedmsg::TTimedmsg> BuildMessage(const Options& options, std::FILE* input);

}  // namespace cli

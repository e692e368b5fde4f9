#pragma once
// The timedmsg command's command line: GNU-style options (long ones, short ones where
// a letter is natural, values as --delay=3 or --delay 3), kept in the order given, and
// the remaining arguments, the message's text.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/sysutils.h"
#include "platform/display.h"

namespace cli {

// A command line the command cannot act on: exit status 2.
class EUsage : public core::Exception {
 public:
  using Exception::Exception;
};

// What an option does; synonyms (--title and --caption) share one.
enum class OptionId {
  Caption,
  Heading,
  Text,
  Extra,
  Delay,
  BevelWidth,
  BevelInner,
  BevelOuter,
  Border,
  Font,
  ProgramHeading,
  Definition,
  PrintDefinition,
  Parent,
  Focus,
  Countdown,
  FixedSize,
  Help,
  Version,
};

struct OptionInfo {
  OptionId id;
  const char* name;       // the long name, without "--"
  char letter;            // the short name, 0 for none
  const char* valueName;  // what the value is, nullptr for an option without one
  const char* help;       // one line for --help, ending with an example
};

// Every option, in the order --help lists them.
std::span<const OptionInfo> AllOptions();

// An option that describes the message, with its value as given.
struct Setting {
  OptionId id;
  std::string value;
  std::string name;  // the long name given, "--timeout", for messages
};

struct Options {
  bool help = false;
  bool version = false;
  bool printDefinition = false;
  bool focus = false;
  bool countdown = false;
  bool fixedSize = false;
  std::optional<platform::WindowId> parent;
  // Definitions and the options that change the message, in command-line order.
  std::vector<Setting> settings;
  // The arguments left after the options: the comment, joined by spaces.
  std::vector<std::string> text;
  // "-" was the only argument left: the comment comes from standard input.
  bool textFromInput() const { return text.size() == 1 && text[0] == "-"; }
};

// The arguments after the program's name. Raises EUsage naming what is wrong.
Options ParseOptions(std::span<const std::string> args);

// What --help prints.
std::string HelpText();

}  // namespace cli

/*
 * Turns the words of a command line into an Options value and builds the help text, both from the
 * single table kOptions. ParseOptions converts the table into the short-option string and the
 * long-option array that getopt_long wants, then maps each code it returns back to a row. Flags
 * and the parent window go straight into Options, while options that shape the message queue up as
 * settings in the order given, to be applied later. What cannot be parsed is thrown as EUsage,
 * worded from the same rows.
 */
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>

#include "core/sysutils.h"

namespace cli {

namespace {

using enum OptionId;

// A row's position matters twice: the help lists rows in this order, and CodeOf numbers a row
// without a letter by its index. Letters must differ, since FindByCode stops at the first match. A
// row whose id has no case of its own in ParseOptions ends up among the settings.
constexpr OptionInfo kOptions[] = {
    {Caption, "title", 't', "TEXT", "the window's title (default Message): -t Backup"},
    {Caption, "caption", 'c', "TEXT", "the same as --title: -c Backup"},
    {Heading, "heading", 0, "TEXT", "heading line above the text: --heading 'All done'"},
    {Text, "text", 0, "TEXT", "the text, as TEXT... (no markup): --text Saved"},
    {Extra, "extra", 'e', "TEXT", "bottom line below the text: -e 'See the log'"},
    {Delay, "delay", 'd', "SECONDS", "seconds it stays, 1 to 60 (default 6): -d 3"},
    {Delay, "timeout", 0, "SECONDS", "the same as --delay: --timeout 3"},
    {BevelWidth, "bevel-width", 0, "PIXELS",
     "the panel's bevel width (default 1): --bevel-width 4"},
    {BevelInner, "bevel-inner", 0, "BEVEL",
     "inner bevel (default bvNone): --bevel-inner bvLowered"},
    {BevelOuter, "bevel-outer", 0, "BEVEL", "outer bevel (default bvRaised): --bevel-outer bvNone"},
    {Border, "border", 0, "STYLE", "panel border (default bsNone): --border bsSingle"},
    {Font, "font", 'f', "FONT", "the heading's font: -f Arial,-13,bold,clMaroon"},
    {ProgramHeading, "program-heading", 0, nullptr,
     "the heading is the program's title: --program-heading"},
    {ProgramHeading, "program-title", 0, nullptr, "the same as --program-heading: --program-title"},
    {Definition, "definition", 0, "FILE", "every value from FILE: --definition note.dfm"},
    {PrintDefinition, "print-definition", 0, nullptr,
     "print as a definition: --print-definition >note.dfm"},
    {Parent, "parent", 'p', "WINDOW", "modal for a window of another program: -p 0x4600001"},
    {Focus, "focus", 0, nullptr, "take the keyboard focus when shown: --focus"},
    {Countdown, "countdown", 0, nullptr, "seconds left in the title, Backup (5): --countdown"},
    {FixedSize, "fixed-size", 0, nullptr, "stay 269 x 103, not grow to the text: --fixed-size"},
    {Help, "help", 'h', nullptr, "show this help and exit"},
    {Version, "version", 'V', nullptr, "show the version and exit"},
};

// getopt_long's code for an option: its letter, or a number past every character.
int CodeOf(const OptionInfo& option) {
  // The address gives the index, so the argument must be an element of kOptions itself, not a
  // copy. --heading sits at index 2 without a letter: its code is 256 + 2 = 258, which no letter
  // can equal.
  return option.letter != 0 ? option.letter
                            : 256 + static_cast<int>(&option - std::begin(kOptions));
}

// Null when no row has the code, as with the 0 getopt_long leaves in optopt for an unknown long
// option.
const OptionInfo* FindByCode(int code) {
  for (const OptionInfo& option : kOptions) {
    if (CodeOf(option) == code) return &option;
  }
  return nullptr;
}

std::string NameOf(const OptionInfo& option) {
  return std::string("--") + option.name;
}

// The option an argument names, "--name" of "--name=value", for messages.
std::string OptionWord(const std::string& arg) {
  // Without '=' find gives npos and substr returns the whole argument; "--delay=3" gives
  // "--delay".
  return arg.substr(0, arg.find('='));
}

// Unknown, or a prefix of more than one long option.
std::string UnknownOption(const std::string& arg) {
  // getopt_long reports both cases as '?' with optopt 0, so the prefix match is repeated here to
  // tell them apart: "--he" fits --heading and --help and is ambiguous, "--zzz" fits nothing and
  // is unknown.
  if (arg.starts_with("--")) {
    const std::string word = OptionWord(arg);
    std::string matches;
    for (const OptionInfo& option : kOptions) {
      if (NameOf(option).starts_with(word))
        matches += (matches.empty() ? "" : ", ") + NameOf(option);
    }
    // No option name contains a comma, so one appears only after two names were joined.
    if (matches.find(',') != std::string::npos)
      return "option '" + core::Excerpt(word) + "' is ambiguous: it may be " + matches;
    return "unknown option '" + core::Excerpt(word) + "'";
  }
  return "unknown option '" + core::Excerpt(arg) + "'";
}

// A window id as xdotool and xwininfo print one: decimal, or hexadecimal after 0x.
platform::WindowId ParseWindowId(const std::string& text) {
  // A bare "0x" is too short to count as hexadecimal; it is read as decimal and refused at the
  // 'x'.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  const int base = hex ? 16 : 10;
  std::uint64_t value = 0;
  // Ten digits are enough for 4294967295, the largest id, and keep even a hexadecimal value below
  // 2^40, so the 64-bit sum cannot overflow before the range check.
  bool ok = !digits.empty() && digits.size() <= 10;
  for (char c : digits) {
    if (!ok) break;
    // The <cctype> functions are undefined for a negative char, which a byte of non-ASCII text may
    // be.
    const auto u = static_cast<unsigned char>(c);
    ok = hex ? std::isxdigit(u) != 0 : std::isdigit(u) != 0;
    const int digit = std::isdigit(u) ? c - '0' : std::tolower(u) - 'a' + 10;
    // After a bad character the sum is meaningless, but ok is already false and the value goes
    // unused. For "0x4600001" the digits add up to 73400321.
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  if (!ok || value == 0 || value > UINT32_MAX) {
    throw EUsage("--parent: '" + core::Excerpt(text) +
                 "' is not a window id (a number as xdotool and xwininfo print one: 73400321 "
                 "or 0x4600001)");
  }
  return static_cast<platform::WindowId>(value);
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const OptionInfo> AllOptions() {
  return kOptions;
}

// getopt_long keeps its state in globals, so two parses must not run at the same time.
Options ParseOptions(std::span<const std::string> args) {
  std::vector<option> longOptions;
  std::string shortOptions = ":";  // ':' reports a missing value apart from an unknown option
  for (const OptionInfo& o : kOptions) {
    // With a null flag pointer getopt_long returns the code itself, so -d and --delay both come
    // back as 'd' and reach the same row.
    longOptions.push_back(
        {o.name, o.valueName != nullptr ? required_argument : no_argument, nullptr, CodeOf(o)});
    if (o.letter != 0) {
      shortOptions += o.letter;
      if (o.valueName != nullptr) shortOptions += ':';
    }
  }
  // An all-zero entry marks the end of the array for getopt_long.
  longOptions.push_back({});

  // getopt_long skips argv[0], so a program name fills it. The strings are copies because argv
  // needs writable, NUL-terminated text; the vector must not change once argv points into it.
  std::vector<std::string> strings{"timedmsg"};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings)
    argv.push_back(s.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(strings.size());

  Options options;
  // 0 makes glibc's getopt start afresh, whatever an earlier parse left behind.
  optind = 0;
  // Silences getopt's own messages on standard error; the EUsage texts below replace them.
  opterr = 0;
  for (;;) {
    const int code =
        getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
    if (code == -1) break;
    // For a long option optind has already moved past it, so this is the word that was just read.
    // With a separate value, as in "--delay 3", it is the value instead, but arg serves only the
    // error messages, where no such value was taken.
    const std::string arg = argv[static_cast<std::size_t>(optind) - 1];
    if (code == '?') {
      // A known code here means a value given to a flag: "--focus=1" leaves the code of --focus in
      // optopt. An unknown letter leaves that letter, an unknown or ambiguous long option leaves
      // 0.
      const OptionInfo* known = FindByCode(optopt);
      if (known != nullptr && arg.starts_with("--"))
        throw EUsage("option '" + NameOf(*known) + "' takes no value");
      throw EUsage(optopt != 0
                       ? "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'"
                       : UnknownOption(arg));
    }
    if (code == ':') {
      const OptionInfo* known = FindByCode(optopt);
      throw EUsage("option '" +
                   (known != nullptr ? NameOf(*known) : core::Excerpt(OptionWord(arg))) +
                   "' needs a value");
    }
    // Codes other than '?' and ':' come from CodeOf over this same table, so a row is found.
    const OptionInfo& option = *FindByCode(code);
    // optarg is null for an option without a value; such a setting is stored with an empty value.
    const std::string value = optarg != nullptr ? optarg : "";
    switch (option.id) {
      case Help:
        options.help = true;
        break;
      case Version:
        options.version = true;
        break;
      case PrintDefinition:
        options.printDefinition = true;
        break;
      case Focus:
        options.focus = true;
        break;
      case Countdown:
        options.countdown = true;
        break;
      case FixedSize:
        options.fixedSize = true;
        break;
      case Parent:
        options.parent = ParseWindowId(value);
        break;
      default:
        // The name comes from the row, so errors show the full long name even for -t or an
        // abbreviation. Repeated options are all kept, in order.
        options.settings.push_back({option.id, value, NameOf(option)});
        break;
    }
  }
  // glibc's getopt_long moves the plain words behind the options as it goes, so by now the text is
  // everything from optind on, even if options followed it.
  for (int i = optind; i < argc; ++i)
    options.text.push_back(argv[static_cast<std::size_t>(i)]);
  // A lone "-" counts as text too, so --text cannot be combined with standard input either.
  if (!options.text.empty() && std::any_of(options.settings.begin(), options.settings.end(),
                                           [](const Setting& s) { return s.id == Text; })) {
    throw EUsage("the text comes from --text or from the arguments, not both");
  }
  return options;
}

std::string HelpText() {
  std::string text =
      "Usage: timedmsg [OPTION]... TEXT...\n"
      "  or:  timedmsg [OPTION]... -\n"
      "Show TEXT in a timed message: a dialog above other windows, centred on the\n"
      "screen, that closes by itself when its delay runs out, leaving the keyboard\n"
      "focus where it was (unless asked, --focus). The dialog grows to show its texts\n"
      "whole, up to 60 % of the screen's width and 80 % of its height, and ends what\n"
      "is left with an ellipsis (unless --fixed-size). With - as the only TEXT, read\n"
      "the text from standard input (UTF-8, at most 64 KiB, newlines kept).\n"
      "Example: timedmsg --delay 3 'Backup done'\n"
      "\n";
  for (const OptionInfo& o : kOptions) {
    // Six characters either way, so the long names line up with or without a letter.
    std::string left = o.letter != 0 ? std::string("  -") + o.letter + ", " : "      ";
    left += NameOf(o);
    if (o.valueName != nullptr) left += std::string("=") + o.valueName;
    // The help column starts at 27 unless the left part is longer, and two spaces are kept in any
    // case: "  -t, --title=TEXT" has 18 characters and is padded to 27, "
    // --bevel-width=PIXELS" has 26 and becomes 28.
    left.resize(std::max<std::size_t>(left.size() + 2, 27), ' ');
    text += left + o.help + "\n";
  }
  text +=
      "\n"
      "FONT is FAMILY,HEIGHT,STYLE,COLOUR: HEIGHT in pixels when negative, in points\n"
      "when positive; STYLE bold, italic, underline or strikeout, several joined by +,\n"
      "or regular; COLOUR a name such as clNavy or a number such as $0000FF (red); a\n"
      "field left empty keeps the component's own. BEVEL is bvNone, bvLowered or\n"
      "bvRaised; STYLE bsNone or bsSingle. WINDOW is an X window id as xdotool and\n"
      "xwininfo print it. --definition replaces what the options before it said; the\n"
      "options after it change what it says. The text is shown as it is: unlike\n"
      "zenity's, --text takes no markup.\n"
      "\n"
      "Exit status: 0 when the message closed after its delay (zenity gives 5); 1 when\n"
      "the X display cannot be opened or is lost; 2 for a usage error, a definition\n"
      "that cannot be read, a delay that is not 1 to 60 seconds or a bevel width that\n"
      "is not a whole number (then no window shows); 130 and 143 when SIGINT or\n"
      "SIGTERM took the message down.\n";
  return text;
}

}  // namespace cli

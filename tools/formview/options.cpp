/*
 * Turns formview's arguments into an Options value, or raises EUsage at the first problem found.
 * ParseOptions looks for a help request, then walks the arguments once, passing strings to SetOnce
 * and the scale to ParseScale. An empty string in Options stands for "not given", which is why
 * SetOnce refuses empty values. The checks after the walk ensure that a result without help has an
 * output and exactly one source, className or file; RunFormView chooses between them by testing
 * file alone.
 */
#include "tools/formview/options.h"

#include <algorithm>
#include <cstdlib>

#include "core/sysutils.h"

namespace formview {

// The extern declaration in options.h gives this constant external linkage; a const at namespace
// scope would otherwise be local to this file.
const char* const kUsage =
    "Usage: formview (--class NAME | FILE.dfm) [--dialog NAME] [--scale N] -o OUT.png\n"
    "Creates a form from its definition on the offscreen display and saves its painted\n"
    "client area as a PNG image.\n"
    "\n"
    "  --class NAME   the definition embedded in the program for the form class NAME\n"
    "                 (TForm1, Tmsgbox)\n"
    "  FILE.dfm       a definition in a text file\n"
    "  --dialog NAME  the dialog that the form's timed message NAME shows, instead of\n"
    "                 the form (message boxes of its delay checks are answered)\n"
    "  --scale N      draw it as a high-density screen shows it, N display pixels to\n"
    "                 each pixel of the definition (1 to 4, such as 1.5; 1 unless given)\n"
    "  -o OUT.png     the image to write (an existing file is replaced)\n"
    "  -h, --help     show this text\n"
    "\n"
    "A file whose form class the program knows (object Form1: TForm1) is read by that\n"
    "class as its own definition, with its event handlers bound. Any other form class\n"
    "(object Form2: TForm2) is previewed as a plain TForm of that name: its components\n"
    "must be of classes the program knows, and since there is no code to bind them to,\n"
    "handlers are not bound: its events (OnClick = Button1Click) are ignored.\n"
    "\n"
    "Exit status: 0 when the image is written; 2 for a usage error or a definition that\n"
    "cannot be read (FILE:LINE:COLUMN: what is wrong) or drawn; 1 when the image cannot\n"
    "be written. Each error is one line on standard error.\n";

namespace {

// Names match whole, so --scale=2 is not taken as --scale and ends as an unknown option.
bool IsOption(const std::string& arg, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return arg == name; });
}

// Sets an option given once; a second value would silently win otherwise.
void SetOnce(std::string& target, const std::string& value, const std::string& what) {
  if (!target.empty()) {
    throw EUsage(what + " is given twice ('" + core::Excerpt(target) + "', '" +
                 core::Excerpt(value) + "')");
  }
  if (value.empty()) throw EUsage(what + " is empty");
  target = value;
}

// A number from 1 to 4, all of the argument.
double ParseScale(const std::string& value) {
  // The character test keeps out forms that strtod accepts, such as signs, spaces, exponents and
  // hex; end then stays null and the value is refused. "1.2.3" passes that test, but strtod stops
  // at the second dot, so *end is not the terminator.
  char* end = nullptr;
  const double scale = value.empty() || value.find_first_not_of("0123456789.") != std::string::npos
                           ? 0.0
                           : std::strtod(value.c_str(), &end);
  if (end == nullptr || *end != '\0' || !(scale >= 1.0 && scale <= 4.0))
    throw EUsage("--scale '" + core::Excerpt(value) + "' is not a number from 1 to 4");
  return scale;
}

}  // namespace

Options ParseOptions(std::span<const std::string> args) {
  Options options;
  // Help counts in any position, even after -- or as another option's value: -o --help shows the
  // usage.
  if (std::any_of(args.begin(), args.end(), [](const std::string& arg) {
        return IsOption(arg, {"-h", "--help"});
      })) {
    options.help = true;
    return options;
  }
  bool optionsEnded = false;
  bool scaleGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i on to the value, so the loop does not read it again as an argument. The value may
    // look like an option: -o --scale makes --scale the output name.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw EUsage(arg + " needs a value");
      return args[++i];
    };
    // After the first --, arguments are file names even with a leading dash, including a second
    // --.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && IsOption(arg, {"-o", "--output"})) {
      SetOnce(options.output, value(), "the output file");
    } else if (!optionsEnded && arg == "--class") {
      SetOnce(options.className, value(), "the form class");
    } else if (!optionsEnded && arg == "--dialog") {
      SetOnce(options.dialog, value(), "the timed message");
    } else if (!optionsEnded && arg == "--scale") {
      // The default of 1.0 cannot show whether a scale was given, hence the flag.
      if (scaleGiven) throw EUsage("the scale is given twice");
      scaleGiven = true;
      options.scale = ParseScale(value());
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      throw EUsage("unknown option '" + core::Excerpt(arg) + "'");
    } else {
      SetOnce(options.file, arg, "the definition file");
    }
  }
  if (!options.className.empty() && !options.file.empty())
    throw EUsage("give either --class NAME or a definition file, not both");
  if (options.className.empty() && options.file.empty())
    throw EUsage("no form given: name a definition file or --class NAME");
  if (options.output.empty()) throw EUsage("no output file given: add -o OUT.png");
  return options;
}

}  // namespace formview

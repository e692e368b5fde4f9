#include "cli/command.h"

#include <cstdio>
#include <exception>

#include "cli/message.h"
#include "cli/options.h"
#include "core/streaming.h"
#include "ui/forms.h"

namespace cli {

namespace {

// Messages may hold line breaks (a text given to --delay); the command's stay on one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string WindowName(platform::WindowId window) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(window));
  return core::IntToStr(window) + " (" + hex + ")";
}

// What --help, --version and --print-definition write must arrive, or the exit says so.
int Written(std::ostream& out, std::ostream& errors) {
  out.flush();
  if (out) return kClosed;
  errors << "timedmsg: cannot write to standard output\n";
  return kNoDisplay;
}

}  // namespace

int RunCommand(std::span<const std::string> args, const DisplayOpener& openDisplay,
               std::istream& in, std::ostream& out, std::ostream& errors) {
  Options options;
  std::unique_ptr<timedmsg::TTimedmsg> message;
  try {
    options = ParseOptions(args);
    if (options.help) {
      out << HelpText();
      return Written(out, errors);
    }
    if (options.version) {
      out << "timedmsg (TimedMsg) " TIMEDMSG_VERSION "\n";
      return Written(out, errors);
    }
    if (args.empty()) throw EUsage("no message given");
    message = BuildMessage(options, in);
    if (options.printDefinition) {
      out << core::WriteComponent(*message);
      return Written(out, errors);
    }
    // The component would find these faults too, but only after opening the display
    // and perhaps showing a delay message first.
    CheckNumbers(*message);
  } catch (const core::Exception& error) {
    // Usage errors, definitions that cannot be read, numbers that are not integers.
    errors << "timedmsg: " << OneLine(error.what()) << '\n';
    return kBadUsage;
  }

  try {
    ui::TApplication application(openDisplay());
    if (options.parent) {
      try {
        application.SetModalOwner(*options.parent);
      } catch (const ui::EInvalidOperation&) {
        errors << "timedmsg: --parent: there is no window " << WindowName(*options.parent)
               << " on the display\n";
        return kBadUsage;
      }
    }
    message->Execute();
    return kClosed;
  } catch (const std::exception& error) {
    // The display could not be opened or went away, with its own one-line explanation.
    errors << "timedmsg: " << OneLine(error.what()) << '\n';
  }
  return kNoDisplay;
}

}  // namespace cli

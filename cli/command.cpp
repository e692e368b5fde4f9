#include "cli/command.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include "cli/message.h"
#include "cli/options.h"
#include "core/streaming.h"
#include "ui/forms.h"

namespace cli {

namespace {

// Every error in the command line ends with where to read how it goes.
constexpr const char* kTryHelp = "; try 'timedmsg --help'";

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

void Write(std::FILE* file, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file);
}

// One line on errors, in one write.
void Report(std::FILE* errors, const std::string& what) {
  Write(errors, "timedmsg: " + what + "\n");
}

// What --help, --version and --print-definition write must arrive, or the exit says so.
int Written(std::FILE* out, std::string_view text, std::FILE* errors) {
  Write(out, text);
  if (std::fflush(out) == 0 && std::ferror(out) == 0) return kClosed;
  Report(errors, "cannot write to standard output");
  return kNoDisplay;
}

}  // namespace

int RunCommand(std::span<const std::string> args, const DisplayOpener& openDisplay, std::FILE* in,
               std::FILE* out, std::FILE* errors) {
  Options options;
  std::unique_ptr<timedmsg::TTimedmsg> message;
  try {
    options = ParseOptions(args);
    if (options.help) return Written(out, HelpText(), errors);
    if (options.version) return Written(out, "timedmsg (TimedMsg) " TIMEDMSG_VERSION "\n", errors);
    if (args.empty()) throw EUsage("no message given");
    message = BuildMessage(options, in);
    if (options.printDefinition) return Written(out, core::WriteComponent(*message), errors);
  } catch (const EUsage& error) {
    Report(errors, OneLine(error.what()) + kTryHelp);
    return kBadUsage;
  } catch (const core::Exception& error) {
    // A definition that cannot be read, or whose values the command refuses.
    Report(errors, OneLine(error.what()));
    return kBadUsage;
  }

  try {
    ui::TApplication application(openDisplay());
    if (options.parent && *options.parent == application.Display().ScreenRoot()) {
      Report(errors, "--parent: " + WindowName(*options.parent) +
                         " is the display's root window, which is no program's window" + kTryHelp);
      return kBadUsage;
    }
    if (options.parent) {
      try {
        application.SetModalOwner(*options.parent);
      } catch (const ui::EInvalidOperation&) {
        Report(errors, "--parent: there is no window " + WindowName(*options.parent) +
                           " on the display" + kTryHelp);
        return kBadUsage;
      }
    }
    message->Execute();
    return kClosed;
  } catch (const std::exception& error) {
    // The display could not be opened or went away, with its own one-line explanation.
    Report(errors, OneLine(error.what()));
  }
  return kNoDisplay;
}

}  // namespace cli

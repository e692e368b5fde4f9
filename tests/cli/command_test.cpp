/*
 * Runs the command in-process through cli::RunCommand and checks its exit status, the text written
 * to its streams and what reached the display. CommandRun supplies the streams, an offscreen
 * display and a recorder attached to that display before the command takes it over. The status is
 * 0 for success, 1 for a display or output that fails and 2 for bad arguments, and the tests for 2
 * also check that nothing was shown. A last test holds the manual page against the option table.
 */
#include "cli/command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "platform/headless/headlessdisplay.h"
#include "tests/components/timedmsg_fixture.h"
#include "tests/support/memfile.h"

namespace {

using std::chrono::milliseconds;
using ::testing::HasSubstr;
using timedmsgtest::ShownDialog;

constexpr const char* kZeroDelay =
    "message: Cannot Set to 0 as that is Infinate\rie never ending, Resetting to 6 Seconds";

// One run of the command on the offscreen display, with what it shows noted as it
// shows it; each message box is answered with Enter. The display goes with the
// command's application object, the notes stay.
class CommandRun {
 public:
  // Hands the display over when the command asks for it, so a CommandRun is good for one run that
  // opens it; runs that end before that can be repeated. `opened` counts the requests.
  int Invoke(const std::vector<std::string>& args, const std::string& input = {}) {
    const tests::InputFile in(input);
    return cli::RunCommand(
        args,
        [this]() -> std::unique_ptr<platform::Display> {
          ++opened;
          return std::move(display_);
        },
        in.File(), out.File(), errors.File());
  }

  // A window of another program, for --parent.
  platform::WindowId ForeignWindow() { return display_->AddForeignWindow(); }

  tests::OutputFile out;
  tests::OutputFile errors;
  int opened = 0;

 private:
  std::unique_ptr<platform::HeadlessDisplay> display_ =
      std::make_unique<platform::HeadlessDisplay>(1024, 768);

 public:
  // Must stay below display_, since its initialiser dereferences that pointer.
  timedmsgtest::ShownRecorder shown{*display_};
};

class Command : public ::testing::Test, public CommandRun {};

TEST_F(Command, ShowsTheMessageForItsDelayAndEndsWith0Silently) {
  EXPECT_EQ(Invoke({"--delay", "2", "Saved"}), 0);
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(errors.Text(), "");
  ASSERT_EQ(shown.shown, (std::vector<std::string>{"dialog: Message"}));
  const ShownDialog& d = shown.dialogs[0];
  EXPECT_EQ(d.comments, "Saved");
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.extraComments, "");
  // The delay is given in seconds and the interval held in milliseconds.
  EXPECT_EQ(d.interval, 2000u);
  EXPECT_EQ(d.bevelWidth, 1);
  EXPECT_TRUE(d.hints.dialog && d.hints.centered && d.hints.stayOnTop && d.hints.noCaptionButtons);
  EXPECT_EQ(d.hints.modalFor, platform::kNoWindow);
  EXPECT_EQ(shown.ShownFor(d.window), milliseconds(2000));
}

TEST_F(Command, ZeroDelayShowsTheComponentsMessageBoxThenTheDialogForSixSeconds) {
  EXPECT_EQ(Invoke({"-d", "0", "Saved"}), 0);
  EXPECT_EQ(shown.shown, (std::vector<std::string>{kZeroDelay, "dialog: Message"}));
  // The message box appears in `shown` but not in `dialogs`, so the timed dialog is entry 0.
  ASSERT_EQ(shown.dialogs.size(), 1u);
  EXPECT_EQ(shown.ShownFor(shown.dialogs[0].window), milliseconds(6000));
}

// The component would show the zero-delay box before it finds the bevel width is no
// integer; the command finds it first, so nothing at all shows.
TEST_F(Command, NumbersThatAreNoIntegersEndWith2AndTheComponentsMessageBeforeAnythingShows) {
  // The second case pairs a zero delay, which alone would show a box, with an empty width; the
  // error has to win.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--delay", "x", "Saved"}, "timedmsg: 'x' is not a valid integer value\n"},
      {{"--delay", "0", "--bevel-width", "", "Saved"},
       "timedmsg: '' is not a valid integer value\n"},
  };
  for (const auto& [args, line] : cases) {
    // The stream gathers the text of successive runs, so it is emptied for an exact comparison.
    errors.Clear();
    EXPECT_EQ(Invoke(args), 2);
    EXPECT_EQ(errors.Text(), line);
  }
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(shown.shown, std::vector<std::string>{});
}

TEST_F(Command, ParentIsWhatTheDialogAndItsMessageBoxAreModalFor) {
  // Asked for before Invoke, which moves the display away.
  const platform::WindowId terminal = ForeignWindow();
  EXPECT_EQ(Invoke({"--parent", std::to_string(terminal), "-d", "0", "Saved"}), 0);
  EXPECT_EQ(errors.Text(), "");
  ASSERT_EQ(shown.dialogs.size(), 1u);
  EXPECT_EQ(shown.dialogs[0].hints.modalFor, terminal);
  EXPECT_EQ(shown.shown.size(), 2u);
}

TEST_F(Command, ParentThatIsNoWindowEndsWith2BeforeAnythingShows) {
  // 0x63 is 6 * 16 + 3 = 99, and the message gives both forms. The zero delay would bring up a
  // box, so an empty record shows that the parent is checked earlier.
  EXPECT_EQ(Invoke({"--parent", "0x63", "-d", "0", "Saved"}), 2);
  EXPECT_EQ(errors.Text(), "timedmsg: --parent: there is no window 99 (0x63) on the display\n");
  EXPECT_EQ(shown.shown, std::vector<std::string>{});
}

// Prints a definition from the options, reads it back in a second run and compares the two dialogs
// field by field. The printing run leaves the display unopened, which is why the same fixture can
// still show the dialog afterwards.
TEST_F(Command, PrintedDefinitionShowsTheSameDialogAgain) {
  const std::vector<std::string> look = {"-c",
                                         "Backup",
                                         "-t",
                                         "All done",
                                         "-e",
                                         "See the log",
                                         "-d",
                                         "3",
                                         "--bevel-width",
                                         "4",
                                         "--bevel-inner",
                                         "bvLowered",
                                         "--border",
                                         "bsSingle",
                                         "-f",
                                         "Arial,-14,bold,clMaroon",
                                         "Your files",
                                         "are saved."};
  std::vector<std::string> print = look;
  print.push_back("--print-definition");
  EXPECT_EQ(Invoke(print), 0);
  EXPECT_EQ(opened, 0) << "printing opened the display";
  EXPECT_EQ(shown.shown, std::vector<std::string>{});
  const std::string file =
      (std::filesystem::path(::testing::TempDir()) / "command-printed.dfm").string();
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(file) << out.Text();

  EXPECT_EQ(Invoke(look), 0);
  ASSERT_EQ(shown.dialogs.size(), 1u);
  // A second run needs a display of its own.
  CommandRun again;
  EXPECT_EQ(again.Invoke({"--definition", file}), 0);
  ASSERT_EQ(again.shown.dialogs.size(), 1u);
  const ShownDialog& a = shown.dialogs[0];
  const ShownDialog& b = again.shown.dialogs[0];
  // Comparing the two dialogs alone would pass if both lost a value; the literals here pin two of
  // them.
  EXPECT_EQ(b.caption, "Backup");
  // At 96 dots per inch 14 pixels are 10.5 points, rounded to 11, and 11 points are 14.67 pixels,
  // rounded to 15.
  EXPECT_EQ(b.titleFontHeight, -15);  // 11 points, as Execute rounds -14
  for (const auto& [x, y] : {std::pair{a.caption, b.caption},
                             {a.title, b.title},
                             {a.comments, b.comments},
                             {a.extraComments, b.extraComments},
                             {a.titleFontName, b.titleFontName}})
    EXPECT_EQ(x, y);
  EXPECT_EQ(a.titleFontHeight, b.titleFontHeight);
  EXPECT_EQ(a.titleFontColor, b.titleFontColor);
  EXPECT_EQ(a.titleFontStyle, b.titleFontStyle);
  EXPECT_EQ(a.panelBorder, b.panelBorder);
  EXPECT_EQ(a.bevelInner, b.bevelInner);
  EXPECT_EQ(a.bevelOuter, b.bevelOuter);
  EXPECT_EQ(a.bevelWidth, b.bevelWidth);
  EXPECT_EQ(a.interval, b.interval);
  EXPECT_EQ(again.shown.ShownFor(b.window), milliseconds(3000));
}

TEST_F(Command, DisplayThatCannotBeOpenedEndsWith1AndItsLine) {
  const tests::InputFile in;
  // Calls the command directly because Invoke's factory hands out a display and here it must
  // throw.
  const int status = cli::RunCommand(
      std::vector<std::string>{"Saved"},
      []() -> std::unique_ptr<platform::Display> {
        throw platform::DisplayError("cannot open an X display: DISPLAY is not set");
      },
      in.File(), out.File(), errors.File());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors.Text(), "timedmsg: cannot open an X display: DISPLAY is not set\n");
}

TEST_F(Command, UsageErrorsEndWith2AndOneLineWithoutOpeningTheDisplay) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--bogus", "x"}, {"--font", "Arial,0", "x"}}) {
    errors.Clear();
    EXPECT_EQ(Invoke(args), 2);
    const std::string lines = errors.Text();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_TRUE(lines.starts_with("timedmsg: ")) << lines;
  }
  EXPECT_EQ(opened, 0);
}

TEST_F(Command, HelpVersionAndDefinitionGoToStandardOutputWhichMustTakeThem) {
  EXPECT_EQ(Invoke({"--help"}), 0);
  EXPECT_THAT(out.Text(), HasSubstr("Usage: timedmsg [OPTION]... TEXT..."));
  // Emptied because regex_match below has to match the whole output, not a part of it.
  out.Clear();
  EXPECT_EQ(Invoke({"--version"}), 0);
  EXPECT_TRUE(std::regex_match(out.Text(), std::regex("timedmsg \\(TimedMsg\\) [0-9.]+\n")))
      << out.Text();
  // A full disk takes nothing: the text stays in the stream's buffer until the flush.
  for (const char* arg : {"--help", "--version", "--print-definition"}) {
    // Linux fails each write to this device as if the disk were full; opening it works.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const tests::InputFile in;
    tests::OutputFile lines;
    EXPECT_EQ(
        cli::RunCommand(std::vector<std::string>{arg, "x"}, nullptr, in.File(), full, lines.File()),
        1);
    EXPECT_EQ(lines.Text(), "timedmsg: cannot write to standard output\n");
    std::fclose(full);
  }
  EXPECT_EQ(opened, 0);
}

// The manual page and --help name the same options, short names included.
TEST(ManualPage, ListsTheOptionsOfHelp) {
  std::ifstream file(TIMEDMSG_MANUAL_PAGE);
  ASSERT_TRUE(file) << TIMEDMSG_MANUAL_PAGE;
  std::stringstream page;
  page << file.rdbuf();
  // Troff writes a hyphen in option names as \-; turned into plain hyphens first, the pattern
  // below stays simple.
  const std::string text = std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");
  std::set<std::string> inPage;
  // Matches the tag line after .TP: \fB-d\fR, \fB--delay\fR is noted as "-d --delay", and an item
  // without a short name as its long name alone.
  const std::regex item(R"(\.TP\n(\\fB-([A-Za-z])\\fR, )?\\fB--([a-z-]+)\\fR)");
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it)
    inPage.insert(((*it)[2].matched ? "-" + (*it)[2].str() + " " : "") + "--" + (*it)[3].str());
  std::set<std::string> inHelp;
  for (const cli::OptionInfo& o : cli::AllOptions()) {
    const std::string name =
        (o.letter != 0 ? std::string("-") + o.letter + " " : "") + "--" + o.name;
    inHelp.insert(name);
    // Ties the table to the real help text, since inHelp itself is built from the table.
    EXPECT_THAT(cli::HelpText(), HasSubstr(std::string("--") + o.name));
  }
  EXPECT_EQ(inPage, inHelp);
}

}  // namespace

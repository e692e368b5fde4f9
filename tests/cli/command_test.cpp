/*
 * Runs the whole timedmsg command in process, on a headless display and with test files as its
 * standard streams, and checks the exit status, the printed lines and the dialogs that appeared.
 * CommandRun owns the display until the command asks for it and then gives it away, so hooks and
 * foreign windows have to be set up before Invoke, and a further run that shows something needs
 * another CommandRun. Runs that end without opening the display leave it in place, which lets some
 * tests invoke repeatedly. The last test stands apart and compares the manual page with the option
 * table.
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

// One run of the command on the offscreen display, with what it shows noted as it
// shows it; each message box is answered with Enter. The display goes with the
// command's application object, the notes stay.
class CommandRun {
 public:
  // Runs the command to its end and returns the exit status. The input stream lives just for this
  // call, while the output streams belong to the object and can be read afterwards.
  int Invoke(const std::vector<std::string>& args, const std::string& input = {}) {
    const tests::InputFile in(input);
    return cli::RunCommand(
        args,
        [this]() -> std::unique_ptr<platform::Display> {
          // The count shows whether the command got as far as opening a display. The move leaves
          // display_ null, so Display and ForeignWindow must not be called after a run that came
          // here.
          ++opened;
          return std::move(display_);
        },
        in.File(), out.File(), errors.File());
  }

  // A window of another program, for --parent.
  platform::WindowId ForeignWindow() { return display_->AddForeignWindow(); }

  // The display before the command takes it.
  platform::HeadlessDisplay& Display() { return *display_; }

  // Tests that invoke more than once on the same object call Clear in between where they compare
  // with the text of a single run.
  tests::OutputFile out;
  tests::OutputFile errors;
  // Staying at 0 proves that a refusal or a printout came before the display was opened.
  int opened = 0;

 private:
  // The long-text test works out its width limit from these 1024 pixels, so a change here has to
  // be made there too.
  std::unique_ptr<platform::HeadlessDisplay> display_ =
      std::make_unique<platform::HeadlessDisplay>(1024, 768);

 public:
  // Members are initialised in the order they are declared, and this one dereferences display_. It
  // therefore has to come after it, which is why a second public section follows the private one.
  timedmsgtest::ShownRecorder shown{*display_};
};

// GoogleTest makes a new fixture object for each test, so a test starts with an unused display and
// empty notes. Tests read the members of CommandRun directly and make further CommandRun objects
// for extra runs.
class Command : public ::testing::Test, public CommandRun {};

// Fixes what a plain text gives with no option but the delay: the caption falls back to "Message",
// heading and extra text stay empty, and the dialog is a centred one on top that is modal for
// nothing. Delay 2 becomes an interval of 2000 ms.
TEST_F(Command, ShowsTheMessageForItsDelayAndEndsWith0Silently) {
  EXPECT_EQ(Invoke({"--delay", "2", "Saved"}), 0);
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(errors.Text(), "");
  ASSERT_EQ(shown.shown, (std::vector<std::string>{"dialog: Message"}));
  const ShownDialog& d = shown.dialogs[0];
  EXPECT_EQ(d.comments, "Saved");
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.extraComments, "");
  EXPECT_EQ(d.interval, 2000u);
  EXPECT_EQ(d.bevelWidth, 1);
  EXPECT_TRUE(d.hints.dialog && d.hints.centered && d.hints.stayOnTop && d.hints.noCaptionButtons);
  EXPECT_EQ(d.hints.modalFor, platform::kNoWindow);
  EXPECT_FALSE(d.hints.takesFocus);
  // The interval alone would not prove that the dialog closes when it runs out; the time the
  // window stayed up does.
  EXPECT_EQ(shown.ShownFor(d.window), milliseconds(2000));
}

// Whatever the component would do with them (a message box, then 6 seconds; an error
// once the display is open), the command refuses them before anything shows.
TEST_F(Command, DelaysOutsideOneToSixtyAndBevelWidthsThatAreNoNumbersEndWith2BeforeAnythingShows) {
  // The lines are compared whole, including the name by which the option is reported: the short -d
  // comes back as --delay, while --timeout keeps its own name. The text "Saved" is valid in each
  // case, so the number is the sole reason to refuse.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--delay", "x", "Saved"},
       "timedmsg: --delay: 'x' is not a whole number of seconds from 1 to 60; try 'timedmsg "
       "--help'\n"},
      {{"-d", "0", "Saved"},
       "timedmsg: --delay: '0' is not a whole number of seconds from 1 to 60; try 'timedmsg "
       "--help'\n"},
      {{"--timeout", "61", "Saved"},
       "timedmsg: --timeout: '61' is not a whole number of seconds from 1 to 60; try "
       "'timedmsg --help'\n"},
      {{"--bevel-width", "", "Saved"},
       "timedmsg: --bevel-width: '' is not a whole number of pixels; try 'timedmsg --help'\n"},
  };
  for (const auto& [args, line] : cases) {
    errors.Clear();
    EXPECT_EQ(Invoke(args), 2);
    EXPECT_EQ(errors.Text(), line);
  }
  // Checked after the loop, so one case that opened the display would be enough to fail. It is
  // also what makes reusing one CommandRun for the four cases possible.
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(shown.shown, std::vector<std::string>{});
}

// Without --focus on the command line, takesFocus must still be set: being modal for a parent is
// enough to ask for it.
TEST_F(Command, ParentIsWhatTheDialogIsModalForAndTakesTheFocusFrom) {
  // The window has to be created before Invoke, while this object still holds the display, and its
  // id goes to the command as decimal text.
  const platform::WindowId terminal = ForeignWindow();
  EXPECT_EQ(Invoke({"--parent", std::to_string(terminal), "-d", "2", "Saved"}), 0);
  EXPECT_EQ(errors.Text(), "");
  ASSERT_EQ(shown.dialogs.size(), 1u);
  EXPECT_EQ(shown.dialogs[0].hints.modalFor, terminal);
  EXPECT_TRUE(shown.dialogs[0].hints.takesFocus);
}

// The hint shows what the dialog asks for, and the active window shows what came of it.
TEST_F(Command, FocusAsksForTheFocusAsTheComponentDoes) {
  platform::HeadlessDisplay& screen = Display();
  platform::WindowId focused = platform::kNoWindow;
  // The active window is noted during the run because the display is gone afterwards. The
  // reference stays good until then, since moving a unique_ptr does not move the object it points
  // to.
  screen.OnShown([&](platform::WindowId) { focused = screen.ActiveWindow(); });
  EXPECT_EQ(Invoke({"--focus", "-d", "1", "Saved"}), 0);
  ASSERT_EQ(shown.dialogs.size(), 1u);
  EXPECT_TRUE(shown.dialogs[0].hints.takesFocus);
  EXPECT_EQ(focused, shown.dialogs[0].window);
}

// Samples the active window whenever the display goes idle, so a focus taken late would be caught
// as well as one taken on showing.
TEST_F(Command, WithoutFocusTheDialogLeavesTheFocusWhereItIs) {
  platform::HeadlessDisplay& screen = Display();
  std::vector<platform::WindowId> focused;
  screen.OnIdle([&] { focused.push_back(screen.ActiveWindow()); });
  EXPECT_EQ(Invoke({"-d", "1", "Saved"}), 0);
  ASSERT_EQ(shown.dialogs.size(), 1u);
  // Without a single sample the loop below would pass having checked nothing.
  EXPECT_FALSE(focused.empty());
  for (const platform::WindowId window : focused)
    EXPECT_EQ(window, platform::kNoWindow);
}

// The title counts down once a second from the delay, the caption stays as it was; the
// program wakes for nothing else, and without --countdown not at all until the end.
TEST_F(Command, CountdownShowsTheSecondsLeftInTheWindowsTitleOnceASecond) {
  // One idle hook collects both the times at which the program waited and the titles seen then, in
  // milliseconds of the display's own clock.
  platform::HeadlessDisplay& screen = Display();
  std::vector<std::pair<long, std::string>> titles;
  std::vector<long> waits;
  screen.OnIdle([&] {
    waits.push_back(std::chrono::duration_cast<milliseconds>(screen.Now()).count());
    const std::vector<platform::WindowId> windows = screen.ShownWindows();
    // The program may go idle with no window shown, and windows[0] would then read past the end.
    if (windows.empty()) return;
    const std::string title = screen.Hints(windows[0]).title;
    // Only a changed title is noted, with the time it was first seen. Several waits under "Backup
    // (3)" therefore leave one entry, and the list can be compared exactly.
    if (titles.empty() || titles.back().second != title) titles.emplace_back(waits.back(), title);
  });
  EXPECT_EQ(Invoke({"--countdown", "-t", "Backup", "-d", "3", "Saved"}), 0);
  ASSERT_EQ(shown.dialogs.size(), 1u);
  // The count goes into the window's title hint alone; the component's caption must not pick it
  // up.
  EXPECT_EQ(shown.dialogs[0].caption, "Backup");
  EXPECT_EQ(titles, (std::vector<std::pair<long, std::string>>{
                        {0, "Backup (3)"}, {1000, "Backup (2)"}, {2000, "Backup (1)"}}));
  EXPECT_EQ(shown.ShownFor(shown.dialogs[0].window), milliseconds(3000));

  // The same dialog without --countdown, on a display of its own because the first run used up the
  // fixture's.
  CommandRun quiet;
  platform::HeadlessDisplay& quietScreen = quiet.Display();
  std::vector<long> quietWaits;
  quietScreen.OnIdle([&] {
    quietWaits.push_back(std::chrono::duration_cast<milliseconds>(quietScreen.Now()).count());
  });
  EXPECT_EQ(quiet.Invoke({"-t", "Backup", "-d", "3", "Saved"}), 0);
  ASSERT_EQ(quiet.shown.dialogs.size(), 1u);
  EXPECT_EQ(quiet.shown.dialogs[0].hints.title, "Backup");
  // Waits at 0 belong to the showing and those from 3000 on to the end. A timer that ticked each
  // second without need would leave 1000 or 2000 here and fail.
  for (const long at : quietWaits)
    EXPECT_TRUE(at == 0 || at >= 3000) << "woke at " << at << " ms";

  CommandRun untitled;
  platform::HeadlessDisplay& untitledScreen = untitled.Display();
  std::string shownTitle;
  untitledScreen.OnShown(
      [&](platform::WindowId window) { shownTitle = untitledScreen.Hints(window).title; });
  // An empty title must give "(1)" without the space that separates a title from its count.
  EXPECT_EQ(untitled.Invoke({"--countdown", "-t", "", "-d", "1", "Saved"}), 0);
  EXPECT_EQ(shownTitle, "(1)");
}

// A long text grows the dialog as far as it needs; --fixed-size keeps the component's own.
TEST_F(Command, LongTextGrowsTheDialogUnlessFixedSize) {
  // Forty sentences of 51 characters make 2040, far more than the component's own 269 by 103
  // client area holds.
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "The nightly backup of the shared folders finished. ";
  EXPECT_EQ(Invoke({"-d", "1", text}), 0);
  ASSERT_EQ(shown.dialogs.size(), 1u);
  EXPECT_GT(shown.dialogs[0].clientWidth, 269);
  EXPECT_GT(shown.dialogs[0].clientHeight, 103);
  // Growth has a limit of 60 percent of the screen's width: 1024 * 60 / 100 is 614 in whole
  // pixels.
  EXPECT_LE(shown.dialogs[0].clientWidth, 1024 * 60 / 100);

  CommandRun fixed;
  EXPECT_EQ(fixed.Invoke({"--fixed-size", "-d", "1", text}), 0);
  ASSERT_EQ(fixed.shown.dialogs.size(), 1u);
  EXPECT_EQ(fixed.shown.dialogs[0].clientWidth, 269);
  EXPECT_EQ(fixed.shown.dialogs[0].clientHeight, 103);
}

// 0x63 is 99, and the message gives the number both ways. Whether a window exists has to be asked
// of a display, so the test checks that no dialog was shown and leaves `opened` alone.
TEST_F(Command, ParentThatIsNoWindowEndsWith2BeforeAnythingShows) {
  EXPECT_EQ(Invoke({"--parent", "0x63", "Saved"}), 2);
  EXPECT_EQ(errors.Text(),
            "timedmsg: --parent: there is no window 99 (0x63) on the display; try 'timedmsg "
            "--help'\n");
  EXPECT_EQ(shown.shown, std::vector<std::string>{});
}

// Shows a dialog from options, shows it again from its printed definition, and compares the two
// dialogs field by field.
TEST_F(Command, PrintedDefinitionShowsTheSameDialogAgain) {
  const std::vector<std::string> look = {"-c",
                                         "Backup",
                                         "--heading",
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
  // Printing must leave the display unopened, and the run with the same options further down
  // depends on that, since it uses the same fixture.
  EXPECT_EQ(Invoke(print), 0);
  EXPECT_EQ(opened, 0) << "printing opened the display";
  EXPECT_EQ(shown.shown, std::vector<std::string>{});
  const std::string file =
      (std::filesystem::path(::testing::TempDir()) / "command-printed.dfm").string();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the command reads it.
  std::ofstream(file) << out.Text();

  EXPECT_EQ(Invoke(look), 0);
  ASSERT_EQ(shown.dialogs.size(), 1u);
  // A second run needs a display of its own.
  CommandRun again;
  // No text is given here, so the comments have to come from the definition.
  EXPECT_EQ(again.Invoke({"--definition", file}), 0);
  ASSERT_EQ(again.shown.dialogs.size(), 1u);
  const ShownDialog& a = shown.dialogs[0];
  const ShownDialog& b = again.shown.dialogs[0];
  EXPECT_EQ(b.caption, "Backup");
  // At 96 pixels per inch 14 pixels are 10.5 points, taken as 11, and 11 points are 14.67 pixels,
  // taken as 15.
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

// Calls RunCommand directly because Invoke supplies a factory that succeeds. A failing display
// ends with 1, not the 2 of a usage error, and its line carries no pointer to --help.
TEST_F(Command, DisplayThatCannotBeOpenedEndsWith1AndItsLine) {
  const tests::InputFile in;
  const int status = cli::RunCommand(
      std::vector<std::string>{"Saved"},
      []() -> std::unique_ptr<platform::Display> {
        throw platform::DisplayError("cannot open an X display: DISPLAY is not set");
      },
      in.File(), out.File(), errors.File());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors.Text(), "timedmsg: cannot open an X display: DISPLAY is not set\n");
}

// Covers no arguments at all, an unknown long and an unknown short option, a font height of 0, an
// unknown border name, and a text given both by --text and as a plain argument.
TEST_F(Command, UsageErrorsEndWith2AndOneLineThatPointsToHelpWithoutOpeningTheDisplay) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"--bogus", "x"},
                                               {"-z", "x"},
                                               {"--font", "Arial,0", "x"},
                                               {"--border", "bsDeep", "x"},
                                               {"--text", "a", "b"}}) {
    errors.Clear();
    EXPECT_EQ(Invoke(args), 2);
    const std::string lines = errors.Text();
    // Together the three checks pin the shape of the output: a single newline, at the very end,
    // after a line that starts with the program's name.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_TRUE(lines.starts_with("timedmsg: ")) << lines;
    EXPECT_TRUE(lines.ends_with("; try 'timedmsg --help'\n")) << lines;
  }
  EXPECT_EQ(opened, 0);
}

TEST_F(Command, HelpVersionAndDefinitionGoToStandardOutputWhichMustTakeThem) {
  EXPECT_EQ(Invoke({"--help"}), 0);
  EXPECT_THAT(out.Text(), HasSubstr("Usage: timedmsg [OPTION]... TEXT..."));
  out.Clear();
  EXPECT_EQ(Invoke({"--version"}), 0);
  // The pattern takes any digits and dots, so a new version number does not break the test.
  EXPECT_TRUE(std::regex_match(out.Text(), std::regex("timedmsg \\(TimedMsg\\) [0-9.]+\n")))
      << out.Text();
  // A full disk takes nothing: the text stays in the stream's buffer until the flush.
  for (const char* arg : {"--help", "--version", "--print-definition"}) {
    // On Linux writes to /dev/full fail with "no space left on device", which stands in for the
    // full disk.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const tests::InputFile in;
    tests::OutputFile lines;
    // No display factory is passed, as none of these three options has a use for one.
    EXPECT_EQ(
        cli::RunCommand(std::vector<std::string>{arg, "x"}, nullptr, in.File(), full, lines.File()),
        1);
    EXPECT_EQ(lines.Text(), "timedmsg: cannot write to standard output\n");
    std::fclose(full);
  }
  // Speaks for the two Invoke calls at the top; the runs in the loop do not touch the counter.
  EXPECT_EQ(opened, 0);
}

// The manual page and --help name the same options, short names included.
TEST(ManualPage, ListsTheOptionsOfHelp) {
  std::ifstream file(TIMEDMSG_MANUAL_PAGE);
  ASSERT_TRUE(file) << TIMEDMSG_MANUAL_PAGE;
  std::stringstream page;
  page << file.rdbuf();
  // The page's source writes a hyphen as a backslash and a hyphen. Turning these into plain
  // hyphens lets the names be matched and compared as they are typed.
  const std::string text = std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");
  std::set<std::string> inPage;
  // Matches an entry's .TP line and the bold names after it. Group 2 is the letter, absent for an
  // option without a short name, and group 3 is the long name.
  const std::regex item(R"(\.TP\n(\\fB-([A-Za-z])\\fR, )?\\fB--([a-z-]+)\\fR)");
  for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it)
    inPage.insert(((*it)[2].matched ? "-" + (*it)[2].str() + " " : "") + "--" + (*it)[3].str());
  std::set<std::string> inHelp;
  for (const cli::OptionInfo& o : cli::AllOptions()) {
    // Builds the same form as the page's entries, such as "-d --delay" or just "--fixed-size"; a
    // letter of 0 means there is no short name.
    const std::string name =
        (o.letter != 0 ? std::string("-") + o.letter + " " : "") + "--" + o.name;
    inHelp.insert(name);
    EXPECT_THAT(cli::HelpText(), HasSubstr(std::string("--") + o.name));
  }
  // Comparing whole sets catches a difference either way: an option the page lacks, one it lists
  // in excess, or a short name that differs.
  EXPECT_EQ(inPage, inHelp);
}

}  // namespace

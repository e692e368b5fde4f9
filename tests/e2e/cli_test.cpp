// The real timedmsg command on a private Xvfb under openbox, as a shell script runs it,
// watched as a user and the window manager see it. Each test has its own server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/x11/testing/windowwatch.h"
#include "platform/x11/testing/xclient.h"
#include "platform/x11/testing/xserver.h"
#include "tests/support/realbounds.h"
#include "tests/support/tempdir.h"
#include "tools/windowshots/process.h"
#include "tools/windowshots/screenshot.h"

namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using tests::kDialogSlack;
using tests::kSoon;
using tests::Milliseconds;
using tests::XClient;
using tests::e2e::Clock;
using tests::e2e::Image;
using tests::e2e::Process;
using tests::e2e::Showing;
using tests::e2e::WindowWatch;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

std::string Hex(unsigned long window) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

// A file in a folder of this run's own.
std::string TempFile(const std::string& name, const std::string& text) {
  static const tests::TempDir dir("timedmsg-e2e");
  const std::string path = dir / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// timedmsg with its arguments, through sh so that its standard input and output can be
// what a script gives it: `sh -c SCRIPT timedmsg ARG...` with "$0" "$@" for the command.
std::vector<std::string> ThroughShell(const std::string& script,
                                      const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/bin/sh", "-c", script, TIMEDMSG};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

class CommandTest : public ::testing::Test {
 protected:
  CommandTest()
      : server_({.width = kScreenWidth, .height = kScreenHeight, .windowManager = true}),
        watch_(std::make_unique<WindowWatch>(server_.DisplayName())),
        client_(std::make_unique<XClient>(server_.DisplayName())) {}

  // Starts timedmsg with args, or the argv given whole.
  Process& Start(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TIMEDMSG};
    argv.insert(argv.end(), args.begin(), args.end());
    return StartArgv(argv);
  }
  Process& StartArgv(const std::vector<std::string>& argv) {
    started_ = Clock::now();
    program_ = std::make_unique<Process>(argv, server_.DisplayName());
    return *program_;
  }

  XClient& client() { return *client_; }
  std::vector<Showing> Showings() const { return watch_->ShowingsOf(program_->Pid()); }

  // The index-th window the program showed, waiting for it a while; its window is 0
  // and the test fails when it does not come.
  Showing WaitForShowing(std::size_t index, std::chrono::milliseconds limit = kSoon) {
    const bool shown = watch_->Until([&] { return Showings().size() > index; }, limit);
    EXPECT_TRUE(shown) << "window " << index << " never showed; the program "
                       << (program_->Running() ? "still runs" : "ended")
                       << "; its errors: " << program_->Errors();
    return shown ? Showings()[index] : Showing{};
  }

  // How long the index-th showing lasted, once it has ended.
  std::optional<Clock::duration> WaitForClose(std::size_t index, std::chrono::milliseconds limit) {
    if (!watch_->Until([&] { return !Showings()[index].Open(); }, limit)) return std::nullopt;
    const Showing s = Showings()[index];
    return *s.closed - s.mapped;
  }

  void ExpectClosesAfter(std::size_t index, std::chrono::milliseconds life) {
    const auto lasted = WaitForClose(index, life + 2s);
    ASSERT_TRUE(lasted.has_value()) << "window " << index << " did not close";
    EXPECT_LE(std::chrono::abs(*lasted - life), kDialogSlack)
        << "window " << index << " closed after " << Milliseconds(*lasted) << " ms";
    EXPECT_GE(*Showings()[index].closed - started_, life)
        << "window " << index << " closed before its delay since the start";
  }

  std::optional<int> WaitForExit(std::chrono::milliseconds limit = kSoon) {
    watch_->Until([&] { return !program_->Running(); }, limit);
    return program_->Wait(0ms);
  }

  // Runs xdotool, watching windows while it runs.
  void Tool(const std::vector<std::string>& argv) {
    Process tool(argv, server_.DisplayName());
    ASSERT_TRUE(watch_->Until([&] { return !tool.Running(); }, kSoon)) << argv[0] << " hung";
    ASSERT_EQ(tool.Wait(0ms), 0) << argv[0] << " failed: " << tool.Errors();
  }

  unsigned long ActiveWindow() {
    const auto active = client().Read(client().Root(), "_NET_ACTIVE_WINDOW").longs;
    return active.size() == 1 ? static_cast<unsigned long>(active[0]) : 0;
  }
  // The client window the window manager stacks above all others.
  unsigned long TopWindow() {
    const auto stacking = client().Read(client().Root(), "_NET_CLIENT_LIST_STACKING").longs;
    return stacking.empty() ? 0 : static_cast<unsigned long>(stacking.back());
  }

  // A timed dialog as the window manager must see it: its caption, a dialog kept above
  // the others and on top, whose frame is centred on the screen.
  void ExpectTimedDialog(unsigned long dialog, const std::string& caption) {
    EXPECT_EQ(client().Read(dialog, "_NET_WM_NAME").bytes, caption);
    EXPECT_EQ(client().Read(dialog, "_NET_WM_WINDOW_TYPE").longs,
              client().Atoms("_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_THAT(client().Read(dialog, "_NET_WM_STATE").longs,
                Contains(client().Atoms("_NET_WM_STATE_ABOVE")[0]));
    EXPECT_EQ(TopWindow(), dialog) << "the dialog is not on top";
    const std::vector<long> extents = client().Read(dialog, "_NET_FRAME_EXTENTS").longs;
    ASSERT_EQ(extents.size(), 4u);
    const platform::Rect frame = client().Geometry(client().Frame(dialog));
    EXPECT_LE(std::abs(2 * frame.x + frame.width - kScreenWidth), 2) << frame.x;
    EXPECT_LE(std::abs(2 * frame.y + frame.height - kScreenHeight), 2) << frame.y;
  }

  tests::XServer server_;
  std::unique_ptr<WindowWatch> watch_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<Process> program_;
  Clock::time_point started_;  // before the command started
};

TEST_F(CommandTest, ShowsACentredDialogOnTopForItsDelayAndEndsWith0Silently) {
  Start({"--delay", "2", "Saved"});
  const Showing dialog = WaitForShowing(0);
  ASSERT_NE(dialog.window, 0u);
  ExpectTimedDialog(dialog.window, "Message");
  // Nothing else to be modal for: no transient owner.
  EXPECT_EQ(client().Read(dialog.window, "WM_TRANSIENT_FOR").type, 0u);
  const Image image = tests::e2e::CapturePainted(client(), dialog.window);
  ASSERT_FALSE(image.empty()) << "the dialog was never painted";
  // "Saved" in dark ink on the panel's face, below the empty title line.
  int ink = 0;
  for (int y = 25; y < 65; ++y) {
    for (int x = 0; x < image.width; ++x)
      ink += (image.at(x, y) & 0xE0E0E0) == 0 ? 1 : 0;
  }
  EXPECT_GE(ink, 30);
  ExpectClosesAfter(0, 2000ms);
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(Showings().size(), 1u);
  EXPECT_EQ(program_->Errors(), "");
}

// A message that pops up while the user types in another window: the keys go on to
// that window, and the dialog still shows above it.
TEST_F(CommandTest, KeysTypedWhileTheDialogShowsReachTheWindowThatHadTheFocus) {
  const unsigned long editor = client().OpenWindow("Editor", {100, 100, 400, 300});
  client().Select(editor, tests::XClient::Watch::Keys);
  ASSERT_NO_FATAL_FAILURE(Tool({"xdotool", "windowactivate", "--sync", Hex(editor)}));
  ASSERT_TRUE(watch_->Until([&] { return client().Focus() == editor; }, kSoon));

  Start({"--delay", "3", "--title", "Backup", "Saved"});
  const Showing dialog = WaitForShowing(0);
  ASSERT_NE(dialog.window, 0u);
  EXPECT_FALSE(client().TakesInput(dialog.window));
  EXPECT_EQ(client().Read(dialog.window, "_NET_WM_USER_TIME").longs, std::vector<long>{0});
  ExpectTimedDialog(dialog.window, "Backup");
  ASSERT_NO_FATAL_FAILURE(Tool({"xdotool", "type", "--delay", "20", "typing on"}));
  EXPECT_EQ(client().WaitForTypedText(editor, 9, kSoon), "typing on");
  EXPECT_EQ(client().Focus(), editor);
  EXPECT_TRUE(Showings()[0].Open()) << "the dialog closed before the keys were typed";
  ExpectClosesAfter(0, 3000ms);
  EXPECT_EQ(WaitForExit(), 0);
}

TEST_F(CommandTest, FocusTakesTheFocusAsBefore) {
  const unsigned long editor = client().OpenWindow("Editor", {100, 100, 400, 300});
  ASSERT_NO_FATAL_FAILURE(Tool({"xdotool", "windowactivate", "--sync", Hex(editor)}));
  Start({"--focus", "--delay", "2", "Saved"});
  const Showing dialog = WaitForShowing(0);
  ASSERT_NE(dialog.window, 0u);
  EXPECT_TRUE(client().TakesInput(dialog.window));
  EXPECT_TRUE(watch_->Until([&] { return ActiveWindow() == dialog.window; }, kSoon))
      << "the dialog never got the focus";
  ExpectClosesAfter(0, 2000ms);
  EXPECT_EQ(WaitForExit(), 0);
}

// A long text as a script gives it: the dialog grows to show it, still centred, and
// --fixed-size keeps the component's own size.
TEST_F(CommandTest, LongTextGrowsTheDialogUnlessFixedSize) {
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "The nightly backup of the shared folders finished. ";
  std::vector<platform::Rect> sizes;
  for (const bool fixed : {false, true}) {
    std::vector<std::string> args{"--delay", "1", text};
    if (fixed) args.insert(args.begin(), "--fixed-size");
    Start(args);
    const Showing dialog = WaitForShowing(0);
    ASSERT_NE(dialog.window, 0u);
    ExpectTimedDialog(dialog.window, "Message");
    sizes.push_back(client().Geometry(dialog.window));
    EXPECT_EQ(WaitForExit(3s), 0) << program_->Errors();
  }
  EXPECT_GT(sizes[0].width, 269);
  EXPECT_GT(sizes[0].height, 103);
  EXPECT_EQ(sizes[1].width, 269);
  EXPECT_EQ(sizes[1].height, 103);
}

// openbox minimises a dialog whatever its hints say: the message asks once to come back,
// as it promised to be seen until its delay ends, and still leaves the focus alone.
TEST_F(CommandTest, MinimisedDialogComesBackByItselfUntilItsDelayEnds) {
  const unsigned long editor = client().OpenWindow("Editor", {100, 100, 400, 300});
  ASSERT_NO_FATAL_FAILURE(Tool({"xdotool", "windowactivate", "--sync", Hex(editor)}));
  Start({"--delay", "4", "Saved"});
  const Showing dialog = WaitForShowing(0);
  ASSERT_NE(dialog.window, 0u);
  ASSERT_TRUE(watch_->Until([&] { return client().Viewable(dialog.window); }, kSoon));
  ASSERT_NO_FATAL_FAILURE(Tool({"xdotool", "windowminimize", Hex(dialog.window)}));
  // The iconify ends the first showing, the dialog's request begins the second: the watch
  // sees both however soon the dialog is back.
  const Showing back = WaitForShowing(1);
  ASSERT_EQ(back.window, dialog.window) << "the dialog stayed minimised";
  EXPECT_TRUE(watch_->Until(
      [&] { return client().Viewable(dialog.window) && TopWindow() == dialog.window; }, kSoon))
      << "the dialog is back but not on top";
  EXPECT_EQ(client().Focus(), editor);
  EXPECT_EQ(WaitForExit(6s), 0);
  EXPECT_EQ(Showings().size(), 2u) << "the dialog was iconified again";
  const Showing last = Showings().back();
  ASSERT_TRUE(last.closed.has_value());
  EXPECT_GE(*last.closed - started_, 4000ms) << "closed before its delay";
  EXPECT_LE(*last.closed - started_, 4000ms + kSoon) << "closed long after its delay";
}

// The seconds left, in the title as the window manager shows it.
TEST_F(CommandTest, CountdownCountsTheSecondsLeftDownInTheWindowsTitle) {
  Start({"--countdown", "--title", "Backup", "--delay", "3", "Saved"});
  const Showing dialog = WaitForShowing(0);
  ASSERT_NE(dialog.window, 0u);
  std::vector<std::string> titles;
  watch_->Until(
      [&] {
        const std::string title = client().Read(dialog.window, "_NET_WM_NAME").bytes;
        if (!title.empty() && (titles.empty() || titles.back() != title)) titles.push_back(title);
        return !Showings()[0].Open();
      },
      5s);
  EXPECT_EQ(titles, (std::vector<std::string>{"Backup (3)", "Backup (2)", "Backup (1)"}));
  EXPECT_EQ(WaitForExit(), 0);
}

// What a message printed as a definition shows when it is read back, next to what the
// options themselves show: the same pixels for as long.
TEST_F(CommandTest, PrintedDefinitionShowsTheSameDialogAgain) {
  const std::vector<std::string> look = {"-c",
                                         "Backup",
                                         "--heading",
                                         "All done",
                                         "-e",
                                         "See the log",
                                         "-d",
                                         "1",
                                         "--bevel-width",
                                         "4",
                                         "--bevel-inner",
                                         "bvLowered",
                                         "--border",
                                         "bsSingle",
                                         "-f",
                                         "Arial,-14,bold,clMaroon",
                                         "Your files are saved."};
  const std::string file = TempFile("printed.dfm", "");
  StartArgv(ThroughShell("exec \"$0\" \"$@\" --print-definition >" + file, look));
  ASSERT_EQ(WaitForExit(), 0) << program_->Errors();

  std::vector<Image> images;
  std::vector<Clock::duration> lives;
  for (const std::vector<std::string>& args :
       {look, std::vector<std::string>{"--definition", file}}) {
    Start(args);
    const Showing dialog = WaitForShowing(0);
    ASSERT_NE(dialog.window, 0u);
    EXPECT_EQ(client().Read(dialog.window, "_NET_WM_NAME").bytes, "Backup");
    images.push_back(tests::e2e::CapturePainted(client(), dialog.window));
    ASSERT_FALSE(images.back().empty());
    const auto life = WaitForClose(0, 3s);
    ASSERT_TRUE(life.has_value());
    lives.push_back(*life);
    EXPECT_GE(*Showings()[0].closed - started_, 1000ms) << "closed before its delay";
    EXPECT_EQ(WaitForExit(), 0) << program_->Errors();
  }
  EXPECT_EQ(images[0].width, images[1].width);
  EXPECT_EQ(images[0].height, images[1].height);
  EXPECT_TRUE(images[0].pixels == images[1].pixels) << "the definition shows another dialog";
  EXPECT_GE(images[1].Count(0x800000, {0, 0, images[1].width, 40}), 30) << "no maroon title";
  for (const Clock::duration life : lives)
    EXPECT_LE(std::chrono::abs(life - 1000ms), kDialogSlack) << Milliseconds(life) << " ms";
}

struct BadInvocation {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* line;              // what the one line on standard error holds
  const char* definition = "";   // written to {file} when the arguments name it
  const char* script = nullptr;  // runs the command through sh, as "$0" "$@"
};

void PrintTo(const BadInvocation& bad, std::ostream* out) {
  *out << bad.name;
}

class CommandRefusesTest : public CommandTest,
                           public ::testing::WithParamInterface<BadInvocation> {};

TEST_P(CommandRefusesTest, WithItsStatusAndOneLineAndNoWindowEver) {
  const BadInvocation& bad = GetParam();
  const std::string file = TempFile(std::string(bad.name) + ".dfm", bad.definition);
  std::vector<std::string> args = bad.args;
  const unsigned long root = client().Root();
  for (std::string& arg : args) {
    if (arg == "{file}") arg = file;
    if (arg == "{root}") arg = Hex(root);
  }
  if (bad.script != nullptr) {
    StartArgv(ThroughShell(bad.script, args));
  } else {
    Start(args);
  }
  EXPECT_EQ(WaitForExit(), bad.status);
  const std::string errors = program_->Errors();
  std::string line = bad.line;
  if (const auto at = line.find("{file}"); at != std::string::npos) line.replace(at, 6, file);
  if (const auto at = line.find("{root}"); at != std::string::npos)
    line.replace(at, 6, std::to_string(root) + " (" + Hex(root) + ")");
  EXPECT_THAT(errors, HasSubstr("timedmsg: " + line));
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  watch_->Poll();
  EXPECT_EQ(watch_->AllShowings().size(), 0u) << "a window showed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandRefusesTest,
    ::testing::Values(
        BadInvocation{"UnknownOption", {"--bogus", "Saved"}, 2, "unknown option '--bogus'"},
        BadInvocation{"MissingValue", {"Saved", "--delay"}, 2, "option '--delay' needs a value"},
        BadInvocation{"UnknownShortOption",
                      {"-z", "Saved"},
                      2,
                      "unknown option '-z'; try 'timedmsg --help'\n"},
        BadInvocation{"DelayNotAnInteger",
                      {"--delay", "x", "Saved"},
                      2,
                      "--delay: 'x' is not a whole number of seconds from 1 to 60; try "
                      "'timedmsg --help'\n"},
        // The component would show a message box and wait for it to be answered.
        BadInvocation{"ZeroDelay",
                      {"--delay", "0", "Saved"},
                      2,
                      "--delay: '0' is not a whole number of seconds from 1 to 60"},
        BadInvocation{"TimeoutOverAMinute",
                      {"--timeout", "90", "Saved"},
                      2,
                      "--timeout: '90' is not a whole number of seconds from 1 to 60"},
        BadInvocation{"DefinitionsDelayOverAMinute",
                      {"--definition", "{file}", "Saved"},
                      2,
                      "{file}:2:15: DelaySecs '61' is not a whole number of seconds from 1 to 60\n",
                      "object Note: TTimedmsg\n  DelaySecs = '61'\n  BevelWidth = '1'\nend\n"},
        BadInvocation{"EmptyBevelWidth",
                      {"--bevel-width", "", "Saved"},
                      2,
                      "--bevel-width: '' is not a whole number of pixels; try 'timedmsg --help'\n"},
        BadInvocation{"DefinitionWithAnError",
                      {"--definition", "{file}", "Saved"},
                      2,
                      "{file}:3:16: 'bvDeep' is not a value of TPanelBevel",
                      "object Note: TTimedmsg\n  Caption = 'Stored'\n  BevelInner = bvDeep\nend\n"},
        BadInvocation{"DefinitionOfNoTimedMessage",
                      {"--definition", "{file}", "Saved"},
                      2,
                      "{file}:1:15: the definition is of a TForm; timedmsg shows one TTimedmsg",
                      "object Form1: TForm\nend\n"},
        BadInvocation{"ParentNotANumber",
                      {"--parent", "Form1", "Saved"},
                      2,
                      "--parent: 'Form1' is not a window id"},
        BadInvocation{"ParentThatIsNoWindow",
                      {"--parent", "0x1ffffff0", "Saved"},
                      2,
                      "--parent: there is no window 536870896 (0x1ffffff0) on the display; try "
                      "'timedmsg --help'\n"},
        BadInvocation{"ParentThatIsTheRootWindow",
                      {"--parent", "{root}", "Saved"},
                      2,
                      "--parent: {root} is the display's root window, which is no program's "
                      "window; try 'timedmsg --help'\n"},
        BadInvocation{"InputTooLong",
                      {},
                      2,
                      "standard input holds more than 64 KiB",
                      "",
                      "head -c 65537 /dev/zero | tr '\\0' a | exec \"$0\" -"},
        BadInvocation{"InputNotUtf8",
                      {},
                      2,
                      "standard input is not UTF-8 text (byte 4",
                      "",
                      "printf 'caf\\351\\n' | exec \"$0\" -"},
        BadInvocation{"NoDisplay",
                      {},
                      1,
                      "cannot open the X display \":9987\"",
                      "",
                      "DISPLAY=:9987 exec \"$0\" Saved"}),
    [](const auto& info) { return std::string(info.param.name); });

// The demo's main form stands for another program's window: the dialog is transient
// for it and modal to it, above it and still centred on the screen.
TEST_F(CommandTest, ParentIsAnotherProgramsWindowTheDialogIsTransientForAndModalTo) {
  Process other({TIMEDMSG_DEMO}, server_.DisplayName());
  ASSERT_TRUE(watch_->Until([&] { return !watch_->ShowingsOf(other.Pid()).empty(); }, kSoon))
      << "the other program showed nothing: " << other.Errors();
  const unsigned long parent = watch_->ShowingsOf(other.Pid())[0].window;

  Start({"--parent", Hex(parent), "--delay", "2", "Saved"});
  const Showing dialog = WaitForShowing(0);
  ASSERT_NE(dialog.window, 0u);
  EXPECT_EQ(client().Read(dialog.window, "WM_TRANSIENT_FOR").longs,
            std::vector<long>{static_cast<long>(parent)});
  EXPECT_THAT(client().Read(dialog.window, "_NET_WM_STATE").longs,
              Contains(client().Atoms("_NET_WM_STATE_MODAL")[0]));
  ExpectTimedDialog(dialog.window, "Message");
  ExpectClosesAfter(0, 2000ms);
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(program_->Errors(), "");
  EXPECT_TRUE(other.Running()) << "the other program went with the dialog";
}

// A script interrupted with Ctrl-C, or a message killed by its script: the dialog goes
// at once and the status is what the shell reports for the signal.
class CommandSignalTest : public CommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(CommandSignalTest, TakesTheDialogDownAtOnce) {
  Start({"--delay", "30", "Saved"});
  ASSERT_NE(WaitForShowing(0).window, 0u);
  const auto sent = Clock::now();
  ASSERT_EQ(kill(program_->Pid(), GetParam()), 0);
  const auto gone = WaitForClose(0, kSoon);
  ASSERT_TRUE(gone.has_value()) << "the dialog stayed";
  // Far inside the 30 s delay, with room for a loaded machine.
  EXPECT_LT(*Showings()[0].closed - sent, 2s);
  EXPECT_EQ(WaitForExit(), 128 + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, CommandSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                           return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

TEST_F(CommandTest, LostDisplayEndsWith1AndOneLine) {
  Start({"--delay", "30", "Saved"});
  ASSERT_NE(WaitForShowing(0).window, 0u);
  client_.reset();
  watch_.reset();
  server_.Kill();
  const std::optional<int> status = program_->Wait(kSoon);
  ASSERT_TRUE(status.has_value()) << "the command still runs without its display";
  EXPECT_EQ(*status, 1);
  const std::string errors = program_->Errors();
  EXPECT_THAT(errors, HasSubstr("timedmsg: lost the connection to the X display"));
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace

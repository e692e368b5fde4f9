// The real demo program on a private Xvfb under a real window manager (openbox, and
// for the dialogs each one of the table), driven with xdotool and wmctrl and watched as
// a user and the window manager see it. Each test has its own server, so CTest runs
// them side by side; each takes the real seconds its dialogs last.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/x11/testing/windowwatch.h"
#include "platform/x11/testing/xclient.h"
#include "platform/x11/testing/xserver.h"
#include "tests/support/realbounds.h"
#include "tools/windowshots/process.h"
#include "tools/windowshots/screenshot.h"

namespace platform {
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}
}  // namespace platform

namespace tests {
void PrintTo(WindowManager manager, std::ostream* os) {
  *os << Name(manager);
}
}  // namespace tests

namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using tests::kDialogSlack;
using tests::kSoon;
using tests::Milliseconds;
using tests::WindowManager;
using tests::XClient;
using tests::e2e::Clock;
using tests::e2e::Image;
using tests::e2e::Process;
using tests::e2e::Showing;
using tests::e2e::WindowWatch;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr auto kDialogLife = 6000ms;

constexpr std::uint32_t kBtnFace = 0xC0C0C0;
constexpr std::uint32_t kMaroon = 0x800000;
constexpr std::uint32_t kBlack = 0x000000;

// _MOTIF_WM_HINTS fields and bits.
constexpr long kMotifFunctionsGiven = 1;
constexpr long kFunctionAll = 1;
constexpr long kFunctionResize = 2;
constexpr long kFunctionMinimize = 8;
constexpr long kFunctionMaximize = 16;
constexpr long kFunctionClose = 32;

const platform::Rect kButton1{232, 64, 75, 23};

std::string Hex(unsigned long window) {
  std::ostringstream s;
  s << "0x" << std::hex << window;
  return s.str();
}

// The smallest rectangle of `area` holding every pixel that is not `background`.
platform::Rect BoundsOfOthers(const Image& image, std::uint32_t background,
                              const platform::Rect& area) {
  int left = area.x + area.width;
  int top = area.y + area.height;
  int right = area.x;
  int bottom = area.y;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (image.at(x, y) == background) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right <= left) return {};
  return {left, top, right - left, bottom - top};
}

// One window of the program from its first map to its last unmap: a window that the
// window manager iconifies and restores has several showings.
struct Life {
  unsigned long window = 0;
  Clock::time_point mapped;
  std::optional<Clock::time_point> closed;  // while no showing is open
};

class DemoTest : public ::testing::Test {
 protected:
  explicit DemoTest(WindowManager manager = WindowManager::Openbox)
      : server_({.width = kScreenWidth, .height = kScreenHeight, .windowManager = manager}),
        watch_(std::make_unique<WindowWatch>(server_.DisplayName())),
        client_(std::make_unique<XClient>(server_.DisplayName())) {}

  // Starts the program and waits until Form1 shows, painted.
  void Start() {
    demo_ =
        std::make_unique<Process>(std::vector<std::string>{TIMEDMSG_DEMO}, server_.DisplayName());
    main_ = WaitForShowing(0).window;
    ASSERT_NE(main_, 0u);
    mainImage_ = Capture(main_, "Form1");
    ASSERT_FALSE(mainImage_.empty()) << "Form1 was never painted";
  }

  // What a window shows once painted, kept as a PNG in the build tree for a look when
  // a test fails.
  Image Capture(unsigned long window, const std::string& name) {
    Image image = tests::e2e::CapturePainted(client(), window);
    if (image.empty()) return image;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = E2E_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    std::string file = std::string(test->test_suite_name()) + "." + test->name() + "-" + name;
    std::replace(file.begin(), file.end(), '/', '_');
    tests::e2e::SavePng(image, dir / (file + ".png"));
    return image;
  }

  XClient& client() { return *client_; }
  std::vector<Showing> Showings() const { return watch_->ShowingsOf(demo_->Pid()); }

  // The program's windows in the order they first showed.
  std::vector<Life> Lives() const {
    std::vector<Life> lives;
    for (const Showing& s : Showings()) {
      auto life = std::find_if(lives.begin(), lives.end(),
                               [&](const Life& l) { return l.window == s.window; });
      if (life == lives.end()) {
        lives.push_back({s.window, s.mapped, s.closed});
      } else {
        life->closed = s.closed;
      }
    }
    return lives;
  }

  // The index-th window the program showed, waiting for it a while. When it does not
  // come, the test fails and the life's window is 0.
  Life WaitForShowing(std::size_t index, std::chrono::milliseconds limit = kSoon) {
    const bool shown = watch_->Until([&] { return Lives().size() > index; }, limit);
    EXPECT_TRUE(shown) << "window " << index << " of the program never showed; "
                       << "the program " << (demo_->Running() ? "still runs" : "ended")
                       << "; its errors: " << demo_->Errors();
    return shown ? Lives()[index] : Life{};
  }

  // Waits until the index-th window is gone and gives how long it lasted.
  std::optional<Clock::duration> WaitForClose(std::size_t index, std::chrono::milliseconds limit) {
    if (!watch_->Until([&] { return Lives()[index].closed.has_value(); }, limit)) {
      return std::nullopt;
    }
    const Life life = Lives()[index];
    return *life.closed - life.mapped;
  }

  // How many times a window of the program has shown.
  std::size_t ShowingsOf(unsigned long window) const {
    const std::vector<Showing> showings = Showings();
    return static_cast<std::size_t>(
        std::ranges::count_if(showings, [&](const Showing& s) { return s.window == window; }));
  }

  // Waits for the program's end, watching windows meanwhile.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
    watch_->Until([&] { return !demo_->Running(); }, limit);
    return demo_->Wait(0ms);
  }

  // Runs xdotool or wmctrl, watching windows while it runs.
  void Tool(const std::vector<std::string>& argv) {
    Process tool(argv, server_.DisplayName());
    ASSERT_TRUE(watch_->Until([&] { return !tool.Running(); }, kSoon)) << argv[0] << " hung";
    ASSERT_EQ(tool.Wait(0ms), 0) << argv[0] << " failed: " << tool.Errors();
  }

  // A left click at a point of a window's client area, as a user makes it.
  void Click(unsigned long window, int x, int y) {
    Tool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
          std::to_string(y), "click", "1"});
  }
  void PressButton1() {
    if (!firstPress_) firstPress_ = Clock::now();
    Click(main_, kButton1.x + kButton1.width / 2, kButton1.y + kButton1.height / 2);
  }

  // xfwm4 adds a second value of its own.
  unsigned long ActiveWindow() {
    const auto active = client().Read(client().Root(), "_NET_ACTIVE_WINDOW").longs;
    return active.empty() ? 0 : static_cast<unsigned long>(active[0]);
  }
  // What covers part of a window, 0 when nothing does.
  unsigned long Covering(unsigned long window) { return client().Covering(window); }
  // A window as a failure names it: its id and class.
  std::string Describe(unsigned long window) {
    std::string name = client().Read(window, "WM_CLASS").bytes;
    std::replace(name.begin(), name.end(), '\0', ' ');
    return Hex(window) + " (" + name + ")";
  }

  tests::XServer server_;
  std::unique_ptr<WindowWatch> watch_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<Process> demo_;
  // Before the first press of Button1 began: no dialog's delay starts sooner.
  std::optional<Clock::time_point> firstPress_;
  unsigned long main_ = 0;
  Image mainImage_;
};

TEST_F(DemoTest, MainFormShowsButton1AndClosingItEndsTheProgramWithoutADialog) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(client().Read(main_, "_NET_WM_NAME").bytes, "Form1");
  EXPECT_EQ(client().Read(main_, "WM_NAME").bytes, "Form1");
  // The button is drawn where the form definition puts it, and nothing else is near.
  EXPECT_EQ(
      BoundsOfOthers(mainImage_, kBtnFace,
                     {kButton1.x - 40, kButton1.y - 40, kButton1.width + 80, kButton1.height + 60}),
      kButton1);

  Tool({"wmctrl", "-c", "Form1"});
  EXPECT_EQ(WaitForExit(kSoon), 0) << demo_->Errors();
  EXPECT_EQ(Lives().size(), 1u) << "a dialog showed";
  EXPECT_EQ(demo_->Errors(), "");
}

// What the two dialogs show, in the order they come.
struct DialogLook {
  const char* caption;
  std::uint32_t titleColour;
  std::uint32_t otherColour;  // one the title must not show
  platform::Rect titleArea;   // the title line inside the panel's border and bevels
};
const DialogLook kDialogs[] = {
    {"Message", kMaroon, kBlack, {22, 22, 269 - 44, 20}},
    {"", kBlack, kMaroon, {0, 0, 269, 20}},
};

// The dialogs' tests run under every window manager of the table.
class DemoDialogTest : public DemoTest, public ::testing::WithParamInterface<WindowManager> {
 protected:
  DemoDialogTest() : DemoTest(GetParam()) {}

  // What the window manager must see of a dialog: its caption, a modal dialog for
  // Form1 on top of everything, and no close function.
  void ExpectDialogProperties(unsigned long dialog, const DialogLook& look) {
    EXPECT_EQ(client().Read(dialog, "_NET_WM_NAME").bytes, look.caption);
    EXPECT_EQ(client().Read(dialog, "WM_NAME").bytes, look.caption);
    EXPECT_EQ(client().Read(dialog, "_NET_WM_WINDOW_TYPE").longs,
              client().Atoms("_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_EQ(client().Read(dialog, "WM_TRANSIENT_FOR").longs,
              std::vector<long>{static_cast<long>(main_)});
    // The window manager may take a moment to act on the states asked for once mapped
    // (fluxbox raises the dialog to its layer above only then).
    const long above = client().Atoms("_NET_WM_STATE_ABOVE")[0];
    const long modal = client().Atoms("_NET_WM_STATE_MODAL")[0];
    std::vector<long> state;
    unsigned long covering = 0;
    watch_->Until(
        [&] {
          state = client().Read(dialog, "_NET_WM_STATE").longs;
          covering = Covering(dialog);
          return std::ranges::count(state, above) == 1 && std::ranges::count(state, modal) == 1 &&
                 covering == 0;
        },
        kSoon);
    EXPECT_THAT(state, Contains(above));
    EXPECT_THAT(state, Contains(modal));
    EXPECT_EQ(covering, 0u) << "the dialog is not on top: " << Describe(covering) << " covers it";

    const std::vector<long> motif = client().Read(dialog, "_MOTIF_WM_HINTS").longs;
    ASSERT_EQ(motif.size(), 5u);
    ASSERT_TRUE(motif[0] & kMotifFunctionsGiven);
    // With ALL set, the other bits name the functions taken away.
    const long given = (motif[1] & kFunctionAll) ? ~motif[1] : motif[1];
    for (long function : {kFunctionClose, kFunctionMinimize, kFunctionMaximize, kFunctionResize})
      EXPECT_FALSE(given & function) << "function " << function << " allowed";
  }

  // The frame, as the window manager reports it, centred on the screen. The window
  // manager's own frame window holds it (metacity's is larger, by borders it leaves
  // invisible; fluxbox's has an X border). A window manager that reports the extents
  // only once the dialog is mapped (fluxbox) has it moved into place a moment later.
  void ExpectCentred(unsigned long dialog) {
    platform::Rect frame;
    const auto centred = [&] {
      const std::vector<long> extents = client().Read(dialog, "_NET_FRAME_EXTENTS").longs;
      if (extents.size() != 4) return false;
      const platform::Rect inside = client().Geometry(dialog);
      frame = {inside.x - static_cast<int>(extents[0]), inside.y - static_cast<int>(extents[2]),
               inside.width + static_cast<int>(extents[0] + extents[1]),
               inside.height + static_cast<int>(extents[2] + extents[3])};
      return std::abs(2 * frame.x + frame.width - kScreenWidth) <= 2 &&
             std::abs(2 * frame.y + frame.height - kScreenHeight) <= 2;
    };
    EXPECT_TRUE(watch_->Until(centred, 2s)) << "frame " << ::testing::PrintToString(frame);
    const platform::Rect drawn = client().OuterGeometry(client().Frame(dialog));
    EXPECT_TRUE(drawn.x <= frame.x && drawn.y <= frame.y &&
                drawn.x + drawn.width >= frame.x + frame.width &&
                drawn.y + drawn.height >= frame.y + frame.height)
        << "frame " << ::testing::PrintToString(frame) << " outside the frame window "
        << ::testing::PrintToString(drawn);
  }

  void ExpectTitleColour(unsigned long dialog, const DialogLook& look) {
    const Image image = Capture(dialog, look.caption[0] != '\0' ? look.caption : "untitled");
    ASSERT_FALSE(image.empty()) << "the dialog was never painted";
    EXPECT_GE(image.Count(look.titleColour, look.titleArea), 50);
    EXPECT_EQ(image.Count(look.otherColour, look.titleArea), 0);
  }

  // Waits for the index-th window to close by itself and checks when it did: the
  // time from its first map to its last unmap, whatever the window manager did between.
  void ExpectClosesOnTime(std::size_t index) {
    const auto life = WaitForClose(index, kDialogLife + 2s);
    ASSERT_TRUE(life.has_value()) << "window " << index << " did not close";
    EXPECT_LE(std::chrono::abs(*life - kDialogLife), kDialogSlack)
        << "window " << index << " closed after " << Milliseconds(*life) << " ms";
    // Never early: the index-th dialog's delay follows the press and the dialogs before it.
    ASSERT_TRUE(firstPress_.has_value());
    const auto sincePress = *Lives()[index].closed - *firstPress_;
    EXPECT_GE(sincePress, static_cast<int>(index) * kDialogLife)
        << "window " << index << " closed " << Milliseconds(sincePress) << " ms after the press";
  }

  // Once the second dialog is gone the program ends by itself, having shown nothing
  // more and never two dialogs at once.
  void ExpectEndsAfterTheDialogs() {
    EXPECT_EQ(WaitForExit(kSoon), 0) << demo_->Errors();
    const std::vector<Life> lives = Lives();
    ASSERT_EQ(lives.size(), 3u);
    ASSERT_TRUE(lives[1].closed.has_value());
    EXPECT_GE(lives[2].mapped, *lives[1].closed) << "the dialogs overlap";
    if (lives[0].closed && lives[2].closed) {
      EXPECT_GE(*lives[0].closed, *lives[2].closed) << "Form1 went before the dialogs";
    }
    EXPECT_EQ(demo_->Errors(), "");
  }

  // Waits until the dialog shows, on top and with the focus.
  void ExpectShownOnTopWithTheFocus(unsigned long dialog) {
    EXPECT_TRUE(watch_->Until(
        [&] {
          return client().Viewable(dialog) && Covering(dialog) == 0 && ActiveWindow() == dialog;
        },
        kSoon))
        << "the dialog " << (client().Viewable(dialog) ? "shows" : "does not show")
        << ", covered by " << Describe(Covering(dialog)) << ", the active window is "
        << Hex(ActiveWindow()) << " (dialog " << Hex(dialog) << ", Form1 " << Hex(main_) << ")";
  }

  // Lets a moment pass, watching windows meanwhile.
  void Pause(std::chrono::milliseconds length) {
    watch_->Until([] { return false; }, length);
  }
};

TEST_P(DemoDialogTest, OnePressShowsTwoTimedDialogsOneAfterTheOtherThenTheProgramEnds) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PressButton1());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("dialog " + std::to_string(i + 1));
    const Life dialog = WaitForShowing(1 + i);
    ASSERT_NE(dialog.window, 0u);
    ExpectDialogProperties(dialog.window, kDialogs[i]);
    ExpectCentred(dialog.window);
    ExpectTitleColour(dialog.window, kDialogs[i]);
    ExpectClosesOnTime(1 + i);
  }
  ExpectEndsAfterTheDialogs();
}

TEST_P(DemoDialogTest, DialogsIgnoreEscapeAndCloseRequestsAndCloseOnlyByTheirTimers) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PressButton1());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("dialog " + std::to_string(i + 1));
    const Life dialog = WaitForShowing(1 + i);
    ASSERT_NE(dialog.window, 0u);
    // Escape must reach the dialog to mean anything.
    ASSERT_TRUE(watch_->Until([&] { return ActiveWindow() == dialog.window; }, kSoon))
        << "the dialog never got the focus";
    ASSERT_NO_FATAL_FAILURE(Tool({"xdotool", "key", "Escape"}));
    // Through the window manager, as its close button would ask.
    ASSERT_NO_FATAL_FAILURE(Tool({"wmctrl", "-i", "-c", Hex(dialog.window)}));
    ExpectClosesOnTime(1 + i);
  }
  ExpectEndsAfterTheDialogs();
}

TEST_P(DemoDialogTest, ClicksOnTheMainFormWhileADialogShowsDoNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PressButton1());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("dialog " + std::to_string(i + 1));
    const Life dialog = WaitForShowing(1 + i);
    ASSERT_NE(dialog.window, 0u);
    ASSERT_NO_FATAL_FAILURE(PressButton1());
    ASSERT_NO_FATAL_FAILURE(Click(main_, 40, 200));
    // The window manager raises and focuses what is clicked; give it a moment, and
    // the dialog a moment more to take the focus back where it went to Form1.
    Pause(300ms);
    ExpectShownOnTopWithTheFocus(dialog.window);
    ExpectClosesOnTime(1 + i);
  }
  ExpectEndsAfterTheDialogs();
}

// A request to minimise the dialog (which it does not offer) loses nothing: a window
// manager refuses it, or iconifies the dialog (openbox with Form1, the others alone), which
// then asks once to be shown again and comes back by itself, on top with the focus. And
// stay-on-top holds against other programs too.
TEST_P(DemoDialogTest, DialogsComeBackFromBeingMinimisedAndStayAboveOtherPrograms) {
  const bool iconifies = GetParam() != WindowManager::Icewm;
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PressButton1());
  {
    SCOPED_TRACE("dialog 1, minimised");
    const Life dialog = WaitForShowing(1);
    ASSERT_NE(dialog.window, 0u);
    ASSERT_TRUE(watch_->Until([&] { return ActiveWindow() == dialog.window; }, kSoon))
        << "the dialog never got the focus";
    ASSERT_NO_FATAL_FAILURE(Tool({"xdotool", "windowminimize", std::to_string(dialog.window)}));
    // A window manager acts on the request at once; a second later it has refused it or
    // iconified the dialog, and the dialog has asked to be shown again.
    Pause(1s);
    ExpectShownOnTopWithTheFocus(dialog.window);
    EXPECT_TRUE(client().Viewable(main_)) << "Form1 stayed minimised";
    // Each showing after the first follows an iconify: one, or none when refused.
    EXPECT_EQ(ShowingsOf(dialog.window), iconifies ? 2u : 1u);
    ExpectClosesOnTime(1);
    EXPECT_EQ(ShowingsOf(dialog.window), iconifies ? 2u : 1u) << "iconified again";
  }
  {
    SCOPED_TRACE("dialog 2, another program activated");
    const Life dialog = WaitForShowing(2);
    ASSERT_NE(dialog.window, 0u);
    ASSERT_TRUE(watch_->Until([&] { return ActiveWindow() == dialog.window; }, kSoon))
        << "the dialog never got the focus";
    // Over the dialog's place, as a window the user brings forward would be.
    const unsigned long other = client().OpenWindow("Other", {300, 250, 424, 268});
    ASSERT_TRUE(watch_->Until([&] { return client().Viewable(other); }, kSoon));
    ASSERT_NO_FATAL_FAILURE(Tool({"xdotool", "windowactivate", std::to_string(other)}));
    EXPECT_TRUE(watch_->Until([&] { return ActiveWindow() == other; }, kSoon))
        << "the other program never got the focus";
    Pause(300ms);
    EXPECT_EQ(Covering(dialog.window), 0u)
        << Describe(Covering(dialog.window)) << " covers the dialog";
    ExpectClosesOnTime(2);
  }
  ExpectEndsAfterTheDialogs();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DemoDialogTest,
                         ::testing::ValuesIn(tests::kWindowManagers),
                         [](const auto& info) { return std::string(tests::Name(info.param)); });

// Losing the X server ends the program with one line and exit code 1, whether it
// waits in its main loop or in a dialog's.
class DemoLostDisplayTest : public DemoTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DemoLostDisplayTest, EndsTheProgramWithinASecond) {
  const bool inDialog = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start());
  if (inDialog) {
    ASSERT_NO_FATAL_FAILURE(PressButton1());
    ASSERT_NE(WaitForShowing(1).window, 0u);
  }
  client_.reset();
  watch_.reset();
  server_.Kill();
  const auto killed = Clock::now();
  const std::optional<int> code = demo_->Wait(kSoon);
  ASSERT_TRUE(code.has_value()) << "the program still runs without its display";
  EXPECT_LT(Clock::now() - killed, 1s);
  EXPECT_EQ(*code, 1);
  const std::string& errors = demo_->Errors();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

INSTANTIATE_TEST_SUITE_P(Moments, DemoLostDisplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InADialog" : "Idle"; });

// Without a display there is nothing to show: one line that says which to set.
TEST(DemoWithoutDisplayTest, SaysToSetDISPLAYAndExitsWithCode1) {
  for (const std::string display : {"", ":9987"}) {
    SCOPED_TRACE("DISPLAY=" + display);
    Process demo({TIMEDMSG_DEMO}, display);
    const std::optional<int> code = demo.Wait(kSoon);
    ASSERT_TRUE(code.has_value()) << "the program hangs";
    EXPECT_EQ(*code, 1);
    EXPECT_THAT(demo.Errors(), HasSubstr("DISPLAY"));
    EXPECT_EQ(std::count(demo.Errors().begin(), demo.Errors().end(), '\n'), 1) << demo.Errors();
  }
}

}  // namespace

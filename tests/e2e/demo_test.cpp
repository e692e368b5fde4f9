// The real demo program on a private Xvfb under openbox, driven with xdotool and wmctrl
// and watched as a user and the window manager see it. Each test has its own server,
// so CTest runs them side by side; each takes the real seconds its dialogs last.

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
#include "tools/windowshots/process.h"
#include "tools/windowshots/screenshot.h"

namespace platform {
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}
}  // namespace platform

namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using tests::XClient;
using tests::e2e::Clock;
using tests::e2e::Image;
using tests::e2e::Process;
using tests::e2e::Showing;
using tests::e2e::WindowWatch;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr auto kDialogLife = 6000ms;
constexpr auto kDialogSlack = 100ms;
// Bounds for what should take a moment: a window appearing, the program ending.
constexpr auto kSoon = 5s;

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

long Milliseconds(Clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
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

class DemoTest : public ::testing::Test {
 protected:
  DemoTest()
      : server_({.width = kScreenWidth, .height = kScreenHeight, .windowManager = true}),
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

  // The index-th window the program showed, waiting for it a while. When it does not
  // come, the test fails and the showing's window is 0.
  Showing WaitForShowing(std::size_t index, std::chrono::milliseconds limit = kSoon) {
    const bool shown = watch_->Until([&] { return Showings().size() > index; }, limit);
    EXPECT_TRUE(shown) << "window " << index << " of the program never showed; "
                       << "the program " << (demo_->Running() ? "still runs" : "ended")
                       << "; its errors: " << demo_->Errors();
    return shown ? Showings()[index] : Showing{};
  }

  // Waits until the index-th showing ends and gives how long it lasted.
  std::optional<Clock::duration> WaitForClose(std::size_t index, std::chrono::milliseconds limit) {
    if (!watch_->Until([&] { return !Showings()[index].Open(); }, limit)) return std::nullopt;
    const Showing s = Showings()[index];
    return *s.closed - s.mapped;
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
    Click(main_, kButton1.x + kButton1.width / 2, kButton1.y + kButton1.height / 2);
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

  tests::XServer server_;
  std::unique_ptr<WindowWatch> watch_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<Process> demo_;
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
  EXPECT_EQ(Showings().size(), 1u) << "a dialog showed";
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

class DemoDialogTest : public DemoTest {
 protected:
  // What the window manager must see of a dialog: its caption, a modal dialog for
  // Form1 on top of everything, and no close function.
  void ExpectDialogProperties(unsigned long dialog, const DialogLook& look) {
    EXPECT_EQ(client().Read(dialog, "_NET_WM_NAME").bytes, look.caption);
    EXPECT_EQ(client().Read(dialog, "WM_NAME").bytes, look.caption);
    EXPECT_EQ(client().Read(dialog, "_NET_WM_WINDOW_TYPE").longs,
              client().Atoms("_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_EQ(client().Read(dialog, "WM_TRANSIENT_FOR").longs,
              std::vector<long>{static_cast<long>(main_)});
    const std::vector<long> state = client().Read(dialog, "_NET_WM_STATE").longs;
    EXPECT_THAT(state, Contains(client().Atoms("_NET_WM_STATE_ABOVE")[0]));
    EXPECT_THAT(state, Contains(client().Atoms("_NET_WM_STATE_MODAL")[0]));
    EXPECT_EQ(TopWindow(), dialog) << "the dialog is not on top";

    const std::vector<long> motif = client().Read(dialog, "_MOTIF_WM_HINTS").longs;
    ASSERT_EQ(motif.size(), 5u);
    ASSERT_TRUE(motif[0] & kMotifFunctionsGiven);
    // With ALL set, the other bits name the functions taken away.
    const long given = (motif[1] & kFunctionAll) ? ~motif[1] : motif[1];
    for (long function : {kFunctionClose, kFunctionMinimize, kFunctionMaximize, kFunctionResize})
      EXPECT_FALSE(given & function) << "function " << function << " allowed";
  }

  // The frame, as the window manager reports it, centred on the screen.
  void ExpectCentred(unsigned long dialog) {
    const std::vector<long> extents = client().Read(dialog, "_NET_FRAME_EXTENTS").longs;
    ASSERT_EQ(extents.size(), 4u);
    const platform::Rect inside = client().Geometry(dialog);
    const platform::Rect frame = client().Geometry(client().Frame(dialog));
    EXPECT_EQ(frame, (platform::Rect{inside.x - static_cast<int>(extents[0]),
                                     inside.y - static_cast<int>(extents[2]),
                                     inside.width + static_cast<int>(extents[0] + extents[1]),
                                     inside.height + static_cast<int>(extents[2] + extents[3])}));
    EXPECT_LE(std::abs(2 * frame.x + frame.width - kScreenWidth), 2) << frame.x;
    EXPECT_LE(std::abs(2 * frame.y + frame.height - kScreenHeight), 2) << frame.y;
  }

  void ExpectTitleColour(unsigned long dialog, const DialogLook& look) {
    const Image image = Capture(dialog, look.caption[0] != '\0' ? look.caption : "untitled");
    ASSERT_FALSE(image.empty()) << "the dialog was never painted";
    EXPECT_GE(image.Count(look.titleColour, look.titleArea), 50);
    EXPECT_EQ(image.Count(look.otherColour, look.titleArea), 0);
  }

  // Waits for the dialog to close by itself and checks when it did.
  void ExpectClosesOnTime(std::size_t index) {
    const auto life = WaitForClose(index, kDialogLife + 2s);
    ASSERT_TRUE(life.has_value()) << "dialog " << index << " did not close";
    EXPECT_LE(std::chrono::abs(*life - kDialogLife), kDialogSlack)
        << "dialog " << index << " closed after " << Milliseconds(*life) << " ms";
  }

  // Once the second dialog is gone the program ends by itself, having shown nothing
  // more and never two dialogs at once.
  void ExpectEndsAfterTheDialogs() {
    EXPECT_EQ(WaitForExit(kSoon), 0) << demo_->Errors();
    const std::vector<Showing> shown = Showings();
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_TRUE(shown[1].closed.has_value());
    EXPECT_GE(shown[2].mapped, *shown[1].closed) << "the dialogs overlap";
    if (shown[0].closed && shown[2].closed) {
      EXPECT_GE(*shown[0].closed, *shown[2].closed) << "Form1 went before the dialogs";
    }
    EXPECT_EQ(demo_->Errors(), "");
  }

  // Lets a moment pass, watching windows meanwhile.
  void Pause(std::chrono::milliseconds length) {
    watch_->Until([] { return false; }, length);
  }
};

TEST_F(DemoDialogTest, OnePressShowsTwoTimedDialogsOneAfterTheOtherThenTheProgramEnds) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PressButton1());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("dialog " + std::to_string(i + 1));
    const Showing dialog = WaitForShowing(1 + i);
    ASSERT_NE(dialog.window, 0u);
    ExpectDialogProperties(dialog.window, kDialogs[i]);
    ExpectCentred(dialog.window);
    ExpectTitleColour(dialog.window, kDialogs[i]);
    ExpectClosesOnTime(1 + i);
  }
  ExpectEndsAfterTheDialogs();
}

TEST_F(DemoDialogTest, DialogsIgnoreEscapeAndCloseRequestsAndCloseOnlyByTheirTimers) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PressButton1());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("dialog " + std::to_string(i + 1));
    const Showing dialog = WaitForShowing(1 + i);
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

TEST_F(DemoDialogTest, ClicksOnTheMainFormWhileADialogShowsDoNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PressButton1());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("dialog " + std::to_string(i + 1));
    const Showing dialog = WaitForShowing(1 + i);
    ASSERT_NE(dialog.window, 0u);
    ASSERT_NO_FATAL_FAILURE(PressButton1());
    ASSERT_NO_FATAL_FAILURE(Click(main_, 40, 200));
    // The window manager raises and focuses what is clicked; give it a moment.
    Pause(300ms);
    EXPECT_EQ(TopWindow(), dialog.window) << "the dialog went under";
    EXPECT_EQ(ActiveWindow(), dialog.window) << "the dialog lost the focus";
    ExpectClosesOnTime(1 + i);
  }
  ExpectEndsAfterTheDialogs();
}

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

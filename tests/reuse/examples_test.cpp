// The examples, built against the installed package, on a private Xvfb under openbox: each
// shows its main window, its button pressed as a user presses it shows its timed message,
// which goes by itself after its delay, and closing the main window ends the program. And
// the demo as the .deb installs it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/x11/testing/windowwatch.h"
#include "platform/x11/testing/xclient.h"
#include "platform/x11/testing/xserver.h"
#include "tests/support/realbounds.h"
#include "tools/windowshots/process.h"
#include "tools/windowshots/screenshot.h"

namespace {

using namespace std::chrono_literals;
using tests::kDialogSlack;
using tests::kSoon;
using tests::XClient;
using tests::e2e::Process;
using tests::e2e::Showing;
using tests::e2e::WindowWatch;

struct Example {
  const char* name;
  const char* program;
  const char* title;     // the main window's
  int buttonX, buttonY;  // the button's centre in the main window's client area
  const char* dialogCaption;
  std::chrono::milliseconds delay;
};

void PrintTo(const Example& e, std::ostream* os) {
  *os << e.name;
}

const Example kExamples[] = {
    {"HelloTimedmsg", HELLO_TIMEDMSG, "Hello", 120, 50, "Hello", 3s},
    {"HelloTimedmsgPkgConfig", HELLO_TIMEDMSG_PKGCONFIG, "Hello", 120, 50, "Hello", 3s},
    {"OwnForm", OWN_FORM, "Own form", 160, 116, "Own form", 2s},
    {"OwnFormPkgConfig", OWN_FORM_PKGCONFIG, "Own form", 160, 116, "Own form", 2s},
};

std::string Hex(unsigned long window) {
  std::ostringstream s;
  s << "0x" << std::hex << window;
  return s.str();
}

class ExampleRun : public ::testing::TestWithParam<Example> {
 protected:
  ExampleRun()
      : server_({.windowManager = true}),
        watch_(std::make_unique<WindowWatch>(server_.DisplayName())),
        client_(std::make_unique<XClient>(server_.DisplayName())) {}

  std::vector<Showing> Showings() const { return watch_->ShowingsOf(program_->Pid()); }

  bool WaitForShowings(std::size_t count) {
    return watch_->Until([&] { return Showings().size() >= count; }, kSoon);
  }

  // Waits until the window is painted and keeps its picture in the build tree, for a look
  // when a test fails.
  bool Painted(unsigned long window, const std::string& what) {
    const tests::e2e::Image image = tests::e2e::CapturePainted(*client_, window);
    if (image.empty()) return false;
    std::filesystem::create_directories(REUSE_SHOTS_DIR);
    tests::e2e::SavePng(image,
                        std::string(REUSE_SHOTS_DIR) + "/" + GetParam().name + "-" + what + ".png");
    return true;
  }

  void Tool(const std::vector<std::string>& argv) {
    Process tool(argv, server_.DisplayName());
    ASSERT_TRUE(watch_->Until([&] { return !tool.Running(); }, kSoon)) << argv[0] << " hung";
    ASSERT_EQ(tool.Wait(0ms), 0) << argv[0] << " failed: " << tool.Errors();
  }

  tests::XServer server_;
  std::unique_ptr<WindowWatch> watch_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<Process> program_;
};

TEST_P(ExampleRun, PressingItsButtonShowsItsTimedMessage) {
  const Example& example = GetParam();
  program_ =
      std::make_unique<Process>(std::vector<std::string>{example.program}, server_.DisplayName());
  ASSERT_TRUE(WaitForShowings(1)) << "the main window never showed: " << program_->Errors();
  const unsigned long main = Showings()[0].window;
  EXPECT_EQ(client_->Read(main, "_NET_WM_NAME").bytes, example.title);
  ASSERT_TRUE(Painted(main, "main")) << "the main window was never painted";

  const auto clicked = tests::e2e::Clock::now();
  ASSERT_NO_FATAL_FAILURE(
      Tool({"xdotool", "mousemove", "--window", std::to_string(main),
            std::to_string(example.buttonX), std::to_string(example.buttonY), "click", "1"}));
  ASSERT_TRUE(WaitForShowings(2)) << "no dialog came: " << program_->Errors();
  const Showing dialog = Showings()[1];
  EXPECT_EQ(client_->Read(dialog.window, "_NET_WM_NAME").bytes, example.dialogCaption);
  EXPECT_TRUE(Painted(dialog.window, "dialog")) << "the dialog was never painted";
  ASSERT_TRUE(watch_->Until([&] { return !Showings()[1].Open(); }, example.delay + 2s))
      << "the dialog did not go";
  const auto life = *Showings()[1].closed - dialog.mapped;
  EXPECT_LE(std::chrono::abs(life - example.delay), kDialogSlack)
      << "the dialog lasted " << std::chrono::duration_cast<std::chrono::milliseconds>(life).count()
      << " ms";
  EXPECT_GE(*Showings()[1].closed - clicked, example.delay) << "the dialog went before its delay";
  EXPECT_TRUE(Showings()[0].Open()) << "the main window went with the dialog";

  ASSERT_NO_FATAL_FAILURE(Tool({"wmctrl", "-i", "-c", Hex(main)}));
  watch_->Until([&] { return !program_->Running(); }, kSoon);
  EXPECT_EQ(program_->Wait(0ms), 0) << program_->Errors();
  EXPECT_EQ(program_->Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRun, ::testing::ValuesIn(kExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo as the .deb installs it, unpacked into a directory: its main window shows,
// painted, and closing it ends the program.
TEST(PackagedDemo, ShowsItsMainWindow) {
  tests::XServer server({.windowManager = true});
  WindowWatch watch(server.DisplayName());
  XClient client(server.DisplayName());
  Process demo({PACKAGED_DEMO}, server.DisplayName());
  auto showings = [&] { return watch.ShowingsOf(demo.Pid()); };
  ASSERT_TRUE(watch.Until([&] { return !showings().empty(); }, kSoon))
      << "its main window never showed: " << demo.Errors();
  const unsigned long main = showings()[0].window;
  EXPECT_EQ(client.Read(main, "_NET_WM_NAME").bytes, "Form1");
  EXPECT_FALSE(tests::e2e::CapturePainted(client, main).empty()) << "never painted";

  Process close({"wmctrl", "-i", "-c", Hex(main)}, server.DisplayName());
  ASSERT_TRUE(watch.Until([&] { return !demo.Running(); }, kSoon)) << "it did not end";
  EXPECT_EQ(demo.Wait(0ms), 0) << demo.Errors();
}

}  // namespace

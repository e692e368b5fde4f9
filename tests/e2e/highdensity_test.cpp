// The demo on a private Xvfb under openbox whose resources say Xft.dpi: 192, as a desktop
// at twice the scale sets them: its windows come twice as large in the server's pixels,
// centred in them, and a click at Button1 in those pixels presses it; TIMEDMSG_SCALE=1
// brings back the sizes of a 96 dpi screen.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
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
using tests::kSoon;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr std::uint32_t kBlack = 0x000000;

struct ScaleCase {
  const char* name;
  const char* environment;  // TIMEDMSG_SCALE, nullptr for unset
  int scale;                // what the windows should be drawn at
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class HighDensityDemo : public ::testing::TestWithParam<ScaleCase> {
 protected:
  HighDensityDemo()
      : server_({.width = kScreenWidth, .height = kScreenHeight, .windowManager = true}),
        client_(server_.DisplayName()) {}
  ~HighDensityDemo() override { unsetenv("TIMEDMSG_SCALE"); }

  tests::XServer server_;
  tests::XClient client_;
};

TEST_P(HighDensityDemo, WindowsComeAtTheDesktopsScaleCentredAndTakeClicksInItsPixels) {
  const ScaleCase& c = GetParam();
  ASSERT_EQ(server_.Run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                         "RESOURCE_MANAGER", "Xft.antialias:\t1\nXft.dpi:\t192\n"}),
            0);
  if (c.environment != nullptr) setenv("TIMEDMSG_SCALE", c.environment, 1);
  tests::e2e::WindowWatch watch(server_.DisplayName());
  tests::e2e::Process demo({TIMEDMSG_DEMO}, server_.DisplayName());
  auto showing = [&](std::size_t index) -> unsigned long {
    const bool shown =
        watch.Until([&] { return watch.ShowingsOf(demo.Pid()).size() > index; }, kSoon);
    EXPECT_TRUE(shown) << "window " << index << " never showed; errors: " << demo.Errors();
    return shown ? watch.ShowingsOf(demo.Pid())[index].window : 0;
  };

  const unsigned long main = showing(0);
  ASSERT_NE(main, 0u);
  const platform::Rect client = client_.Geometry(main);
  EXPECT_EQ(client.width, 427 * c.scale);
  EXPECT_EQ(client.height, 273 * c.scale);
  const tests::e2e::Image image = tests::e2e::CapturePainted(client_, main);
  ASSERT_FALSE(image.empty()) << "Form1 was never painted";
  // Button1's black frame at (232, 64), as wide as a logical pixel.
  EXPECT_EQ(image.at(232 * c.scale, 64 * c.scale), kBlack);
  EXPECT_EQ(image.at(232 * c.scale + c.scale - 1, 64 * c.scale + c.scale - 1), kBlack);
  EXPECT_NE(image.at(232 * c.scale + c.scale, 64 * c.scale + c.scale), kBlack);

  // Button1's centre, (269, 75) in logical pixels.
  tests::e2e::Process click(
      {"xdotool", "mousemove", "--window", std::to_string(main), std::to_string(269 * c.scale),
       std::to_string(75 * c.scale), "click", "1"},
      server_.DisplayName());
  ASSERT_TRUE(watch.Until([&] { return !click.Running(); }, kSoon)) << "xdotool hung";
  ASSERT_EQ(click.Wait(0ms), 0) << click.Errors();

  const unsigned long dialog = showing(1);
  ASSERT_NE(dialog, 0u) << "the click did not press Button1";
  const platform::Rect inside = client_.Geometry(dialog);
  EXPECT_EQ(inside.width, 269 * c.scale);
  EXPECT_EQ(inside.height, 103 * c.scale);
  // The frame centred on the screen within a pixel.
  const platform::Rect frame = client_.Geometry(client_.Frame(dialog));
  EXPECT_LE(std::abs(2 * frame.x + frame.width - kScreenWidth), 2) << frame.x;
  EXPECT_LE(std::abs(2 * frame.y + frame.height - kScreenHeight), 2) << frame.y;
  EXPECT_EQ(demo.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Xft192, HighDensityDemo,
                         ::testing::Values(ScaleCase{"FromXftDpi", nullptr, 2},
                                           ScaleCase{"OverriddenByTheEnvironment", "1", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

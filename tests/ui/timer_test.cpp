/*
 * Tests when a ui::TTimer runs, ticks and stops, on the display's virtual clock, so the expected
 * times are exact. Ticking makes timers that append their tick times to the shared ticks vector,
 * and RunFor handles messages until a stop timer of its own fires. The tests that expect ticks
 * therefore create their timers first, call RunFor, and then look at what was recorded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/sysutils.h"
#include "tests/support/protocol.h"
#include "tests/support/ui_fixture.h"
#include "ui/extctrls.h"
#include "ui/timerqueue.h"

namespace {

using std::chrono::milliseconds;
using uitest::UiTest;

class Timers : public UiTest {
 protected:
  // Runs the loop until the virtual clock has moved on by `span`.
  void RunFor(platform::Time span) {
    // The stop timer is destroyed on return, so it doesn't show in later counts. The span must be
    // at least 1 ms: a timer with interval 0 doesn't run, and the loop would not end.
    ui::TTimer stop(&App());
    bool done = false;
    stop.SetInterval(
        static_cast<std::uint32_t>(std::chrono::duration_cast<milliseconds>(span).count()));
    stop.SetOnTimer([&](core::TObject*) { done = true; });
    while (!done)
      App().HandleMessage();
  }

  // A timer that records the virtual time of each tick.
  ui::TTimer* Ticking(std::uint32_t interval) {
    auto* timer = new ui::TTimer(&App());
    timer->SetInterval(interval);
    timer->SetOnTimer([this](core::TObject*) { ticks.push_back(Display().Now()); });
    return timer;
  }

  std::vector<platform::Time> ticks;
};

TEST_F(Timers, AnEnabledTimerTicksEveryInterval) {
  ui::TTimer* timer = Ticking(250);
  platform::Time start = Display().Now();
  RunFor(milliseconds(1000));
  // The fourth tick falls due at 1000 ms together with RunFor's stop timer and has to be handled
  // before it.
  ASSERT_EQ(ticks.size(), 4u);
  EXPECT_EQ(ticks[0] - start, milliseconds(250));
  EXPECT_EQ(ticks[3] - start, milliseconds(1000));
  EXPECT_TRUE(timer->Running());
}

TEST_F(Timers, ADisabledTimerAZeroIntervalOrNoHandlerDoNotRun) {
  ui::TTimer* disabled = Ticking(100);
  disabled->SetEnabled(false);
  ui::TTimer* zero = Ticking(0);
  auto* silent = new ui::TTimer(&App());
  silent->SetInterval(100);
  EXPECT_FALSE(disabled->Running());
  EXPECT_FALSE(zero->Running());
  EXPECT_FALSE(silent->Running());
  // Enabled is only the setting; running also takes an interval above 0 and a handler.
  EXPECT_TRUE(silent->Enabled());
  RunFor(milliseconds(1000));
  EXPECT_TRUE(ticks.empty());
  EXPECT_EQ(uitest::TimersOf(App()).Count(), 0u);
}

TEST_F(Timers, ChangingTheIntervalRestartsTheCount) {
  ui::TTimer* timer = Ticking(1000);
  platform::Time start = Display().Now();
  RunFor(milliseconds(600));
  timer->SetInterval(1000);  // unchanged: keeps counting
  // The new interval counts from here, at 600 ms, so the tick comes at 1100. The one after it
  // would be due at 1600, past the end at 1200.
  timer->SetInterval(500);
  RunFor(milliseconds(600));
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0] - start, milliseconds(1100));
}

TEST_F(Timers, EnablingATimerWhenTheTableIsFullRaisesAndLeavesItDisabled) {
  App().SetTimerLimit(1);
  Ticking(100);
  auto* second = new ui::TTimer(&App());
  // Disabled before it gets a handler, so that it doesn't try to start until the try block.
  second->SetEnabled(false);
  second->SetOnTimer([](core::TObject*) {});
  try {
    second->SetEnabled(true);
    FAIL() << "a timer beyond the limit started";
  } catch (const core::EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  EXPECT_FALSE(second->Enabled());
  EXPECT_FALSE(second->Running());
  EXPECT_EQ(App().TimerLimit(), 1u);
}

TEST_F(Timers, ATimerDoesNotRunWhileLoadingAndStopsWhenDestroyed) {
  auto* timer = new ui::TTimer(&App());
  timer->BeginLoading();
  timer->SetInterval(100);
  timer->SetOnTimer([this](core::TObject*) { ticks.push_back(Display().Now()); });
  EXPECT_FALSE(timer->Running());
  timer->Loaded();
  EXPECT_TRUE(timer->Running());
  EXPECT_EQ(uitest::TimersOf(App()).Count(), 1u);
  delete timer;
  EXPECT_EQ(uitest::TimersOf(App()).Count(), 0u);
  RunFor(milliseconds(500));
  EXPECT_TRUE(ticks.empty());
}

TEST_F(Timers, ATimerMayBeDestroyedInItsOwnHandler) {
  auto* timer = new ui::TTimer(&App());
  int ticksSeen = 0;
  timer->SetInterval(100);
  timer->SetOnTimer([&](core::TObject*) {
    ++ticksSeen;
    // Deleting comes last, since the handler belongs to the timer and its captures may go with it.
    delete timer;
  });
  RunFor(milliseconds(500));
  EXPECT_EQ(ticksSeen, 1);
  EXPECT_EQ(uitest::TimersOf(App()).Count(), 0u);
}

TEST_F(Timers, AnErrorFromOnTimerIsShownAndTheTimerGoesOn) {
  ui::TTimer* timer = Ticking(100);
  // Replaces the recording handler; the time is noted before the throw, so failed ticks count too.
  timer->SetOnTimer([this](core::TObject*) {
    ticks.push_back(Display().Now());
    throw core::EConvertError("tick failed");
  });
  std::vector<std::string> errors;
  App().SetOnException(
      [&](core::TObject*, const std::exception& e) { errors.push_back(e.what()); });
  RunFor(milliseconds(300));
  EXPECT_EQ(ticks.size(), 3u);
  EXPECT_EQ(errors.size(), 3u);
}

}  // namespace

/*
 * Tests the timer queue without a clock: the caller passes the current time to Add and RunDue, so
 * a test sets time by its arguments. RunDue calls what is due and arms it again, and NextDeadline
 * tells when to come back.
 */
#include "ui/timerqueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/sysutils.h"

namespace {

using std::chrono::milliseconds;

TEST(TimerQueue, FiresInDeadlineOrderAndRearmsEachPeriod) {
  ui::TimerQueue queue;
  std::vector<std::string> log;
  queue.Add(milliseconds(0), milliseconds(300), [&] { log.push_back("slow"); });
  queue.Add(milliseconds(0), milliseconds(100), [&] { log.push_back("fast"); });
  EXPECT_EQ(queue.NextDeadline(), milliseconds(100));
  // At 300 "slow" has waited since 0, while "fast" was armed again at 200.
  for (int t = 100; t <= 300; t += 100)
    queue.RunDue(milliseconds(t));
  // At 300 both are due: the one armed first goes first.
  EXPECT_EQ(log, (std::vector<std::string>{"fast", "fast", "slow", "fast"}));
  EXPECT_EQ(queue.NextDeadline(), milliseconds(400));
}

TEST(TimerQueue, ACallbackMayRemoveItselfAndOthers) {
  ui::TimerQueue queue;
  int a = 0;
  int b = 0;
  ui::TimerQueue::Id idA = 0;
  ui::TimerQueue::Id idB = 0;
  // The ids are captured by reference, because idA gets its value only after the callback is made.
  idA = queue.Add(milliseconds(0), milliseconds(10), [&] {
    ++a;
    queue.Remove(idA);
    queue.Remove(idB);
  });
  idB = queue.Add(milliseconds(0), milliseconds(10), [&] { ++b; });
  // RunDue returns how many callbacks ran; the second was due but already removed.
  EXPECT_EQ(queue.RunDue(milliseconds(10)), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_EQ(queue.NextDeadline(), std::nullopt);
}

TEST(TimerQueue, MissedPeriodsFireOnceNotInABurst) {
  ui::TimerQueue queue;
  int fired = 0;
  queue.Add(milliseconds(0), milliseconds(10), [&] { ++fired; });
  queue.RunDue(milliseconds(95));
  EXPECT_EQ(fired, 1);
  // The next period counts from the late run, 95 + 10, not from the missed deadlines.
  EXPECT_EQ(queue.NextDeadline(), milliseconds(105));
}

TEST(TimerQueue, RefusesTimersBeyondTheLimit) {
  ui::TimerQueue queue;
  queue.SetLimit(2);
  queue.Add(milliseconds(0), milliseconds(1), [] {});
  auto id = queue.Add(milliseconds(0), milliseconds(1), [] {});
  try {
    queue.Add(milliseconds(0), milliseconds(1), [] {});
    FAIL() << "a third timer was armed";
  } catch (const core::EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  // Removing a timer frees its place under the limit.
  queue.Remove(id);
  EXPECT_NO_THROW(queue.Add(milliseconds(0), milliseconds(1), [] {}));
}

}  // namespace

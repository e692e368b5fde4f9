/*
 * Exercises the queue of idle work by itself, without an application or a display. The time and
 * whether input is waiting are plain arguments to RunDue, so the tests choose both and no clock is
 * involved. Tasks enter with an owner and the time they were queued, and leave by being run, by
 * being removed or by their owner's destruction.
 */
#include "ui/idlequeue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

// RunDue hands each task to a runner given by the caller; this one simply calls it.
void RunTask(const ui::IdleQueue::Task& task) {
  task();
}

TEST(IdleQueue, RunsOldestFirstAndWhatATaskQueuesWaitsForTheNextTime) {
  core::TComponent owner(nullptr);
  ui::IdleQueue queue;
  std::vector<std::string> log;
  queue.Add(&owner, milliseconds(0), [&] {
    log.push_back("first");
    queue.Add(&owner, milliseconds(0), [&] { log.push_back("queued by first"); });
  });
  queue.Add(&owner, milliseconds(0), [&] { log.push_back("second"); });
  // The return value counts the tasks run. The one added during this call is not among them,
  // though it is already due.
  EXPECT_EQ(queue.RunDue(milliseconds(0), false, RunTask), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(queue.RunDue(milliseconds(0), false, RunTask), 1);
  EXPECT_EQ(log.back(), "queued by first");
  EXPECT_TRUE(queue.Empty());
}

// Behind input a task waits, but no longer than kLatest after it was queued.
TEST(IdleQueue, BehindInputOnlyTheTasksThatWaitedTheLongestRun) {
  core::TComponent owner(nullptr);
  ui::IdleQueue queue;
  std::vector<int> ran;
  queue.Add(&owner, milliseconds(0), [&] { ran.push_back(0); });
  queue.Add(&owner, milliseconds(30), [&] { ran.push_back(30); });
  EXPECT_EQ(queue.Deadline(), milliseconds(50));
  // The limit is 50 ms after queuing, so the tasks fall due at 0 + 50 = 50 and 30 + 50 = 80. At 49
  // neither is due, at 50 just the first.
  EXPECT_EQ(queue.RunDue(milliseconds(49), true, RunTask), 0);
  EXPECT_EQ(queue.RunDue(milliseconds(50), true, RunTask), 1);
  EXPECT_EQ(ran, std::vector<int>{0});
  EXPECT_EQ(queue.Deadline(), milliseconds(80));
  // With no input waiting the deadline does not matter, so the second task runs at 60 although it
  // has until 80.
  EXPECT_EQ(queue.RunDue(milliseconds(60), false, RunTask), 1);
  EXPECT_EQ(ran, (std::vector<int>{0, 30}));
  EXPECT_EQ(queue.Deadline(), std::nullopt);
}

// What a task holds is let go of when its owner goes, and a task that destroys another
// task's owner, or its own, takes that work with it.
TEST(IdleQueue, ATaskGoesUnrunWithItsOwner) {
  auto* gone = new core::TComponent(nullptr);
  auto* freedByATask = new core::TComponent(nullptr);
  auto* freesItself = new core::TComponent(nullptr);
  core::TComponent stays(nullptr);
  ui::IdleQueue queue;
  auto held = std::make_shared<int>(0);
  std::vector<std::string> ran;
  queue.Add(gone, milliseconds(0), [&ran, held] { ran.push_back("gone"); });
  queue.Add(freesItself, milliseconds(0), [&] {
    ran.push_back("frees itself");
    delete freesItself;
  });
  queue.Add(&stays, milliseconds(0), [&] {
    ran.push_back("frees another");
    delete freedByATask;
  });
  queue.Add(freedByATask, milliseconds(0), [&] { ran.push_back("freed by a task"); });
  const ui::IdleQueue::Id removed =
      queue.Add(&stays, milliseconds(0), [&] { ran.push_back("removed"); });
  delete gone;
  // The task held a second reference through its capture. A count of 1 shows the capture was
  // destroyed with the owner, before any run.
  EXPECT_EQ(held.use_count(), 1);
  queue.Remove(removed);
  queue.Remove(removed);  // already gone: nothing
  EXPECT_EQ(queue.RunDue(milliseconds(0), false, RunTask), 2);
  EXPECT_EQ(ran, (std::vector<std::string>{"frees itself", "frees another"}));
  EXPECT_TRUE(queue.Empty());
}

}  // namespace

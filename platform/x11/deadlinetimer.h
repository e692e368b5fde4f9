#pragma once
// A timerfd on the monotonic clock, armed for an absolute deadline, so that one
// poll waits for the X connection and the deadline together and wakes on time.

#include <optional>

#include "platform/display.h"

namespace platform::x11 {

// CLOCK_MONOTONIC, the clock of Display::Now and of every deadline.
Time MonotonicNow();

class DeadlineTimer {
 public:
  DeadlineTimer();
  ~DeadlineTimer();
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;

  int Fd() const { return fd_; }
  // Arms for the deadline, or disarms without one; a deadline already past fires at once.
  void Set(std::optional<Time> deadline);
  // Consumes a pending expiry so that the descriptor stops being readable.
  void Acknowledge();

 private:
  int fd_ = -1;
  std::optional<Time> armed_;
};

}  // namespace platform::x11

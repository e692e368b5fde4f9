/*
 * Keeps one absolute deadline in a kernel timer and mirrors it in armed_, so that asking for the
 * same deadline again costs no system call. Set and Acknowledge keep the mirror in step.
 */
#include "platform/x11/deadlinetimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

namespace platform::x11 {
namespace {

timespec ToTimespec(Time t) {
  const auto ns = t.count();
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

Time MonotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

DeadlineTimer::DeadlineTimer() {
  fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0) {
    throw DisplayError(std::string("cannot create a timer for the display: ") +
                       std::strerror(errno));
  }
}

DeadlineTimer::~DeadlineTimer() {
  close(fd_);
}

void DeadlineTimer::Set(std::optional<Time> deadline) {
  if (deadline == armed_) return;
  // Left all zero when there is no deadline, which disarms the timer.
  itimerspec expiry{};
  if (deadline) {
    // An all-zero value would disarm; the earliest real instant fires at once instead.
    expiry.it_value = ToTimespec(std::max(*deadline, Time(1)));
  }
  if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &expiry, nullptr) != 0) {
    throw DisplayError(std::string("cannot arm the display's timer: ") + std::strerror(errno));
  }
  armed_ = deadline;
}

void DeadlineTimer::Acknowledge() {
  std::uint64_t expirations = 0;
  // The descriptor is non-blocking, so with nothing expired the read fails at once and armed_
  // stays. After an expiry it is cleared, so the same deadline can be armed again.
  if (read(fd_, &expirations, sizeof expirations) == sizeof expirations) armed_.reset();
}

}  // namespace platform::x11

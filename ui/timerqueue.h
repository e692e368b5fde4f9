#pragma once
// The application's one queue of timers on the display's monotonic clock. Timers are
// periodic, ordered by deadline (ties in the order they were armed), and limited in
// number like the system's timer table.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/display.h"

namespace ui {

class TimerQueue {
 public:
  using Id = std::uint64_t;
  using Callback = std::function<void()>;

  static constexpr std::size_t kDefaultLimit = 10000;

  // Arms a periodic timer that first fires at now + interval. Raises EOutOfResources
  // "Not enough timers available" when the table is full.
  Id Add(platform::Time now, platform::Time interval, Callback callback);
  // Disarms a timer; unknown ids (already removed) are ignored.
  void Remove(Id id);
  bool Contains(Id id) const { return timers_.contains(id); }

  // The earliest deadline, or nullopt when no timer is armed.
  std::optional<platform::Time> NextDeadline() const;

  // Fires every timer whose deadline is not after now, each once, earliest first. A
  // callback may add or remove timers (itself included) and destroy their owners.
  // Returns how many fired.
  int RunDue(platform::Time now);

  std::size_t Count() const { return timers_.size(); }
  std::size_t Limit() const { return limit_; }
  // Lowering the limit below the count disarms nothing; it only refuses new timers.
  void SetLimit(std::size_t limit) { limit_ = limit; }

 private:
  using Key = std::pair<platform::Time, std::uint64_t>;  // deadline, arming sequence
  struct Timer {
    platform::Time interval;
    Key key;
    Callback callback;
  };

  std::unordered_map<Id, Timer> timers_;
  std::map<Key, Id> order_;
  std::size_t limit_ = kDefaultLimit;
  Id nextId_ = 1;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace ui

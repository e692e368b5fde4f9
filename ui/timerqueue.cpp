#include "ui/timerqueue.h"

#include <vector>

#include "core/sysutils.h"

namespace ui {

TimerQueue::Id TimerQueue::Add(platform::Time now, platform::Time interval, Callback callback) {
  if (timers_.size() >= limit_) throw core::EOutOfResources("Not enough timers available");
  Id id = nextId_++;
  Key key{now + interval, nextSequence_++};
  order_.emplace(key, id);
  timers_.emplace(id, Timer{interval, key, std::move(callback)});
  return id;
}

void TimerQueue::Remove(Id id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  order_.erase(it->second.key);
  timers_.erase(it);
}

std::optional<platform::Time> TimerQueue::NextDeadline() const {
  if (order_.empty()) return std::nullopt;
  return order_.begin()->first.first;
}

int TimerQueue::RunDue(platform::Time now) {
  // Collect first: timers armed by a callback wait for the next round, and each due
  // timer fires once even if its next deadline has already passed too.
  std::vector<Id> due;
  for (const auto& [key, id] : order_) {
    if (key.first > now) break;
    due.push_back(id);
  }
  int fired = 0;
  for (Id id : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // removed by an earlier callback
    Timer& timer = it->second;
    // Re-arm before the callback so that it may remove itself. Missed periods are
    // dropped rather than fired in a burst.
    platform::Time next = timer.key.first + timer.interval;
    if (next <= now) next = now + timer.interval;
    order_.erase(timer.key);
    timer.key = Key{next, nextSequence_++};
    order_.emplace(timer.key, id);
    // The callback may remove this timer, which destroys its std::function: call a copy.
    Callback callback = timer.callback;
    ++fired;
    callback();
  }
  return fired;
}

}  // namespace ui

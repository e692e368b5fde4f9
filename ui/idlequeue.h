#pragma once
// Internal: the work queued for the message loop's next wait (TApplication::WhenIdle). A task
// belongs to a component and is dropped unrun when that component is destroyed first (the
// component model's free notification tells the queue). The loop runs the tasks once when it
// is about to wait with no input pending, or, however busy the input keeps it, those that
// have waited kLatest, before the input.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/classes.h"
#include "platform/display.h"

namespace ui {

class IdleQueue final : private core::TComponent {
 public:
  using Id = std::uint64_t;
  using Task = std::function<void()>;

  // The longest a task waits behind input.
  static constexpr platform::Time kLatest = std::chrono::milliseconds(50);

  IdleQueue() : TComponent(nullptr) {}
  ~IdleQueue() override;
  IdleQueue(const IdleQueue&) = delete;
  IdleQueue& operator=(const IdleQueue&) = delete;

  // Queues task for owner (not nullptr) at now; the id stays unique.
  Id Add(core::TComponent* owner, platform::Time now, Task task);
  // Drops a task unrun; an id of a task that ran or was dropped is ignored.
  void Remove(Id id);
  bool Empty() const { return tasks_.empty(); }
  // When the oldest task is due whatever the input; nullopt when none is queued.
  std::optional<platform::Time> Deadline() const;

  // Runs through run, oldest first, the tasks queued before the call: all of them when no
  // input is pending, otherwise those queued kLatest or longer before now. A task queued
  // meanwhile waits for the next time, and one whose owner a task destroyed is dropped.
  // Returns how many ran.
  int RunDue(platform::Time now, bool inputPending, const std::function<void(const Task&)>& run);

 protected:
  void Notification(core::TComponent* component, core::TOperation operation) override;

 private:
  struct Entry {
    Id id;
    core::TComponent* owner;
    platform::Time queued;
    Task task;
  };
  // Ends the link with owner once no task of its is left.
  void Unlink(core::TComponent* owner);

  std::vector<Entry> tasks_;  // oldest first
  Id nextId_ = 1;
};

}  // namespace ui

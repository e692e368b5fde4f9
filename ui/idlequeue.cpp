#include "ui/idlequeue.h"

#include <algorithm>
#include <utility>

namespace ui {

IdleQueue::~IdleQueue() {
  // Unlinked first: the owners are not told that the queue goes.
  while (!tasks_.empty()) {
    core::TComponent* owner = tasks_.back().owner;
    std::erase_if(tasks_, [owner](const Entry& entry) { return entry.owner == owner; });
    owner->RemoveFreeNotification(this);
  }
}

IdleQueue::Id IdleQueue::Add(core::TComponent* owner, platform::Time now, Task task) {
  const Id id = nextId_++;
  // An owner already being taken apart would not tell the queue that it is gone.
  if (owner->ComponentState().Contains(core::TComponentStateFlag::csDestroying)) return id;
  owner->FreeNotification(this);
  tasks_.push_back({id, owner, now, std::move(task)});
  return id;
}

void IdleQueue::Remove(Id id) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(),
                         [id](const Entry& entry) { return entry.id == id; });
  if (it == tasks_.end()) return;
  // Let go of once the queue is whole again: what the task holds may queue work as it goes.
  const Task dropped = std::move(it->task);
  core::TComponent* owner = it->owner;
  tasks_.erase(it);
  Unlink(owner);
}

std::optional<platform::Time> IdleQueue::Deadline() const {
  if (tasks_.empty()) return std::nullopt;
  return tasks_.front().queued + kLatest;
}

int IdleQueue::RunDue(platform::Time now, bool inputPending,
                      const std::function<void(const Task&)>& run) {
  std::vector<Id> due;
  for (const Entry& entry : tasks_) {
    if (!inputPending || now - entry.queued >= kLatest) due.push_back(entry.id);
  }
  int ran = 0;
  for (Id id : due) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(),
                           [id](const Entry& entry) { return entry.id == id; });
    if (it == tasks_.end()) continue;  // dropped with its owner by an earlier task
    // Out of the queue before it runs: the task may destroy its own owner.
    Task task = std::move(it->task);
    core::TComponent* owner = it->owner;
    tasks_.erase(it);
    Unlink(owner);
    ++ran;
    run(task);
  }
  return ran;
}

void IdleQueue::Notification(core::TComponent* component, core::TOperation operation) {
  // The owner is being destroyed and has cut the link itself.
  if (operation != core::TOperation::opRemove) return;
  std::vector<Task> dropped;  // let go of once the queue is whole again
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->owner == component) {
      dropped.push_back(std::move(it->task));
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
}

void IdleQueue::Unlink(core::TComponent* owner) {
  const bool more = std::any_of(tasks_.begin(), tasks_.end(),
                                [owner](const Entry& entry) { return entry.owner == owner; });
  if (!more) owner->RemoveFreeNotification(this);
}

}  // namespace ui

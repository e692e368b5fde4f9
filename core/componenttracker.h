#pragma once
// ComponentTracker: learns through the component model's free notification when a
// component is destroyed. For code that calls a handler which may free the component
// (or the object that holds the tracker) and must not touch it afterwards, and for
// pointers that may outlive what they point to.

#include "core/classes.h"

namespace core {

class ComponentTracker final : private TComponent {
 public:
  explicit ComponentTracker(TComponent* target) : TComponent(nullptr), target_(target) {
    if (target_ != nullptr) target_->FreeNotification(this);
  }
  ~ComponentTracker() override {
    // Unlinked first: the target is not told that its tracker goes.
    if (target_ != nullptr) target_->RemoveFreeNotification(this);
  }
  ComponentTracker(const ComponentTracker&) = delete;
  ComponentTracker& operator=(const ComponentTracker&) = delete;

  // Whether the component has been destroyed (always false for none).
  bool Gone() const { return gone_; }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    if (operation == TOperation::opRemove && component == target_) {
      target_ = nullptr;
      gone_ = true;
    }
  }

 private:
  TComponent* target_;
  bool gone_ = false;
};

}  // namespace core

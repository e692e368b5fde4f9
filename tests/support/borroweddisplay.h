/*
 * Each call passes straight through to another display with its arguments and result unchanged, so
 * the program's windows, events and clock are those of the wrapped display. Nothing is cached or
 * translated here.
 */
#pragma once
// A display handed to a program (which owns and destroys it) that forwards to one the test
// keeps, to read its log and its accessible tree afterwards.

#include <optional>

#include "platform/display.h"

namespace tests {

// A virtual of platform::Display that has a default body and no override here would run on this
// object and never reach the wrapped display.
class BorrowedDisplay : public platform::Display {
 public:
  explicit BorrowedDisplay(platform::Display& display) : display_(display) {}
  // The id comes from the wrapped display unmapped, so a test can use the same id on either
  // object.
  platform::WindowId CreateWindow(const platform::WindowHints& hints) override {
    return display_.CreateWindow(hints);
  }
  void SetHints(platform::WindowId window, const platform::WindowHints& hints) override {
    display_.SetHints(window, hints);
  }
  void Show(platform::WindowId window) override { display_.Show(window); }
  void Hide(platform::WindowId window) override { display_.Hide(window); }
  void Destroy(platform::WindowId window) override { display_.Destroy(window); }
  void Activate(platform::WindowId window) override { display_.Activate(window); }
  void Present(platform::WindowId window, const platform::ImageView& image,
               const platform::Rect& changed) override {
    display_.Present(window, image, changed);
  }
  std::optional<platform::Event> WaitEvent(std::optional<platform::Time> deadline) override {
    return display_.WaitEvent(deadline);
  }
  double Scale() const override { return display_.Scale(); }
  platform::Time Now() const override { return display_.Now(); }
  platform::Rect PrimaryMonitor() const override { return display_.PrimaryMonitor(); }
  void Publish(platform::AccessibleTree* tree) override { display_.Publish(tree); }
  void Announce(const platform::AccessibleEvent& event) override { display_.Announce(event); }
  bool Announcing() const override { return display_.Announcing(); }

 private:
  // Not owned: destroying this object leaves the wrapped display alive, which must outlast every
  // call made through here.
  platform::Display& display_;
};

}  // namespace tests

#pragma once
// TPanel, a bevelled container, and TTimer, a component that raises OnTimer every
// Interval milliseconds through the application's timer queue.

#include <cstdint>
#include <optional>

#include "ui/controls.h"

namespace ui {

enum class TPanelBevel : std::uint8_t { bvNone, bvLowered, bvRaised };
using enum TPanelBevel;

inline constexpr auto kPanelBevelNames =
    core::MakeEnumTable<TPanelBevel>("TPanelBevel", {"bvNone", "bvLowered", "bvRaised"});

// A container with an optional sunken border (bsSingle, outside its client area) and
// two bevels inside it, each BevelWidth rings deep, the outer one drawn first. Aligned
// children share what lies inside the border, the bevels and BorderWidth.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(core::TComponent* owner);
  static const core::TClassInfo& StaticClassInfo();

  // A panel, named by its caption.
  TAccessibleDescription AccessibleDescription() const override {
    return {AccessibleRole::Panel, Caption(), std::nullopt, false};
  }

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel bevel);
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel bevel);
  int BevelWidth() const { return bevelWidth_; }
  // Negative widths count as 0.
  void SetBevelWidth(int width);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  // bsNone or bsSingle; any other style counts as bsSingle.
  void SetBorderStyle(TBorderStyle style);

  TRect ClientRect() const override;
  void AdjustClientRect(TRect& rect) const override;

 protected:
  void Paint() override;
  TPoint ClientOffset() const override;

 private:
  int BorderSize() const { return borderStyle_ == bsNone ? 0 : 2; }
  void Changed();

  TAlignment alignment_ = taCenter;
  TPanelBevel bevelInner_ = bvNone;
  TPanelBevel bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(core::TComponent* owner) : TCustomPanel(owner) {}
  static const core::TClassInfo& StaticClassInfo();
};

// Runs only while Enabled, with a non-zero Interval and an OnTimer handler, and not
// while its component is being loaded; stops when destroyed. Enabling a timer when
// the application's timer table is full raises EOutOfResources "Not enough timers
// available" and leaves it disabled.
class TTimer : public core::TComponent {
 public:
  explicit TTimer(core::TComponent* owner);
  ~TTimer() override;
  static const core::TClassInfo& StaticClassInfo();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t milliseconds);
  const TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent handler);

  // Whether the timer is armed in the queue now.
  bool Running() const { return id_.has_value(); }

  void Loaded() override;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  void Stop();

  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  TNotifyEvent onTimer_;
  std::optional<std::uint64_t> id_;  // its TimerQueue::Id while armed
};

}  // namespace ui

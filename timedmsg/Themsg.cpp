/*
 * Registers the timed message dialog with its controls and handlers, and runs it from showing to
 * closing. FormShow starts MsgTimer, whose interval must be set by then, and its first tick or the
 * button closes the form. With the countdown on, a second timer lowers secondsLeft_ and rewrites
 * the window title, but leaves the closing to MsgTimer.
 */
#include "timedmsg/Themsg.h"

#include <string>
#include <utility>

#include "core/sysutils.h"

namespace timedmsg {

Tmsgbox* msgbox = nullptr;

const core::TClassInfo& Tmsgbox::StaticClassInfo() {
  using T = Tmsgbox;
  static const core::TClassInfo& info = core::ClassBuilder<T, ui::TForm>("Tmsgbox")
                                            .Field("msgpanel", &T::msgpanel)
                                            .Field("Comments", &T::Comments)
                                            .Field("MsgTimer", &T::MsgTimer)
                                            .Field("Extracomments", &T::Extracomments)
                                            .Field("OKButton", &T::OKButton)
                                            .Field("MsgTitle", &T::MsgTitle)
                                            .Field("Label1", &T::Label1)
                                            .Method("MsgTimerTimer", &T::MsgTimerTimer)
                                            .Method("FormShow", &T::FormShow)
                                            .Method("OKButtonClick", &T::OKButtonClick)
                                            .Build();
  return info;
}

namespace {
const bool kRegistered = core::RegisterClass<Tmsgbox>();
}  // namespace

Tmsgbox::Tmsgbox(core::TComponent* owner) : TForm(owner) {
  ReadDefinition();
}

void Tmsgbox::FormShow(core::TObject*) {
  MsgTimer->SetEnabled(true);
  if (!countdown_) return;
  // Rounds up, so 1500 ms counts as 2 seconds and 6000 ms as 6.
  secondsLeft_ = (MsgTimer->Interval() + 999) / 1000;
  ShowSecondsLeft();
  if (secondsLeft_ <= 1) return;
  // Its last tick shows 1; the dialog's own timer closes it a second later.
  if (countdownTimer_ == nullptr) {
    countdownTimer_ = new ui::TTimer(this);
    // Disabled first, so that setting the interval and handler doesn't start it early. The dialog
    // owns it and reuses it at the next showing.
    countdownTimer_->SetEnabled(false);
    countdownTimer_->SetInterval(1000);
    countdownTimer_->SetOnTimer([this](core::TObject* sender) { CountdownTimer(sender); });
  }
  countdownTimer_->SetEnabled(true);
}

void Tmsgbox::CountdownTimer(core::TObject*) {
  --secondsLeft_;
  ShowSecondsLeft();
  // With 3 seconds the title starts at 3, shows 2 and 1 after one and two seconds, and this timer
  // stops there.
  if (secondsLeft_ <= 1) countdownTimer_->SetEnabled(false);
}

void Tmsgbox::ShowSecondsLeft() {
  const std::string left = "(" + core::IntToStr(secondsLeft_) + ")";
  // Caption() keeps the plain text, so each number replaces the last instead of being added to it.
  SetWindowTitle(Caption().empty() ? left : Caption() + " " + left);
}

ui::TAccessibleDescription Tmsgbox::AccessibleDescription() const {
  std::string name = Caption();
  if (name.empty() && MsgTitle != nullptr) name = MsgTitle->AccessibleDescription().name;
  return {TakesFocus() ? ui::AccessibleRole::Alert : ui::AccessibleRole::Notification,
          std::move(name), std::nullopt, false};
}

void Tmsgbox::MsgTimerTimer(core::TObject*) {
  // Stopped before closing, so that no second tick can call Close again.
  MsgTimer->SetEnabled(false);
  Close();
}

void Tmsgbox::OKButtonClick(core::TObject*) {
  Close();
}

}  // namespace timedmsg

#include "Themsg.dfm.inc"

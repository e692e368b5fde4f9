#pragma once
// Tmsgbox: the timed message dialog, built from Themsg.dfm. A bevelled panel holds the
// title line, a spacer, the comment and the bottom line; a hidden close button and a
// timer complete it. Showing the dialog starts the timer, whose first tick closes it.

#include <cstdint>

#include "core/typinfo.h"
#include "labels/LblEffct.h"
#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace timedmsg {

class Tmsgbox : public ui::TForm {
 public:
  // Reads the dialog's definition; the new dialog is hidden and its timer disabled.
  explicit Tmsgbox(core::TComponent* owner);
  static const core::TClassInfo& StaticClassInfo();

  ui::TPanel* msgpanel = nullptr;
  ui::TLabel* Comments = nullptr;
  ui::TTimer* MsgTimer = nullptr;
  ui::TLabel* Extracomments = nullptr;
  ui::TBitBtn* OKButton = nullptr;
  labels::TLabelEffect* MsgTitle = nullptr;
  ui::TLabel* Label1 = nullptr;

  // An alert, read as soon as it shows; a notification when it shows without taking the
  // focus, as screen readers speak only those then. Named by the caption, or by the title
  // line when the caption is empty.
  ui::TAccessibleDescription AccessibleDescription() const override;

  void MsgTimerTimer(core::TObject* Sender);
  void FormShow(core::TObject* Sender);
  void OKButtonClick(core::TObject* Sender);

  // From when it shows, the window's title counts down the whole seconds left,
  // "Caption (5)", one a second; the caption, which screen readers read, stays.
  void SetCountdown(bool value) { countdown_ = value; }

 private:
  void CountdownTimer(core::TObject* Sender);
  void ShowSecondsLeft();

  bool countdown_ = false;
  ui::TTimer* countdownTimer_ = nullptr;
  std::uint32_t secondsLeft_ = 0;
};

// The dialog of the Execute call that is running, or nullptr.
extern Tmsgbox* msgbox;

}  // namespace timedmsg

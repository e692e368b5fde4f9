#include "timedmsg/Timedmsg.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/componenttracker.h"
#include "core/sysutils.h"
#include "timedmsg/Themsg.h"
#include "timedmsg/messagefit.h"
#include "ui/dialogs.h"
#include "ui/fontwarmup.h"

namespace timedmsg {

namespace {

constexpr std::uint32_t kFallbackInterval = 6000;
constexpr std::int32_t kLongestDelaySecs = 60;

constexpr const char* kZeroDelay =
    "Cannot Set to 0 as that is Infinate\rie never ending, Resetting to 6 Seconds";
constexpr const char* kNoDelay = "Sorry but I need a Delay Time\rResetting to 6 Seconds";
constexpr const char* kMinusDelay = "Sorry I Cannot Accept a Minus Value\rResetting to 6 Seconds";
constexpr const char* kLongDelay =
    "What, you want your program to wait all day!\rSorry no can do! Resetting to 6 Seconds";

// The message of the delay check that rejects the text, or nullptr; value is the
// text's value when the text is not empty.
const char* RejectedDelay(const std::string& text, std::int32_t value) {
  // Every text whose value is 0 counts as "0": at 0 the timer would never run, and
  // the dialog has no other way to close.
  if (!text.empty() && value == 0) return kZeroDelay;
  if (text.empty()) return kNoDelay;
  if (value < 0) return kMinusDelay;
  if (value > kLongestDelaySecs) return kLongDelay;
  return nullptr;
}

// Seconds as timer milliseconds, without wrapping; the delay checks replace whatever
// lies outside 1 to 60 seconds.
std::uint32_t IntervalOf(std::int32_t seconds) {
  std::int64_t ms = std::int64_t{seconds} * 1000;
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Makes `title` the font the dialog's title is drawn in, from the component's Font.
void TitleFont(ui::TFont& title, const ui::TFont& font) {
  title.Assign(font);
  // Style, colour and size again, in this order, after the copy: through the size the
  // height becomes that of the nearest whole point size.
  title.SetStyle(font.Style());
  title.SetColor(font.Color());
  title.SetSize(font.Size());
}

}  // namespace

const core::TClassInfo& TTimedmsg::StaticClassInfo() {
  using T = TTimedmsg;
  static const core::TClassInfo& info =
      core::ClassBuilder<T, core::TComponent>("TTimedmsg")
          .Text("About", &T::About, &T::SetAbout)
          .NotStored()
          .Text("Comments", &T::Comments, &T::SetComments)
          .Text("Caption", &T::Caption, &T::SetCaption)
          .Text("Comments2", &T::Comments2, &T::SetComments2)
          .Text("MSGTitle", &T::MSGTitle, &T::SetMSGTitle)
          .Text("DelaySecs", &T::DelaySecs, &T::SetDelaySecs)
          .Text("BevelWidth", &T::BevelWidth, &T::SetBevelWidth)
          .Boolean("Test", &T::Test, &T::SetTest, false)
          .Enum("BevelInner", &T::BevelInner, &T::SetBevelInner, ui::kPanelBevelNames, ui::bvNone)
          .Enum("BevelOuter", &T::BevelOuter, &T::SetBevelOuter, ui::kPanelBevelNames, ui::bvRaised)
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, ui::kBorderStyleNames,
                ui::bsNone)
          .Class(
              "Font", [](const T& t) -> const ui::TFont& { return t.Font(); }, &T::SetFont)
          .Boolean("UseprogamTitle", &T::UseprogamTitle, &T::SetUseprogamTitle, false)
          .Boolean("FitToMessage", &T::FitToMessage, &T::SetFitToMessage, false)
          .Build();
  return info;
}

namespace {
const bool kRegistered = core::RegisterClass<TTimedmsg>();
}  // namespace

TTimedmsg::TTimedmsg(core::TComponent* owner) : TComponent(owner) {
  if (Designing()) {
    comments_ = "A Timed Message Component";
    msgTitle_ = "Velm Timed Message";
    comments2_ = "Extended Message";
    delaySecs_ = "6";
    bevelWidth_ = "1";
    caption_ = "Message";
  }
}

void TTimedmsg::SetBorderStyle(ui::TBorderStyle value) {
  borderStyle_ = value == ui::bsNone ? ui::bsNone : ui::bsSingle;
}

bool TTimedmsg::Execute() {
  if (ui::Application == nullptr) {
    throw ui::EInvalidOperation("A timed message is shown only by a running application");
  }
  auto* dialog = new Tmsgbox(ui::Application);
  // The dialog lives for this call only, however it ends; an Execute inside another
  // one gives msgbox back to the outer dialog.
  struct FreeDialog {
    Tmsgbox* dialog;
    core::ComponentTracker alive;
    Tmsgbox* outer;
    ~FreeDialog() {
      msgbox = outer;
      if (!alive.Gone()) delete dialog;
    }
  } freeDialog{dialog, core::ComponentTracker(dialog), msgbox};
  msgbox = dialog;

  if (!Designing() || test_) Configure(*dialog);
  return dialog->ShowModal() == ui::mrOk;
}

void TTimedmsg::Loaded() {
  TComponent::Loaded();
  if (ui::Application == nullptr || (Designing() && !test_)) return;
  // The title is the dialog's one text in a font of its own, whose glyphs would otherwise
  // be loaded between the click and the dialog showing.
  ui::TFont title;
  try {
    TitleFont(title, font_);
  } catch (const core::Exception&) {
    return;  // a size out of range: Execute reports it
  }
  // The component's work: pointless once it is gone.
  ui::WarmUpFontWhenIdle(this, title, useProgramTitle_ ? ui::Application->Title() : msgTitle_);
}

void TTimedmsg::Configure(Tmsgbox& dialog) const {
  dialog.Comments->SetCaption(comments_);
  dialog.Extracomments->SetCaption(comments2_);
  labels::TLabelEffect& title = *dialog.MsgTitle;
  // The title's caption and font change together: it fits them once, in the font it ends
  // with, and the definition's font is never measured.
  const bool titleAutoSize = title.AutoSize();
  title.SetAutoSize(false);
  title.SetCaption(msgTitle_);
  TitleFont(title.Font(), font_);
  title.SetAutoSize(titleAutoSize);
  dialog.SetCaption(caption_);
  dialog.SetTakesFocus(takesFocus_);
  dialog.SetCountdown(countdown_);

  std::int32_t delay = 0;
  if (!delaySecs_.empty()) {
    delay = core::StrToInt(delaySecs_);
    dialog.MsgTimer->SetInterval(IntervalOf(delay));
  }
  if (useProgramTitle_) dialog.MsgTitle->SetCaption(ui::Application->Title());
  if (const char* message = RejectedDelay(delaySecs_, delay)) {
    dialog.MsgTimer->SetInterval(kFallbackInterval);
    ui::ShowMessage(message);
  }

  dialog.msgpanel->SetBorderStyle(borderStyle_);
  dialog.msgpanel->SetBevelInner(bevelInner_);
  dialog.msgpanel->SetBevelOuter(bevelOuter_);
  dialog.msgpanel->SetBevelWidth(core::StrToInt(bevelWidth_));

  if (fitToMessage_) FitDialogToMessage(dialog, ui::Application->WorkArea());
}

}  // namespace timedmsg

/*
 * Builds a modal message box around a text and runs it until it is closed. The form's constructor
 * lays everything out in one pass, measuring the text first because label, client area and button
 * position all follow from it. Messages and errors share one helper, so they look alike.
 */
#include "ui/dialogs.h"

#include <algorithm>
#include <memory>

#include "graphics/devicepixels.h"
#include "ui/formhost.h"
#include "ui/librarykey.h"

namespace ui {

namespace {

void ShowBox(const std::string& text) {
  if (Application == nullptr) {
    throw EInvalidOperation("A message box needs the application object");
  }
  // The form has no owner; the unique_ptr alone frees it, also when ShowModal throws.
  auto box = std::make_unique<TMessageForm>(nullptr, text, Application->Title());
  box->ShowModal();
}

}  // namespace

TMessageForm::TMessageForm(core::TComponent* owner, const std::string& text,
                           const std::string& caption)
    : TForm(owner) {
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  SetCaption(caption);

  message_ = new TLabel(this);
  message_->SetParent(this);
  // Ampersands show as typed; DT_NOPREFIX below measures them the same way.
  message_->SetShowAccelChar(false);
  message_->SetWordWrap(true);
  message_->SetAutoSize(false);
  message_->SetCaption(text);

  // Measure the text in the label's font, wrapping at half the screen.
  int wrapAt = 400;
  if (const platform::Display* display = Host(LibraryKey{}).Display()) {
    wrapAt = std::max(wrapAt, LogicalLength(display->PrimaryMonitor().width, display->Scale()) / 2);
  }
  TCanvas measure;
  measure.Font().Assign(message_->Font());
  // Zero height is only a start: DT_CALCRECT draws nothing and writes the measured extent back
  // into the rectangle.
  TRect textRect = Rect(0, 0, wrapAt, 0);
  DrawTextA(measure.Handle(), text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  int textWidth = std::max(textRect.Width(), 0);
  // However long the text, the box stays inside the range of sizes.
  int textHeight =
      std::clamp(textRect.Height(), 0, kCoordLimit - 2 * kMargin - kSpacing - kButtonHeight);
  message_->SetBounds(kMargin, kMargin, textWidth, textHeight);

  // A text of 200 by 13 gives a client width of 216, the button's top at 33 and its left at 70,
  // and a client height of 66.
  int clientWidth = std::max(textWidth, kButtonWidth) + 2 * kMargin;
  int buttonTop = kMargin + textHeight + kSpacing;
  SetClientWidth(clientWidth);
  SetClientHeight(buttonTop + kButtonHeight + kMargin);

  okButton_ = new TButton(this);
  okButton_->SetParent(this);
  okButton_->SetCaption("OK");
  okButton_->SetModalResult(mrOk);
  okButton_->SetDefault(true);
  okButton_->SetCancel(true);
  okButton_->SetBounds((clientWidth - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
}

void ShowMessage(const std::string& text) {
  ShowBox(text);
}

void ShowErrorMessage(const std::string& text) {
  ShowBox(text);
}

}  // namespace ui

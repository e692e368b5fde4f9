#pragma once
// Message boxes: ShowMessage, and the box the application shows an error in. Both are
// a TMessageForm: the text at the top left, one OK button centred under it that Enter,
// Space and Escape press, the application's title as caption, centred on the screen.

#include <string>

#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace ui {

class TMessageForm : public TForm {
 public:
  // A carriage return (or a line feed) in text starts a new line; long lines wrap at
  // half the screen's width. The box is sized to the text.
  TMessageForm(core::TComponent* owner, const std::string& text, const std::string& caption);

  TLabel* Message() const { return message_; }
  TButton* OkButton() const { return okButton_; }

  static constexpr int kMargin = 8;
  static constexpr int kSpacing = 12;
  static constexpr int kButtonWidth = 75;
  static constexpr int kButtonHeight = 25;

 private:
  TLabel* message_ = nullptr;
  TButton* okButton_ = nullptr;
};

// Shows text in a modal message box and returns when the user has closed it. Raises
// EInvalidOperation when there is no application object.
void ShowMessage(const std::string& text);
// The box an error escaping an event handler is shown in.
void ShowErrorMessage(const std::string& text);

}  // namespace ui

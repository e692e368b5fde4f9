#pragma once
// Two forms read from definitions embedded by the build: a main form with one button,
// and a timed dialog like the program's (a bevelled panel, a hidden cancel button with
// a glyph, a timer its OnShow starts and whose first tick closes it).

#include <functional>

#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace uitest {

class TTestMain : public ui::TForm {
 public:
  explicit TTestMain(core::TComponent* owner) : TForm(owner) { ReadDefinition(); }
  static const core::TClassInfo& StaticClassInfo();

  ui::TButton* Button1 = nullptr;
  // What a press of Button1 does.
  std::function<void()> onButton;

  void Button1Click(core::TObject* sender);
};

class TTestDialog : public ui::TForm {
 public:
  explicit TTestDialog(core::TComponent* owner) : TForm(owner) { ReadDefinition(); }
  static const core::TClassInfo& StaticClassInfo();

  ui::TPanel* Panel1 = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TBitBtn* CloseButton = nullptr;
  ui::TTimer* Timer1 = nullptr;

  void FormShow(core::TObject* sender);
  void Timer1Timer(core::TObject* sender);
  void CloseButtonClick(core::TObject* sender);
};

}  // namespace uitest

#pragma once
// TMainForm: a form read from its definition, MainForm.dfm. It holds an effect label, a
// bordered label, a button and a timed message; the button shows the message.

#include "core/typinfo.h"
#include "timedmsg/Timedmsg.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

class TMainForm : public ui::TForm {
 public:
  explicit TMainForm(core::TComponent* owner);
  static const core::TClassInfo& StaticClassInfo();

  // Set by name from the definition. The labels need no fields: the code never uses them.
  ui::TButton* ShowButton = nullptr;
  timedmsg::TTimedmsg* Note = nullptr;

  // Bound by name to ShowButton's OnClick in the definition.
  void ShowButtonClick(core::TObject* Sender);
};

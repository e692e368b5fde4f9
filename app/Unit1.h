#pragma once
// TForm1: the demo's main form, built from Unit1.dfm. Its button shows the two timed
// messages one after the other and then closes the form, which ends the program.

#include "core/typinfo.h"
#include "labels/Label3dB.h"
#include "timedmsg/Timedmsg.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace app {

class TForm1 : public ui::TForm {
 public:
  explicit TForm1(core::TComponent* owner);
  ~TForm1() override;
  static const core::TClassInfo& StaticClassInfo();

  ui::TButton* Button1 = nullptr;
  timedmsg::TTimedmsg* Timedmsg1 = nullptr;
  timedmsg::TTimedmsg* Timedmsg2 = nullptr;
  labels::TLabel3DBorder* Label3DBorder1 = nullptr;

  void Button1Click(core::TObject* Sender);
};

// The main form, once the application has created it.
extern TForm1* Form1;

}  // namespace app

/*
 * Describes the two test forms to the class system and holds their handlers. The field and method
 * names given to ClassBuilder are what ties the embedded definitions to the C++ members, so a
 * rename has to be made on both sides.
 */
#include "test_forms.h"

namespace uitest {

const core::TClassInfo& TTestMain::StaticClassInfo() {
  using T = TTestMain;
  // Built on the first call and kept, so later calls return the same description.
  static const core::TClassInfo& info = core::ClassBuilder<T, ui::TForm>("TTestMain")
                                            .Field("Button1", &T::Button1)
                                            .Method("Button1Click", &T::Button1Click)
                                            .Build();
  return info;
}

void TTestMain::Button1Click(core::TObject*) {
  // A test may leave onButton unset; calling an empty std::function would throw.
  if (onButton) onButton();
}

const core::TClassInfo& TTestDialog::StaticClassInfo() {
  using T = TTestDialog;
  static const core::TClassInfo& info = core::ClassBuilder<T, ui::TForm>("TTestDialog")
                                            .Field("Panel1", &T::Panel1)
                                            .Field("Label1", &T::Label1)
                                            .Field("CloseButton", &T::CloseButton)
                                            .Field("Timer1", &T::Timer1)
                                            .Method("FormShow", &T::FormShow)
                                            .Method("Timer1Timer", &T::Timer1Timer)
                                            .Method("CloseButtonClick", &T::CloseButtonClick)
                                            .Build();
  return info;
}

void TTestDialog::FormShow(core::TObject*) {
  Timer1->SetEnabled(true);
}

void TTestDialog::Timer1Timer(core::TObject*) {
  // Stopped before closing, so that no second tick can follow.
  Timer1->SetEnabled(false);
  Close();
}

void TTestDialog::CloseButtonClick(core::TObject*) {
  Close();
}

namespace {
// Initialising this constant registers both classes before any test runs.
const bool kRegistered = core::RegisterClasses<TTestMain, TTestDialog>();
}  // namespace

}  // namespace uitest

#include "TestDialog.dfm.inc"
#include "TestMain.dfm.inc"

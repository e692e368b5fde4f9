#include "MainForm.h"

const core::TClassInfo& TMainForm::StaticClassInfo() {
  using T = TMainForm;
  static const core::TClassInfo& info = core::ClassBuilder<T, ui::TForm>("TMainForm")
                                            .Field("ShowButton", &T::ShowButton)
                                            .Field("Note", &T::Note)
                                            .Method("ShowButtonClick", &T::ShowButtonClick)
                                            .Build();
  return info;
}

namespace {
// Describes the class at start-up: the form finds its definition by its class name.
const bool kRegistered = core::RegisterClass<TMainForm>();
}  // namespace

TMainForm::TMainForm(core::TComponent* owner) : TForm(owner) {
  ReadDefinition();  // MainForm.dfm, embedded below
}

void TMainForm::ShowButtonClick(core::TObject*) {
  Note->Execute();
}

#include "MainForm.dfm.inc"

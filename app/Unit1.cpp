/*
 * Lists the form's fields and its click handler under the names the definition uses, so that
 * ReadDefinition in the constructor can set the component pointers the handler later dereferences.
 */
#include "app/Unit1.h"

namespace app {

TForm1* Form1 = nullptr;

const core::TClassInfo& TForm1::StaticClassInfo() {
  using T = TForm1;
  static const core::TClassInfo& info = core::ClassBuilder<T, ui::TForm>("TForm1")
                                            .Field("Button1", &T::Button1)
                                            .Field("Timedmsg1", &T::Timedmsg1)
                                            .Field("Timedmsg2", &T::Timedmsg2)
                                            .Field("Label3DBorder1", &T::Label3DBorder1)
                                            .Method("Button1Click", &T::Button1Click)
                                            .Build();
  return info;
}

namespace {
const bool kRegistered = core::RegisterClass<TForm1>();
}  // namespace

TForm1::TForm1(core::TComponent* owner) : TForm(owner) {
  ReadDefinition();
}

TForm1::~TForm1() {
  // Another instance may be destroyed while the global still names the main form, so only the form
  // it names clears it.
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::Button1Click(core::TObject*) {
  Timedmsg1->Execute();
  Timedmsg2->Execute();
  Close();
}

}  // namespace app

#include "Unit1.dfm.inc"

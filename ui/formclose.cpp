// How a form's time on screen ends: ShowModal's loop until a result is set, Close with
// OnCloseQuery and OnClose deciding, and Release freeing it once the event is handled.

#include "ui/application.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/formsite.h"
#include "ui/modalloop.h"

namespace ui {

bool TForm::Modal() const {
  return modalLoop_ != nullptr && modalLoop_->Running();
}

TModalResult TForm::ShowModal() {
  if (Visible() || !Enabled() || Modal()) {
    throw EInvalidOperation("Cannot make a visible window modal");
  }
  FormSite* site = host_->Site();
  if (site == nullptr) {
    throw EInvalidOperation("A form is shown modally only by a running application");
  }
  ModalLoop loop(*this, *site);
  // The form may be freed inside its own loop: then there is nothing left to reset.
  struct Detach {
    TForm& form;
    const ModalLoop& loop;
    ModalLoop* outer;
    ~Detach() {
      if (!loop.FormGone()) form.modalLoop_ = outer;
    }
  } detach{*this, loop, modalLoop_};
  modalLoop_ = &loop;
  return loop.Run();
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (onCloseQuery_) onCloseQuery_(this, canClose);
  return canClose;
}

void TForm::DoClose(TCloseAction& action) {
  if (onClose_) onClose_(this, action);
}

void TForm::Close() {
  if (Modal()) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  FormSite* site = host_->Site();
  if (site != nullptr && site->MainForm() == this) {
    site->App().Terminate();
  } else if (action == caFree) {
    Release();
  } else {
    Hide();
  }
}

void TForm::Release() {
  if (FormSite* site = host_->Site()) site->ReleaseLater(*this);
}

}  // namespace ui

/*
 * Nests message handling inside the caller until a form has a result that its close handlers
 * accept. Run begins the modal state, shows the form, then alternates TryClose with one message at
 * a time; End undoes that state after a normal finish and after an exception alike. Handlers may
 * free forms meanwhile, so trackers are asked after each message and again in End.
 */
#include "ui/modalloop.h"

#include "ui/application.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/formsite.h"
#include "ui/librarykey.h"

namespace ui {

namespace {

TForm* FormBelow(const TForm& form, const TApplication& app) {
  TForm* below = app.ModalForm();
  if (below == nullptr) below = app.ActiveForm();
  if (below == nullptr) below = app.MainForm();
  // A hidden candidate gives none rather than the next choice: with a hidden active form, a
  // showing main form is not tried.
  if (below == &form || (below != nullptr && !below->Showing())) below = nullptr;
  return below;
}

}  // namespace

ModalLoop::ModalLoop(TForm& form, FormSite& site)
    : form_(form),
      site_(site),
      app_(site.App()),
      alive_(&form),
      below_(FormBelow(form, app_)),
      belowAlive_(below_) {}

TModalResult ModalLoop::Run() {
  owner_ = below_ != nullptr ? below_->WindowHandle() : app_.ModalOwner();
  running_ = true;
  form_.SetModalResult(mrNone);
  site_.BeginModal(form_);
  try {
    form_.SetVisible(true);
    // Checked before each wait, so that nothing waits once the result is known.
    for (;;) {
      // Termination skips TryClose, so no handler can keep the form open.
      if (app_.Terminated()) {
        form_.SetModalResult(mrCancel);
      } else if (form_.ModalResult() != mrNone) {
        TryClose();
      }
      if (form_.ModalResult() != mrNone) break;
      app_.HandleMessage();
      if (alive_.Gone()) return mrCancel;
    }
  } catch (...) {
    try {
      End();
    } catch (...) {
      // The first error is the one to report.
    }
    throw;
  }
  End();
  return form_.ModalResult();
}

void ModalLoop::TryClose() {
  try {
    TCloseAction action = caNone;
    if (form_.CloseQuery()) {
      // OnClose may change this default: caNone resets the result and the loop goes on.
      action = caHide;
      if (form_.OnClose()) form_.OnClose()(&form_, action);
    }
    if (action == caNone) {
      form_.SetModalResult(mrNone);
    } else if (action == caFree) {
      form_.Release();
    }
  } catch (const platform::DisplayError&) {
    // Leaves the loop through Run's handler; other standard exceptions are reported and the form
    // stays open.
    throw;
  } catch (const std::exception& error) {
    form_.SetModalResult(mrNone);
    app_.HandleException(error);
  }
}

void ModalLoop::End() {
  if (alive_.Gone()) return;
  site_.EndModal(form_);
  running_ = false;
  form_.SetVisible(false);
  owner_ = platform::kNoWindow;
  if (below_ != nullptr && !belowAlive_.Gone() && below_->Showing()) {
    below_->Host(LibraryKey{}).ActivateWhenIdle();
  }
}

}  // namespace ui

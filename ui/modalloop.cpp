#include "ui/modalloop.h"

#include "ui/application.h"
#include "ui/form.h"

namespace ui {

namespace {

TForm* FormBelow(const TForm& form, const TApplication& app) {
  TForm* below = app.ModalForm();
  if (below == nullptr) below = app.ActiveForm();
  if (below == nullptr) below = app.MainForm();
  if (below == &form || (below != nullptr && !below->Showing())) below = nullptr;
  return below;
}

}  // namespace

ModalLoop::ModalLoop(TForm& form, TApplication& app)
    : form_(form), app_(app), alive_(&form), below_(FormBelow(form, app)), belowAlive_(below_) {}

TModalResult ModalLoop::Run() {
  form_.modalFor_ = below_ != nullptr ? below_->window_ : app_.ModalOwner();
  form_.modal_ = true;
  form_.modalResult_ = mrNone;
  app_.BeginModal(&form_);
  try {
    form_.SetVisible(true);
    // Checked before each wait, so that nothing waits once the result is known.
    for (;;) {
      if (app_.Terminated()) {
        form_.modalResult_ = mrCancel;
      } else if (form_.modalResult_ != mrNone) {
        TryClose();
      }
      if (form_.modalResult_ != mrNone) break;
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
  return form_.modalResult_;
}

void ModalLoop::TryClose() {
  try {
    TCloseAction action = caNone;
    if (form_.CloseQuery()) {
      action = caHide;
      form_.DoClose(action);
    }
    if (action == caNone) {
      form_.modalResult_ = mrNone;
    } else if (action == caFree) {
      form_.Release();
    }
  } catch (const platform::DisplayError&) {
    throw;
  } catch (const std::exception& error) {
    form_.modalResult_ = mrNone;
    app_.HandleException(error);
  }
}

void ModalLoop::End() {
  if (alive_.Gone()) return;
  app_.EndModal(&form_);
  form_.modal_ = false;
  form_.SetVisible(false);
  form_.modalFor_ = platform::kNoWindow;
  if (below_ != nullptr && !belowAlive_.Gone() && below_->Showing()) {
    app_.Display().Activate(below_->window_);
    below_->Activated(true);
  }
}

}  // namespace ui

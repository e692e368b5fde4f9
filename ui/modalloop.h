#pragma once
// Internal: the nested message loop behind TForm::ShowModal. The form becomes modal for
// the form whose loop runs below it (else the active or the main form, else the
// application's modal owner); messages are handled until its ModalResult is set and
// OnCloseQuery and OnClose let it close, or the application terminates; then the form
// is hidden and the form below gets the focus back.

#include "core/componenttracker.h"
#include "platform/display.h"
#include "ui/types.h"

namespace ui {

class FormSite;
class TApplication;
class TForm;

class ModalLoop {
 public:
  // site: the application's, which the form belongs to.
  ModalLoop(TForm& form, FormSite& site);
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;

  // Shows the form and returns its result once it is hidden again; mrCancel when the
  // application terminated or the form was freed meanwhile.
  TModalResult Run();

  // What the form asks of the loop it runs in. Whether the form is modal: from the start
  // of Run until the form begins to hide.
  bool Running() const { return running_; }
  // The window the form is shown modally for, kNoWindow for none: set while it shows.
  platform::WindowId Owner() const { return owner_; }
  // Whether the form was freed while its loop ran.
  bool FormGone() const { return alive_.Gone(); }

 private:
  // A result is set: the form's handlers may still keep it open (the result goes
  // back to mrNone).
  void TryClose();
  // Hides the form and activates the form below, unless the form is gone.
  void End();

  TForm& form_;
  FormSite& site_;
  TApplication& app_;
  core::ComponentTracker alive_;
  TForm* below_;
  core::ComponentTracker belowAlive_;
  bool running_ = false;
  platform::WindowId owner_ = platform::kNoWindow;
};

}  // namespace ui

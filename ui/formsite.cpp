/*
 * Tracks an application's forms through plain pointers that are dropped before they can dangle.
 * Join admits a form; SetActive, BeginModal, ReleaseLater and ActivateWindowWhenIdle pass over one
 * that has not joined. Leave then strips the form from the lists and from the main and active
 * slots.
 */
#include "ui/formsite.h"

#include <algorithm>
#include <utility>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/idlequeue.h"
#include "ui/librarykey.h"

namespace ui {

FormSite* FormSite::Current() {
  return Application != nullptr ? &Application->Site(LibraryKey{}) : nullptr;
}

platform::Display& FormSite::Display() const {
  return app_.Display();
}

bool FormSite::Has(const TForm* form) const {
  return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

TForm* FormSite::Find(platform::WindowId window) const {
  if (window == platform::kNoWindow) return nullptr;
  for (TForm* form : forms_) {
    if (form->WindowHandle() == window) return form;
  }
  return nullptr;
}

void FormSite::Join(TForm& form) {
  if (!Has(&form)) forms_.push_back(&form);
}

void FormSite::OfferMainForm(TForm* form) {
  if (mainForm_ == nullptr) mainForm_ = form;
}

void FormSite::SetActive(TForm* form) {
  if (form == nullptr || Has(form)) active_ = form;
}

void FormSite::Leave(TForm& form) {
  TForm* gone = &form;
  std::erase(forms_, gone);
  std::erase(modal_, gone);
  std::erase(released_, gone);
  if (active_ == gone) active_ = nullptr;
  // Losing the main form ends the application, whichever other forms are still open.
  if (mainForm_ == gone) {
    mainForm_ = nullptr;
    app_.Terminate();
  }
}

void FormSite::BeginModal(TForm& form) {
  if (!Has(&form)) return;
  for (TForm* other : forms_) {
    if (other != &form) other->Host(LibraryKey{}).CancelInput();
  }
  modal_.push_back(&form);
}

// Erased by value, not popped: an outer modal form may end before the inner one.
void FormSite::EndModal(TForm& form) {
  TForm* ended = &form;
  std::erase(modal_, ended);
}

void FormSite::ReleaseLater(TForm& form) {
  if (Has(&form) && std::find(released_.begin(), released_.end(), &form) == released_.end()) {
    released_.push_back(&form);
  }
}

void FormSite::FreeReleased() {
  // The list is read afresh each round, because a form's destruction may take other forms off it.
  while (!released_.empty()) {
    TForm* form = released_.back();
    released_.pop_back();
    delete form;  // leaves every list
  }
}

void FormSite::ActivateWindowWhenIdle(TForm& form) {
  if (!Has(&form)) return;
  // The latest activation asked for is the one given.
  idle_.Remove(activation_);
  // The form's work: dropped should the form go first.
  TForm* target = &form;
  // Ids start at 1, so 0 means that no activation waits. The active form is compared again when
  // the task runs, as it may have changed since.
  activation_ = idle_.Add(target, app_.Display().Now(), [this, target] {
    activation_ = 0;
    if (target == active_ && target->Showing()) app_.Display().Activate(target->WindowHandle());
  });
}

void FormSite::Close() {
  // Emptied before the forms are told, so Has already denies them.
  for (TForm* form : std::exchange(forms_, {}))
    form->Host(LibraryKey{}).LeaveApplication();
  modal_.clear();
  released_.clear();
  mainForm_ = active_ = nullptr;
}

}  // namespace ui

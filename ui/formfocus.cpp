#include "ui/formfocus.h"

#include <algorithm>
#include <vector>

#include "ui/form.h"
#include "ui/librarykey.h"

namespace ui {

void FormFocus::SetActiveControl(TWinControl* control) {
  if (control == active_) return;
  if (control != nullptr && control->ParentForm() != &form_) {
    throw EInvalidOperation("The control to focus is not on this form");
  }
  if (control != nullptr && form_.Showing() && !control->CanFocus()) {
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
  TWinControl* old = active_;
  active_ = control;
  if (old != nullptr) old->NotifyFocus(LibraryKey{}, false);
  // The old control's handlers may have moved the focus on already.
  if (control != nullptr && active_ == control) control->NotifyFocus(LibraryKey{}, true);
}

TWinControl* FormFocus::FindNextControl(TWinControl* current, bool forward) const {
  std::vector<TWinControl*> order;
  form_.GetTabOrderList(order);
  if (order.empty()) return nullptr;
  auto start = std::find(order.begin(), order.end(), current);
  std::size_t n = order.size();
  // A control not in the list starts the search just outside it: with 4 entries, forward starts at
  // 3 and first tries (3 + 1) % 4 = 0, backward starts at 0 and first tries 3.
  std::size_t index = start == order.end() ? (forward ? n - 1 : 0)
                                           : static_cast<std::size_t>(start - order.begin());
  for (std::size_t step = 1; step <= n; ++step) {
    std::size_t i = forward ? (index + step) % n : (index + n - step) % n;
    TWinControl* c = order[i];
    if (c->TabStop() && c->CanFocus()) return c;
  }
  return nullptr;
}

void FormFocus::SelectFirst() {
  if (TWinControl* first = FindNextControl(nullptr, true)) SetActiveControl(first);
}

void FormFocus::SelectNext(bool forward) {
  if (TWinControl* next = FindNextControl(active_, forward)) SetActiveControl(next);
}

void FormFocus::Forget(const TControl* control) {
  if (active_ != nullptr && active_->Within(control)) active_ = nullptr;
}

}  // namespace ui

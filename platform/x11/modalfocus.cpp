#include "platform/x11/modalfocus.h"

#include "platform/x11/deadlinetimer.h"
#include "platform/x11/servertime.h"

namespace platform::x11 {
namespace {

using namespace std::chrono_literals;

// A window manager that undoes a redirect does so within milliseconds; a user who
// moves the focus again takes longer.
constexpr auto kBounce = 1s;
// The server answers at once unless it is gone.
constexpr auto kServerTimeWait = 100ms;

}  // namespace

ModalFocus::ModalFocus(const Connection& connection, const WindowTable& windows)
    : connection_(connection), windows_(windows) {}

TopLevel* ModalFocus::BlockingDialog(unsigned long window) const {
  TopLevel* dialog = nullptr;
  // Each step goes one dialog further in; a table of n windows has at most n steps.
  for (std::size_t step = 0; step < windows_.size(); ++step) {
    TopLevel* next = nullptr;
    for (const auto& [id, top] : windows_) {
      if (top->ModalFor() == window) next = top.get();
    }
    if (next == nullptr) break;
    dialog = next;
    window = next->Xid();
  }
  return dialog;
}

bool ModalFocus::Redirect(unsigned long window, unsigned long userTime) {
  TopLevel* dialog = BlockingDialog(window);
  if (dialog == nullptr) return false;
  const Time now = MonotonicNow();
  if (lastRedirect_ && now - *lastRedirect_ < kBounce && userTime == userTimeAtLast_) return true;
  lastRedirect_ = now;
  userTimeAtLast_ = userTime;
  // The window manager moved the focus after the latest input we saw, so a request
  // with that input's time would look stale to its focus stealing rules.
  const unsigned long serverTime =
      ServerTime(connection_, dialog->Xid(), kServerTimeWait).value_or(userTime);
  dialog->Reclaim(serverTime, window);
  return true;
}

}  // namespace platform::x11

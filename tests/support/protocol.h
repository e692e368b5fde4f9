#pragma once
// The library's own protocol, for the tests that check it directly: a form as its controls
// and its application see it, and the application's timer queue. Reached with the key that
// only the library and its tests can make (ui/librarykey.h is not installed).

#include "ui/application.h"
#include "ui/form.h"
#include "ui/formhost.h"
#include "ui/librarykey.h"
#include "ui/timerqueue.h"

namespace uitest {

inline ui::FormHost& HostOf(ui::TForm& form) {
  return form.Host(ui::LibraryKey{});
}

inline ui::TimerQueue& TimersOf(ui::TApplication& app) {
  return app.Timers(ui::LibraryKey{});
}

}  // namespace uitest

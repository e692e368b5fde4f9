#include "platform/x11/connection.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace platform::x11 {
namespace {

// Protocol errors are races with the server or the window manager (a window that
// went away, focus on a window not yet viewable); Xlib's default would exit.
int IgnoreProtocolError(::Display*, XErrorEvent*) {
  return 0;
}

// Xlib's default prints a line and exits; the per-connection exit handler turns
// the loss into DisplayError instead.
int QuietIOError(::Display*) {
  return 0;
}

// Once a process, from the program's one thread.
void InstallProcessHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  XSetErrorHandler(IgnoreProtocolError);
  XSetIOErrorHandler(QuietIOError);
}

std::string OpenFailure(const std::string& requested) {
  const char* env = std::getenv("DISPLAY");
  if (requested.empty() && (env == nullptr || *env == '\0')) {
    return "cannot open an X display: DISPLAY is not set";
  }
  const std::string name = requested.empty() ? env : requested;
  return "cannot open the X display \"" + name + "\": check that DISPLAY names a running X server";
}

}  // namespace

Connection::Connection(const std::string& name) {
  InstallProcessHandlers();
  display_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (display_ == nullptr) throw DisplayError(OpenFailure(name));
  XSetIOErrorExitHandler(display_, &Connection::OnConnectionLost, this);
  name_ = DisplayString(display_);
  fd_ = ConnectionNumber(display_);
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  XInternAtoms(display_, const_cast<char**>(kAtomNames.data()), static_cast<int>(kAtomCount), False,
               atoms_.Data());
  Check();
}

Connection::~Connection() {
  XCloseDisplay(display_);
}

void Connection::OnConnectionLost(::Display*, void* self) {
  static_cast<Connection*>(self)->lost_ = true;
}

void Connection::Check() const {
  if (lost_) ThrowLost();
}

void Connection::ThrowLost() const {
  throw DisplayError("lost the connection to the X display \"" + name_ + "\"");
}

void Connection::Flush() const {
  XFlush(display_);
  Check();
}

bool Connection::HasWindow(unsigned long window) const {
  Check();
  if (window == 0 || window == root_) return false;
  // A request about a window that does not exist fails; the process's error handler
  // ignores the error and the call reports it.
  XWindowAttributes attributes{};
  const bool exists = XGetWindowAttributes(display_, window, &attributes) != 0;
  Check();
  return exists;
}

std::vector<long> Connection::ReadLongs(unsigned long window, unsigned long property,
                                        unsigned long type) const {
  ::Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display_, window, property, 0, 4096, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      actualType == type && format == 32 && data != nullptr) {
    const auto* longs = reinterpret_cast<const long*>(data);
    values.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

}  // namespace platform::x11

// gapfloor: the least a program can do between two dialogs, as the yardstick for the time
// from one dialog hidden to the next one shown: a main window and, after a click in it, two
// dialogs one after the other, dressed as the timed message is (dialog type, transient for
// the main window, modal and on top, fixed size, no caption buttons, centred), with no
// fonts and no painting: the server fills them. What it measures is the window manager's
// own work. Nothing of the library is used.
//
//   gapfloor [--delay MS]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMainWidth = 427;
constexpr int kMainHeight = 273;
constexpr int kDialogWidth = 269;
constexpr int kDialogHeight = 103;
constexpr unsigned long kFace = 0xD4D0C8;

Display* x = nullptr;

Atom Intern(const char* name) {
  return XInternAtom(x, name, False);
}

void SetAtoms(Window w, const char* property, const Atom* atoms, int count) {
  XChangeProperty(x, w, Intern(property), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms), count);
}

Window NewWindow(int left, int top, int width, int height, const char* title, long events) {
  XSetWindowAttributes a{};
  a.background_pixel = kFace;
  a.event_mask = events;
  const Window w = XCreateWindow(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWBackPixel | CWEventMask, &a);
  XStoreName(x, w, title);
  XClassHint classHint{const_cast<char*>("gapfloor"), const_cast<char*>("GapFloor")};
  XSetClassHint(x, w, &classHint);
  const long pid = getpid();
  XChangeProperty(x, w, Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom protocols[] = {Intern("WM_DELETE_WINDOW"), Intern("_NET_WM_PING")};
  XSetWMProtocols(x, w, protocols, 2);
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  XSetWMHints(x, w, &wmHints);
  return w;
}

Window Dialog(Window owner) {
  const int screen = DefaultScreen(x);
  const int left = (DisplayWidth(x, screen) - kDialogWidth) / 2;
  const int top = (DisplayHeight(x, screen) - kDialogHeight) / 2;
  const Window w = NewWindow(left, top, kDialogWidth, kDialogHeight, "Message",
                             StructureNotifyMask | FocusChangeMask | KeyPressMask);
  const Atom type = Intern("_NET_WM_WINDOW_TYPE_DIALOG");
  SetAtoms(w, "_NET_WM_WINDOW_TYPE", &type, 1);
  // No caption buttons: moving is the one function, a border and a title the decorations.
  const long motif[5] = {3, 4, 2 | 8, 0, 0};
  XChangeProperty(x, w, Intern("_MOTIF_WM_HINTS"), Intern("_MOTIF_WM_HINTS"), 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
  XSizeHints size{};
  size.flags = PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
  size.x = left;
  size.y = top;
  size.width = size.min_width = size.max_width = kDialogWidth;
  size.height = size.min_height = size.max_height = kDialogHeight;
  size.win_gravity = NorthWestGravity;
  XSetWMNormalHints(x, w, &size);
  XSetTransientForHint(x, w, owner);
  const Atom states[] = {Intern("_NET_WM_STATE_ABOVE"), Intern("_NET_WM_STATE_MODAL")};
  SetAtoms(w, "_NET_WM_STATE", states, 2);
  XMapWindow(x, w);
  XFlush(x);
  return w;
}

long long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// Handles events for `ms` milliseconds; with ms < 0, until a button is pressed.
void Wait(int ms) {
  const long long deadline = NowMs() + ms;
  XFlush(x);
  for (;;) {
    while (XPending(x) > 0) {
      XEvent e;
      XNextEvent(x, &e);
      if (ms < 0 && e.type == ButtonPress) return;
    }
    const long long left = deadline - NowMs();
    if (ms >= 0 && left <= 0) return;
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    poll(&p, 1, ms < 0 ? -1 : static_cast<int>(left));
  }
}

}  // namespace

int main(int argc, char** argv) {
  int delay = 1000;
  if (argc == 3 && std::strcmp(argv[1], "--delay") == 0) {
    delay = std::atoi(argv[2]);
  } else if (argc != 1) {
    std::fprintf(stderr, "Usage: gapfloor [--delay MS]\n");
    return 2;
  }
  x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    std::fprintf(stderr, "gapfloor: cannot open the X display\n");
    return 1;
  }
  const int screen = DefaultScreen(x);
  const Window main = NewWindow(
      (DisplayWidth(x, screen) - kMainWidth) / 2, (DisplayHeight(x, screen) - kMainHeight) / 2,
      kMainWidth, kMainHeight, "Form1", ButtonPressMask | StructureNotifyMask | FocusChangeMask);
  XMapWindow(x, main);
  Wait(-1);
  for (int i = 0; i < 2; ++i) {
    const Window dialog = Dialog(main);
    Wait(delay);
    // Hidden as a program hides a window it is done with: withdrawn, then destroyed.
    XWithdrawWindow(x, dialog, screen);
    XDestroyWindow(x, dialog);
    XFlush(x);
  }
  XDestroyWindow(x, main);
  XCloseDisplay(x);
  return 0;
}

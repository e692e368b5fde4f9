// floor: the least a program can do to show a message, as the yardstick for start-up:
// one Xlib window, centred, drawing one string with cairo (its font found through
// fontconfig), closing itself after a timeout. Nothing of the library is used.
//
//   floor [--timeout S] TEXT

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Maps one window of fixed size and loops until the deadline passes or the window manager asks it
// to close. No picture is kept: the whole window is painted afresh, through a cairo surface bound
// to it, whenever the last of a group of Expose events arrives. The exit status is 0 after either
// ending, 1 without a display and 2 for a usage error.
constexpr int kWidth = 320;
constexpr int kHeight = 80;

void Draw(cairo_surface_t* surface, const char* text) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.83, 0.82, 0.78);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);
  // The baseline: 80 / 2 + 5 = 45, a little below the middle, so that the 13-unit letters look
  // vertically centred.
  cairo_move_to(cr, 12, kHeight / 2 + 5);
  cairo_show_text(cr, text);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

long long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

}  // namespace

int main(int argc, char** argv) {
  int timeout = 6;
  int arg = 1;
  // With `--timeout 3 hi`, argc is 4 and arg moves to 3, so the check below finds exactly one
  // argument left.
  if (arg + 1 < argc && std::strcmp(argv[arg], "--timeout") == 0) {
    timeout = std::atoi(argv[arg + 1]);
    arg += 2;
  }
  if (arg + 1 != argc) {
    std::fprintf(stderr, "Usage: floor [--timeout S] TEXT\n");
    return 2;
  }
  const char* text = argv[arg];
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    std::fprintf(stderr, "floor: cannot open the X display\n");
    return 1;
  }
  const int screen = DefaultScreen(x);
  const int left = (DisplayWidth(x, screen) - kWidth) / 2;
  const int top = (DisplayHeight(x, screen) - kHeight) / 2;
  const Window w = XCreateSimpleWindow(x, RootWindow(x, screen), left, top, kWidth, kHeight, 0, 0,
                                       WhitePixel(x, screen));
  XSizeHints hints{};
  hints.flags = PPosition;
  hints.x = left;
  hints.y = top;
  XSetWMNormalHints(x, w, &hints);
  XStoreName(x, w, "floor");
  Atom deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(x, w, &deleteWindow, 1);
  // Selected before the window is mapped, or the first Expose could be missed and nothing drawn.
  XSelectInput(x, w, ExposureMask);
  cairo_surface_t* surface =
      cairo_xlib_surface_create(x, w, DefaultVisual(x, screen), kWidth, kHeight);
  XMapWindow(x, w);
  XFlush(x);

  const long long deadline = NowMs() + timeout * 1000LL;
  for (bool running = true; running;) {
    // Empties Xlib's own queue before sleeping: poll sees the socket, not events Xlib has already
    // read from it. XPending also sends the buffered drawing.
    while (running && XPending(x) > 0) {
      XEvent e;
      XNextEvent(x, &e);
      if (e.type == Expose && e.xexpose.count == 0) Draw(surface, text);
      if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow) {
        running = false;
      }
    }
    const long long left = deadline - NowMs();
    if (left <= 0) break;
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
  cairo_surface_destroy(surface);
  XDestroyWindow(x, w);
  XCloseDisplay(x);
  return 0;
}

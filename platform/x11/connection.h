#pragma once
// The connection to the X server: opened once with its atoms, and turned into
// DisplayError instead of an exit when the server goes away.

#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/x11/atoms.h"

struct _XDisplay;  // Xlib's Display

namespace platform::x11 {

// Whether an EWMH window manager runs and can be asked for frame extents.
struct WindowManager {
  bool present = false;
  bool reportsFrameExtents = false;
  unsigned long checkWindow = 0;  // which window manager: a new one has a new check window
};

// What the server said about the window manager and the monitors, kept while the
// program handles one event: it does not change under a single show and activation,
// and asking costs round trips (three for the window manager).
struct ScreenAnswers {
  std::optional<WindowManager> windowManager;
  std::optional<Rect> monitorArea;
};

// The primary monitor's area kept between events, and how the server reports a change.
struct MonitorWatch {
  bool selected = false;     // the root's changes are selected
  int randrEventBase = -1;   // RandR's first event type, -1 without RandR
  std::optional<Rect> area;  // forgotten when the server reports a change
};

class Connection {
 public:
  // Opens `name`, or $DISPLAY when it is empty; throws DisplayError naming DISPLAY.
  explicit Connection(const std::string& name);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  _XDisplay* Handle() const { return display_; }
  int Fd() const { return fd_; }
  int Screen() const { return screen_; }
  unsigned long Root() const { return root_; }
  unsigned long Atom(AtomId id) const { return atoms_[id]; }
  const std::string& Name() const { return name_; }

  // Throws DisplayError once the server has gone; Xlib calls return harmlessly after that.
  void Check() const;
  bool Lost() const { return lost_; }
  // The error for a connection that is gone, whether or not Xlib has noticed yet.
  [[noreturn]] void ThrowLost() const;
  // Sends what Xlib buffered, then checks.
  void Flush() const;
  // Whether the server has a window of this id other than the root; asks the server.
  bool HasWindow(unsigned long window) const;
  // A 32-bit property of the window (Xlib's format 32, as longs) of the given type; empty
  // when it is absent or of another type. One round trip.
  std::vector<long> ReadLongs(unsigned long window, unsigned long property,
                              unsigned long type) const;

  // Forgotten each time the program waits for the next event.
  ScreenAnswers& Answers() const { return answers_; }
  void ForgetAnswers() const { answers_ = {}; }
  // The window manager found running, kept until its check window is destroyed (the
  // event loop forgets it then): asking costs three round trips.
  std::optional<WindowManager>& RunningManager() const { return runningManager_; }
  // The primary monitor, kept until the server reports a change (platform/x11/monitors).
  MonitorWatch& Monitors() const { return monitors_; }

 private:
  static void OnConnectionLost(_XDisplay* display, void* self);

  _XDisplay* display_ = nullptr;
  std::string name_;
  int fd_ = -1;
  int screen_ = 0;
  unsigned long root_ = 0;
  bool lost_ = false;
  Atoms atoms_;
  mutable ScreenAnswers answers_;
  mutable std::optional<WindowManager> runningManager_;
  mutable MonitorWatch monitors_;
};

}  // namespace platform::x11

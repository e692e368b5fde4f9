#pragma once
// A test's own connection to an X server, to look at windows the way a window
// manager or a user would: properties, geometry, pixels, and a few events.
// Its interface is free of Xlib, whose macros (None, Bool, FocusIn) break C++ code.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

struct _XDisplay;  // Xlib's Display

namespace tests {

class XClient {
 public:
  // Throws std::runtime_error when the display cannot be opened.
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  unsigned long Root() const;
  unsigned long InternAtom(const std::string& name) const;
  // Atoms for names separated by blanks, as a 32-bit property holds them.
  std::vector<long> Atoms(const std::string& names) const;
  // Waits until the server has done everything asked on this connection.
  void Sync() const;

  struct Property {
    unsigned long type = 0;  // 0 when the property is absent
    int format = 0;
    std::string bytes;        // formats 8 and 16
    std::vector<long> longs;  // format 32
  };
  Property Read(unsigned long window, const std::string& name) const;

  struct SizeHints {
    bool programPosition = false;
    bool minSize = false;
    bool maxSize = false;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
  };
  SizeHints ReadSizeHints(unsigned long window) const;
  // WM_HINTS says the window takes input.
  bool TakesInput(unsigned long window) const;

  // The window's area on the screen, inside its border.
  platform::Rect Geometry(unsigned long window) const;
  // The same with its border (fluxbox draws its frames' outline as one).
  platform::Rect OuterGeometry(unsigned long window) const;
  // Mapped with all its ancestors: on the screen, not iconified.
  bool Viewable(unsigned long window) const;
  // The window that has the keyboard focus, 0 for none.
  unsigned long Focus() const;
  // The window manager's frame around a client window (the window itself without one).
  unsigned long Frame(unsigned long window) const;
  // A window that the server stacks above the client window's frame and that covers
  // part of it, as the user would see (fluxbox's _NET_CLIENT_LIST_STACKING ignores its
  // layers, and panels stay above everything). The client window inside it if it has
  // one; 0 when nothing covers the window.
  unsigned long Covering(unsigned long window) const;
  // The window's pixels as 0xRRGGBB, each channel's bits at the top of its byte.
  std::vector<std::uint32_t> ReadPixels(unsigned long window, int width, int height) const;

  // Another connection's requests reach the server in their own time: true once it
  // knows the window, false when `limit` passed first.
  bool WaitForWindow(unsigned long window, std::chrono::milliseconds limit) const;

  enum class Watch { Structure, Properties, Children, Keys };
  // Waits for the server to know the window first: a selection on a window it does not
  // know fails, and its events never come.
  void Select(unsigned long window, Watch what);
  bool WaitForMap(unsigned long window, std::chrono::milliseconds limit);
  bool WaitForPropertyChange(unsigned long window, const std::string& name,
                             std::chrono::milliseconds limit);
  // The text that key presses on `window` typed (select Keys on it first), once it holds
  // `length` bytes or `limit` has passed.
  std::string WaitForTypedText(unsigned long window, std::size_t length,
                               std::chrono::milliseconds limit);
  // A client message arriving at `window` whose second datum is `data1`.
  bool WaitForClientMessage(unsigned long window, long data1, std::chrono::milliseconds limit);
  // A client message of type `type` sent to the root (select Children on it first), as
  // a window manager receives it; `window` is 0 when none came.
  struct Message {
    unsigned long window = 0;
    std::vector<long> data;  // its five longs
  };
  Message WaitForRootMessage(const std::string& type, std::chrono::milliseconds limit);

  // Sends a WM_PROTOCOLS message as a window manager does.
  void SendProtocol(unsigned long window, const std::string& protocol, long data1 = 0);
  void Resize(unsigned long window, int width, int height);
  // Moves the keyboard focus, as a window manager does.
  void SetFocus(unsigned long window);
  // Unmaps a window of another client, as a window manager iconifying it does.
  void Unmap(unsigned long window);
  // Writes WM_STATE, Iconic or Normal, as a window manager iconifying or restoring it does.
  void SetWmState(unsigned long window, bool iconic);
  // Sets the check that an EWMH window manager sets on the root and the requests it
  // lists as supported, managing nothing, so that a program sends its requests to the
  // window manager for this client to read.
  void PoseAsWindowManager(const std::vector<std::string>& supported = {});
  // Writes a CARDINAL property, as a window manager writes _NET_FRAME_EXTENTS.
  void SetCardinals(unsigned long window, const std::string& name, const std::vector<long>& values);
  // A plain top-level window of this client, as another program shows one.
  unsigned long OpenWindow(const std::string& title, const platform::Rect& area);
  // Maps a window over the area and takes it away again.
  void CoverAndUncover(const platform::Rect& area);

  struct Monitor {
    std::string name;
    platform::Rect area;
    bool primary = false;
  };
  // Sets monitors as xrandr --setmonitor does, replacing those of the same names.
  void SetMonitors(const std::vector<Monitor>& monitors);
  // Deletes the monitors set by name, as xrandr --delmonitor does.
  void DeleteMonitors(const std::vector<std::string>& names);
  // Shows the screen's first output in a mode of this size at the top-left corner, the
  // screen keeping its size (xrandr --output ... --mode), adding the mode when it has none.
  void SetOutputMode(int width, int height);

 private:
  _XDisplay* x_ = nullptr;
};

}  // namespace tests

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

  // The window's area on the screen.
  platform::Rect Geometry(unsigned long window) const;
  // The window manager's frame around a client window (the window itself without one).
  unsigned long Frame(unsigned long window) const;
  // The window's pixels as 0xRRGGBB, each channel's bits at the top of its byte.
  std::vector<std::uint32_t> ReadPixels(unsigned long window, int width, int height) const;

  enum class Watch { Structure, Properties, Children };
  void Select(unsigned long window, Watch what);
  bool WaitForMap(unsigned long window, std::chrono::milliseconds limit);
  bool WaitForPropertyChange(unsigned long window, const std::string& name,
                             std::chrono::milliseconds limit);
  // A client message arriving at `window` whose second datum is `data1`.
  bool WaitForClientMessage(unsigned long window, long data1, std::chrono::milliseconds limit);

  // Sends a WM_PROTOCOLS message as a window manager does.
  void SendProtocol(unsigned long window, const std::string& protocol, long data1 = 0);
  void Resize(unsigned long window, int width, int height);
  // Maps a window over the area and takes it away again.
  void CoverAndUncover(const platform::Rect& area);

  struct Monitor {
    std::string name;
    platform::Rect area;
    bool primary = false;
  };
  void SetMonitors(const std::vector<Monitor>& monitors);

 private:
  _XDisplay* x_ = nullptr;
};

}  // namespace tests

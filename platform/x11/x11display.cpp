#include "platform/x11/x11display.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "platform/atspi/bridge.h"
#include "platform/x11/atspiaddress.h"
#include "platform/x11/connection.h"
#include "platform/x11/deadlinetimer.h"
#include "platform/x11/eventsource.h"
#include "platform/x11/extentsprobe.h"
#include "platform/x11/monitors.h"
#include "platform/x11/placement.h"
#include "platform/x11/scalesetting.h"
#include "platform/x11/toplevel.h"

namespace platform {
namespace {

using x11::TopLevel;
using namespace std::chrono_literals;

// The window manager usually answers within a few milliseconds.
constexpr auto kFrameExtentsWait = 100ms;

// Read once, as the server gave the resources when the connection opened.
double ScaleOf(const x11::Connection& connection, const std::string& variable) {
  const char* value = variable.empty() ? nullptr : std::getenv(variable.c_str());
  const x11::ScaleSetting setting =
      x11::ChooseScale(variable, value, XResourceManagerString(connection.Handle()));
  if (!setting.warning.empty())
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, setting.warning.c_str());
  return setting.scale;
}

// The probe of the window manager: a window never shown, dressed as the program's usual
// centred window and owned by no window, so the first of those shows without waiting for
// the window manager's answer about it.
WindowHints ProbeDress(WindowHints usual) {
  usual.title.clear();
  usual.position = {};
  usual.width = 1;
  usual.height = 1;
  usual.centered = true;
  usual.modalFor = kNoWindow;
  return usual;
}

class X11Display final : public Display, private atspi::WindowPlaces {
 public:
  X11Display(const std::string& name, const X11DisplayOptions& options)
      : connection_(name),
        scale_(ScaleOf(connection_, options.scaleVariable)),
        extentsProbe_(connection_, frames_, ProbeDress(options.usualCentredWindow)),
        events_(connection_, windows_) {}

  WindowId CreateWindow(const WindowHints& hints) override {
    connection_.Check();
    auto window = std::make_unique<TopLevel>(connection_, frames_, hints, Known(hints.modalFor));
    const auto id = static_cast<WindowId>(window->Xid());
    windows_.emplace(id, std::move(window));
    connection_.Flush();
    return id;
  }

  void SetHints(WindowId window, const WindowHints& hints) override {
    Find(window).SetHints(hints);
    connection_.Flush();
  }

  void Show(WindowId window) override {
    TopLevel& top = Find(window);
    const WindowId owner = top.Hints().modalFor;
    top.Show(Known(owner) ? owner : 0,
             top.Hints().centered ? extentsProbe_.Wait(kFrameExtentsWait) : 0ms);
    connection_.Flush();
  }

  void Hide(WindowId window) override {
    Find(window).Hide();
    connection_.Flush();
  }

  void Destroy(WindowId window) override {
    // Forms destroy their windows in destructors, also while an error about the lost
    // server unwinds: the windows went with the server, so there is nothing to report.
    if (connection_.Lost()) {
      windows_.erase(window);
      return;
    }
    Find(window);
    windows_.erase(window);
    connection_.Flush();
  }

  void Activate(WindowId window) override {
    Find(window).Activate(events_.UserTime());
    connection_.Flush();
  }

  void Present(WindowId window, const ImageView& image, const Rect& changed) override {
    Find(window).Present(image, changed);
    connection_.Flush();
  }

  bool PresentPart(WindowId window, const ImageView& part, Point at) override {
    if (!Find(window).PresentPart(part, at)) return false;
    connection_.Flush();
    return true;
  }

  std::optional<Event> WaitEvent(std::optional<Time> deadline) override {
    if (bridge_ != nullptr) bridge_->Start();
    return events_.Wait(deadline);
  }

  Time Now() const override { return x11::MonotonicNow(); }

  Rect PrimaryMonitor() const override { return x11::PrimaryMonitorArea(connection_); }
  Rect WorkArea() const override { return x11::WorkAreaOfPrimary(connection_); }

  double Scale() const override { return scale_; }

  WindowId ScreenRoot() const override { return static_cast<WindowId>(connection_.Root()); }

  bool IsForeignWindow(WindowId window) override {
    if (windows_.contains(window) || !connection_.HasWindow(window)) return false;
    foreign_.insert(window);
    return true;
  }

  void Publish(AccessibleTree* tree) override {
    events_.SetBridge(nullptr);
    bridge_.reset();
    if (tree == nullptr) return;
    bridge_ = std::make_unique<atspi::Bridge>(*tree, static_cast<atspi::WindowPlaces&>(*this),
                                              [this] { return x11::AtSpiBusAddress(connection_); });
    events_.SetBridge(bridge_.get());
    // Looked for before the first window maps, so that the handshakes with the buses are
    // under way while the program builds its windows: a screen reader hears of the first
    // one about a millisecond sooner. A lost display waits for the loop to say so.
    if (!connection_.Lost()) bridge_->Start();
  }

  void Announce(const AccessibleEvent& event) override {
    if (bridge_ != nullptr) bridge_->Announce(event);
  }

  bool Announcing() const override { return bridge_ != nullptr && bridge_->Announcing(); }

 private:
  // Whether a window can be one that others are shown for: the display's own or a foreign
  // window it was told of.
  bool Known(WindowId window) const {
    return window != kNoWindow && (windows_.contains(window) || foreign_.contains(window));
  }

  std::optional<Point> ClientOrigin(WindowId window) override {
    if (connection_.Lost() || !windows_.contains(window)) return std::nullopt;
    return x11::ClientOrigin(connection_, window);
  }

  std::optional<Rect> Frame(WindowId window) override {
    const std::optional<Point> origin = ClientOrigin(window);
    if (!origin) return std::nullopt;
    const TopLevel& top = *windows_.at(window);
    const x11::FrameExtents extents =
        x11::ReadFrameExtents(connection_, window).value_or(x11::FrameExtents{});
    return Rect{origin->x - extents.left, origin->y - extents.top,
                top.Width() + extents.left + extents.right,
                top.Height() + extents.top + extents.bottom};
  }

  TopLevel& Find(WindowId window) {
    connection_.Check();
    const auto it = windows_.find(window);
    if (it == windows_.end()) {
      throw DisplayError("no window " + std::to_string(window) + " on the X display");
    }
    return *it->second;
  }

  // Declared in this order so that the windows go before the connection closes.
  x11::Connection connection_;
  double scale_;
  x11::KnownFrames frames_;
  x11::ExtentsProbe extentsProbe_;
  x11::WindowTable windows_;
  // Other programs' windows confirmed to exist: ours may be modal for them.
  std::unordered_set<WindowId> foreign_;
  std::unique_ptr<atspi::Bridge> bridge_;  // while a tree is published
  x11::EventSource events_;
};

}  // namespace

std::unique_ptr<Display> OpenX11Display(const std::string& name, const X11DisplayOptions& options) {
  return std::make_unique<X11Display>(name, options);
}

}  // namespace platform

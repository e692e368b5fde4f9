#pragma once
// The offscreen display: windows are images, the clock is virtual and input is
// scripted by the test. Waiting with nothing queued jumps the clock straight to the
// deadline, so timers run in no real time.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/headless/accessibleview.h"
#include "platform/headless/windowimage.h"

namespace platform {

// One window shown or hidden, as tests read it back.
struct WindowLogEntry {
  enum class Action : std::uint8_t { Shown, Hidden };
  Action action = Action::Shown;
  WindowId window = kNoWindow;
  std::string title;
  Time time{};
  bool operator==(const WindowLogEntry&) const = default;
};

class HeadlessDisplay : public Display {
 public:
  using WindowCallback = std::function<void(WindowId)>;
  using IdleCallback = std::function<void()>;

  // The screen's size is in its own pixels, `scale` of them to a 96 dpi pixel (from 1 to
  // 4); raises DisplayError for anything else.
  explicit HeadlessDisplay(int screenWidth = 1024, int screenHeight = 768, double scale = 1.0);

  WindowId CreateWindow(const WindowHints& hints) override;
  void SetHints(WindowId window, const WindowHints& hints) override;
  void Show(WindowId window) override;
  void Hide(WindowId window) override;
  // Hides the window first when it is shown; a window already gone is ignored.
  void Destroy(WindowId window) override;
  void Activate(WindowId window) override;
  using Display::Present;
  // Copies only `changed` into the window's image, as a real display sends only that: a
  // caller that changed more than it says shows the old pixels there.
  void Present(WindowId window, const ImageView& image, const Rect& changed) override;
  // Copies the part into the window's image, as a real display keeps the rest.
  bool PresentPart(WindowId window, const ImageView& part, Point at) override;
  // Delivers the oldest queued event. With none, runs the idle callbacks and delivers
  // what they queued; failing that, moves the clock to the deadline and returns
  // nullopt. Without a deadline the wait would never end: it raises DisplayError naming
  // the windows shown, except that idle callbacks which acted without queueing (closed
  // a form) get one nullopt so the caller's loop can see what they did.
  std::optional<Event> WaitEvent(std::optional<Time> deadline) override;
  Time Now() const override { return now_; }
  Rect PrimaryMonitor() const override { return {0, 0, screenWidth_, screenHeight_}; }
  double Scale() const override { return scale_; }
  bool IsForeignWindow(WindowId window) override { return foreign_.contains(window); }
  // The tree stays readable through Accessibility(), and every change is logged there.
  void Publish(AccessibleTree* tree) override { accessible_.Publish(tree); }
  void Announce(const AccessibleEvent& event) override { accessible_.Record(event); }
  bool Announcing() const override { return accessible_.Published(); }
  const AccessibleView& Accessibility() const { return accessible_; }
  AccessibleView& Accessibility() { return accessible_; }
  // A screen reader asks the object for its action, as over the bus: queued as an
  // AccessibleAction event when the object exists and offers it; false otherwise.
  bool DoAccessibleAction(AccessibleId object, int action = 0);

  // Another program's window, for tests of windows modal for one: offscreen only its
  // id exists, never shown, drawn or given input.
  WindowId AddForeignWindow() { return *foreign_.insert(nextId_++).first; }

  // Looking at windows. Each raises DisplayError for a window that does not exist.
  bool Exists(WindowId window) const { return windows_.contains(window); }
  bool IsShown(WindowId window) const;
  const WindowHints& Hints(WindowId window) const;
  // Where the client area sits on the screen (there is no frame offscreen) and its size.
  Rect Bounds(WindowId window) const;
  // The shown windows, topmost first.
  std::vector<WindowId> ShownWindows() const;
  WindowId TopWindow() const;     // kNoWindow when none is shown
  WindowId ActiveWindow() const;  // the one with the input focus, or kNoWindow
  // The topmost shown window with this title, or kNoWindow.
  WindowId FindWindow(std::string_view title) const;

  // The image last presented; empty before the first Present.
  ImageView Image(WindowId window) const;
  // The part of the image the last Present or PresentPart copied (all of it when its size
  // was new).
  Rect LastPresented(WindowId window) const;
  std::uint32_t Pixel(WindowId window, int x, int y) const;
  void SavePNG(WindowId window, const std::string& path) const;

  // Injected input, queued in order, stamped with Now(). Points are client coordinates.
  // Input goes only to shown windows, and a button is released only while held.
  void MouseDown(WindowId window, Point point, MouseButton button = MouseButton::Left);
  void MouseUp(WindowId window, Point point, MouseButton button = MouseButton::Left);
  void MouseMove(WindowId window, Point point);
  void Click(WindowId window, Point point, MouseButton button = MouseButton::Left);
  // kKeyShift, kKeyControl and kKeyMenu hold their modifier while down.
  void KeyDown(WindowId window, std::uint16_t key, std::string text = {});
  void KeyUp(WindowId window, std::uint16_t key);
  void PressKey(WindowId window, std::uint16_t key, std::string text = {});
  void RequestClose(WindowId window);
  // The user resizes the window: the client area takes the size and Resized is queued.
  void Resize(WindowId window, int width, int height);
  std::uint8_t Modifiers() const { return modifiers_; }
  std::size_t PendingEvents() const { return queue_.size(); }

  // Called back inside Show and Hide, after the change. Queue input here; calling back
  // into the code that is showing the window is best left to an idle callback.
  void OnShown(WindowCallback callback) { shownCallbacks_.push_back(std::move(callback)); }
  void OnHidden(WindowCallback callback) { hiddenCallbacks_.push_back(std::move(callback)); }
  // Called when WaitEvent finds nothing queued, before the clock moves. An idle callback
  // that waits for events itself does not call the idle callbacks again.
  void OnIdle(IdleCallback callback) { idleCallbacks_.push_back(std::move(callback)); }

  // Every show and hide, oldest first.
  const std::vector<WindowLogEntry>& Log() const { return log_; }
  // Forgets the log: a long run that never reads it keeps its memory flat.
  void ClearLog() { std::vector<WindowLogEntry>().swap(log_); }

 private:
  struct Window {
    WindowHints hints;
    Rect bounds;  // the position is fixed at Show, the size follows hints and resizes
    bool shown = false;
    WindowImage image;
    Rect presented;  // what the last Present copied
  };

  Window& Find(WindowId window);
  const Window& Find(WindowId window) const;
  Window& FindShown(WindowId window, std::string_view action);
  Point PlacementOf(const WindowHints& hints) const;
  void Raise(WindowId window);
  void Raise(WindowId window, std::vector<WindowId>& raised);
  bool OnTop(WindowId window) const;
  void Unstack(WindowId window);
  void SetFocus(WindowId window);
  void Queue(Event event);
  void QueueMouse(EventType type, WindowId window, Point point, MouseButton button);
  void Notify(const std::vector<WindowCallback>& callbacks, WindowId window);
  std::string ShownTitles() const;
  // 'title', as the messages quote a window.
  static std::string Quoted(const std::string& title);
  // Raises DisplayError for a negative width or height.
  static void RequireValidSize(const WindowHints& hints);

  int screenWidth_;
  int screenHeight_;
  double scale_;
  Time now_{};
  WindowId nextId_ = 1;
  std::map<WindowId, Window> windows_;
  std::set<WindowId> foreign_;
  std::vector<WindowId> stacking_;  // shown windows, bottom to top
  WindowId focus_ = kNoWindow;
  std::uint8_t modifiers_ = 0;
  std::deque<Event> queue_;
  bool inIdle_ = false;
  // Windows created, shown, hidden or destroyed so far: a wait that ends in nothing
  // twice with no such change in between can only go on forever.
  std::uint64_t changes_ = 0;
  std::optional<std::uint64_t> emptyIdleAt_;
  std::vector<WindowCallback> shownCallbacks_;
  std::vector<WindowCallback> hiddenCallbacks_;
  std::vector<IdleCallback> idleCallbacks_;
  std::vector<WindowLogEntry> log_;
  AccessibleView accessible_;
};

}  // namespace platform

/*
 * Simulates a window manager in memory: a map of windows, a bottom-to-top stack of the shown ones,
 * one focus and a queue of events. Show, Hide, Destroy and Activate change stack and focus
 * together, and SetFocus turns each focus change into queued events. WaitEvent drains that queue,
 * running the idle callbacks and then moving the virtual clock when it is empty. Callbacks may
 * call back into the display, so state is settled before they run and checked again where it is
 * still needed afterwards.
 */
#include "platform/headless/headlessdisplay.h"

#include <algorithm>
#include <string>
#include <utility>

namespace platform {

// Zero is a valid size. Callers check before they touch any state, so a refused size leaves the
// windows as they were.
void HeadlessDisplay::RequireValidSize(const WindowHints& hints) {
  if (hints.width < 0 || hints.height < 0)
    throw DisplayError("Window " + Quoted(hints.title) + " cannot be " +
                       std::to_string(hints.width) + " x " + std::to_string(hints.height) +
                       " pixels");
}

HeadlessDisplay::HeadlessDisplay(int screenWidth, int screenHeight, double scale)
    : screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      scale_(scale),
      accessible_([this](WindowId window) -> std::optional<Rect> {
        // Bounds raises DisplayError for an unknown window, where the view expects nullopt.
        if (!Exists(window)) return std::nullopt;
        return Bounds(window);
      }) {
  if (screenWidth <= 0 || screenHeight <= 0)
    throw DisplayError("The offscreen screen cannot be " + std::to_string(screenWidth) + " x " +
                       std::to_string(screenHeight) + " pixels");
  // Also false for NaN.
  if (!(scale >= kSmallestScale && scale <= kLargestScale))
    throw DisplayError("The offscreen screen's scale must be from 1 to 4, not " +
                       std::to_string(scale));
}

WindowId HeadlessDisplay::CreateWindow(const WindowHints& hints) {
  RequireValidSize(hints);
  // AddForeignWindow draws on the same counter, which keeps foreign ids apart from those in
  // windows_.
  const WindowId id = nextId_++;
  Window& w = windows_[id];
  w.hints = hints;
  w.bounds = {hints.position.x, hints.position.y, hints.width, hints.height};
  ++changes_;
  return id;
}

void HeadlessDisplay::SetHints(WindowId window, const WindowHints& hints) {
  RequireValidSize(hints);
  Window& w = Find(window);
  w.hints = hints;
  // Only the size follows at once; x and y wait for the next Show, and the stacking for the next
  // Raise.
  w.bounds.width = hints.width;
  w.bounds.height = hints.height;
}

void HeadlessDisplay::Show(WindowId window) {
  Window& w = Find(window);
  if (w.shown) return;
  const Point at = PlacementOf(w.hints);
  w.bounds.x = at.x;
  w.bounds.y = at.y;
  // Set before Raise, because OnTop counts a window that is not shown as not on top.
  w.shown = true;
  ++changes_;
  Raise(window);
  // As a window manager would: a window shown without taking the focus leaves it.
  if (w.hints.takesFocus) SetFocus(window);
  log_.push_back({WindowLogEntry::Action::Shown, window, w.hints.title, now_});
  // Last, so callbacks see the finished state; w must not be used after this, since a callback may
  // destroy the window.
  Notify(shownCallbacks_, window);
}

void HeadlessDisplay::Hide(WindowId window) {
  Window& w = Find(window);
  if (!w.shown) return;
  w.shown = false;
  ++changes_;
  // Unstacked before the focus moves, so TopWindow names the topmost window left, or kNoWindow.
  Unstack(window);
  if (focus_ == window) SetFocus(TopWindow());
  log_.push_back({WindowLogEntry::Action::Hidden, window, w.hints.title, now_});
  Notify(hiddenCallbacks_, window);
}

void HeadlessDisplay::Destroy(WindowId window) {
  if (!Exists(window)) return;
  Hide(window);
  // The hidden callbacks may have destroyed the window already, or shown it again.
  if (!Exists(window)) return;
  // Needed when a hidden callback showed the window again, which put it back on the stack.
  Unstack(window);
  windows_.erase(window);
  if (focus_ == window) {
    // Cleared first so that SetFocus queues no FocusOut for the erased window.
    focus_ = kNoWindow;
    SetFocus(TopWindow());
  }
  // Also drops the FocusOut that Hide may just have queued for this window.
  std::erase_if(queue_, [window](const Event& e) { return e.window == window; });
  ++changes_;
}

void HeadlessDisplay::Activate(WindowId window) {
  // A hidden window is silently left alone, while an unknown one raises DisplayError from Find.
  if (!Find(window).shown) return;
  Raise(window);
  SetFocus(window);
}

void HeadlessDisplay::Present(WindowId window, const ImageView& image, const Rect& changed) {
  Window& w = Find(window);
  if (w.image.Empty() || w.image.Width() != image.width || w.image.Height() != image.height) {
    w.image = WindowImage(image);
    w.presented = {0, 0, w.image.Width(), w.image.Height()};
  } else {
    // Clipped to the image: a change of {90, 0, 20, 10} on a 100 x 50 image copies {90, 0, 10,
    // 10}.
    w.presented = Within(changed, image.width, image.height);
    w.image.Update(image, w.presented);
  }
}

bool HeadlessDisplay::PresentPart(WindowId window, const ImageView& part, Point at) {
  Window& w = Find(window);
  if (w.image.Empty()) return false;
  w.presented = w.image.Place(part, at);
  return true;
}

std::optional<Event> HeadlessDisplay::WaitEvent(std::optional<Time> deadline) {
  // Decided before the callbacks run, as they may fill the queue; inIdle_ keeps a nested wait from
  // running them again.
  const bool idle = queue_.empty() && !inIdle_ && !idleCallbacks_.empty();
  if (idle) {
    // Clears the flag even when a callback throws; otherwise no later wait would run the idle
    // callbacks.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{inIdle_};
    inIdle_ = true;
    const auto callbacks = idleCallbacks_;  // a callback may add more
    for (const auto& callback : callbacks)
      callback();
  }
  if (!queue_.empty()) {
    Event event = std::move(queue_.front());
    queue_.pop_front();
    emptyIdleAt_.reset();
    return event;
  }
  if (deadline) {
    // A deadline already past does not turn the clock back: at 500 with a deadline of 300, it
    // stays 500.
    now_ = std::max(now_, *deadline);
    emptyIdleAt_.reset();
    return std::nullopt;
  }
  // With changes_ at 3, the first fruitless wait stores 3 and returns nullopt. The next one throws
  // if changes_ is still 3, but returns nullopt again if a window was closed meanwhile and it is
  // 4. Without idle callbacks the wait throws at once.
  if (idle && emptyIdleAt_ != changes_) {
    emptyIdleAt_ = changes_;
    return std::nullopt;
  }
  throw DisplayError(
      "Waiting for input that can never come: no event is queued and no timer is running; " +
      ShownTitles());
}

bool HeadlessDisplay::IsShown(WindowId window) const {
  return Find(window).shown;
}

const WindowHints& HeadlessDisplay::Hints(WindowId window) const {
  return Find(window).hints;
}

Rect HeadlessDisplay::Bounds(WindowId window) const {
  return Find(window).bounds;
}

std::vector<WindowId> HeadlessDisplay::ShownWindows() const {
  return {stacking_.rbegin(), stacking_.rend()};
}

WindowId HeadlessDisplay::TopWindow() const {
  return stacking_.empty() ? kNoWindow : stacking_.back();
}

WindowId HeadlessDisplay::ActiveWindow() const {
  return focus_;
}

WindowId HeadlessDisplay::FindWindow(std::string_view title) const {
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it)
    if (Find(*it).hints.title == title) return *it;
  return kNoWindow;
}

ImageView HeadlessDisplay::Image(WindowId window) const {
  return Find(window).image.View();
}

Rect HeadlessDisplay::LastPresented(WindowId window) const {
  return Find(window).presented;
}

std::uint32_t HeadlessDisplay::Pixel(WindowId window, int x, int y) const {
  return Find(window).image.Pixel(x, y);
}

void HeadlessDisplay::SavePNG(WindowId window, const std::string& path) const {
  Find(window).image.SavePNG(path);
}

HeadlessDisplay::Window& HeadlessDisplay::Find(WindowId window) {
  // Casting const away is sound because this overload runs on a non-const display.
  return const_cast<Window&>(std::as_const(*this).Find(window));
}

const HeadlessDisplay::Window& HeadlessDisplay::Find(WindowId window) const {
  const auto it = windows_.find(window);
  if (it == windows_.end())
    throw DisplayError("There is no offscreen window " + std::to_string(window));
  return it->second;
}

HeadlessDisplay::Window& HeadlessDisplay::FindShown(WindowId window, std::string_view action) {
  Window& w = Find(window);
  if (!w.shown)
    throw DisplayError("Cannot send " + std::string(action) + " to window " +
                       Quoted(w.hints.title) + ": it is not shown");
  return w;
}

Point HeadlessDisplay::PlacementOf(const WindowHints& hints) const {
  if (!hints.centered) return hints.position;
  const Rect monitor = PrimaryMonitor();
  // A 400 x 300 window on a 1024 x 768 screen goes to (312, 234); one wider than the screen gets a
  // negative x.
  return {monitor.x + (monitor.width - hints.width) / 2,
          monitor.y + (monitor.height - hints.height) / 2};
}

void HeadlessDisplay::Raise(WindowId window) {
  std::vector<WindowId> raised;
  Raise(window, raised);
}

// Like a window manager: a window's modal windows go above it, and stay-on-top
// windows (with their modal windows) above all others.
void HeadlessDisplay::Raise(WindowId window, std::vector<WindowId>& raised) {
  // Ends the recursion when modal windows name each other in a ring.
  if (std::find(raised.begin(), raised.end(), window) != raised.end()) return;
  raised.push_back(window);
  Unstack(window);
  auto at = stacking_.end();
  if (!OnTop(window))
    at = std::find_if(stacking_.begin(), stacking_.end(), [this](WindowId w) { return OnTop(w); });
  // Raising A in [A, M, B, T], with M modal for A and T on top, first gives [M, B, A, T], then the
  // loop below makes it [B, A, M, T].
  stacking_.insert(at, window);
  // Copied because each nested Raise reorders stacking_.
  const auto stack = stacking_;
  for (WindowId other : stack)
    if (Find(other).hints.modalFor == window) Raise(other, raised);
}

bool HeadlessDisplay::OnTop(WindowId window) const {
  // Bounded, in case modal windows name each other in a ring.
  for (std::size_t depth = 0; window != kNoWindow && depth <= windows_.size(); ++depth) {
    const auto it = windows_.find(window);
    // The walk up modalFor stops at a hidden or foreign owner, so stay-on-top is not inherited
    // through one.
    if (it == windows_.end() || !it->second.shown) return false;
    if (it->second.hints.stayOnTop) return true;
    window = it->second.hints.modalFor;
  }
  return false;
}

void HeadlessDisplay::Unstack(WindowId window) {
  std::erase(stacking_, window);
}

void HeadlessDisplay::SetFocus(WindowId window) {
  // Focusing the same window again queues nothing; otherwise FocusOut for the old window precedes
  // FocusIn for the new one.
  if (focus_ == window) return;
  if (focus_ != kNoWindow && Exists(focus_)) {
    Event out;
    out.type = EventType::FocusOut;
    out.window = focus_;
    Queue(std::move(out));
  }
  focus_ = window;
  if (window != kNoWindow) {
    Event in;
    in.type = EventType::FocusIn;
    in.window = window;
    Queue(std::move(in));
  }
}

void HeadlessDisplay::Queue(Event event) {
  // Overwrites whatever the caller set. Code that changes modifiers_ must queue its event first if
  // the event is to carry the earlier state.
  event.modifiers = modifiers_;
  event.time = now_;
  queue_.push_back(std::move(event));
}

void HeadlessDisplay::Notify(const std::vector<WindowCallback>& callbacks, WindowId window) {
  // A callback added during the loop is first called at the next notification.
  const auto copy = callbacks;  // a callback may add more
  for (const auto& callback : copy)
    callback(window);
}

std::string HeadlessDisplay::Quoted(const std::string& title) {
  return "'" + title + "'";
}

// Ends the message of a wait that can never finish, for example: windows shown, topmost first:
// 'Error', 'Main'.
std::string HeadlessDisplay::ShownTitles() const {
  if (stacking_.empty()) return "no window is shown";
  std::string text = "windows shown, topmost first:";
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it)
    text += (it == stacking_.rbegin() ? " " : ", ") + Quoted(Find(*it).hints.title);
  return text;
}

}  // namespace platform

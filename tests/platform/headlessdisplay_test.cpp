/*
 * Drives an in-memory display through its public calls and checks what comes back, with no X
 * server and no real waiting. Input, resizes, close requests and focus changes go into one queue;
 * WaitEvent takes from it first, then runs the idle callbacks, and moves a virtual clock to the
 * deadline when nothing has arrived. Showing, hiding and activating windows change a stacking
 * order, the active window and a log stamped with that clock. The image tests hand over 32-bit
 * pixels, read them back from the display or through a PNG, and check which rectangle was copied.
 * Because the clock and the queue belong to the display, each test makes its own and empties
 * pending focus events before it relies on a wait reaching its deadline.
 */
#include "platform/headless/headlessdisplay.h"

#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// WindowLogEntry and outside the unnamed one. It is what a failed comparison of Log() prints.
void PrintTo(const WindowLogEntry& entry, std::ostream* os) {
  *os << (entry.action == WindowLogEntry::Action::Shown ? "shown " : "hidden ") << entry.window
      << " '" << entry.title << "' at " << entry.time.count() << "ns";
}

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Sets the title and size and leaves the other fields as WindowHints makes them; tests that need a
// position, centring or stay-on-top set those on the result.
WindowHints Hints(std::string title, int width = 200, int height = 100) {
  WindowHints hints;
  hints.title = std::move(title);
  hints.width = width;
  hints.height = height;
  return hints;
}

// Takes every queued event, as type and window.
std::vector<std::pair<EventType, WindowId>> Drain(HeadlessDisplay& display) {
  std::vector<std::pair<EventType, WindowId>> events;
  // Asking for the count first matters: a wait with no deadline on an empty queue raises
  // DisplayError instead of returning.
  while (display.PendingEvents() > 0) {
    const auto event = display.WaitEvent(std::nullopt);
    events.emplace_back(event->type, event->window);
  }
  return events;
}

// A display with one shown window whose focus event is already taken.
class ShownWindow : public ::testing::Test {
 protected:
  // Show queues a FocusIn. Taking it here leaves the queue empty and the clock at 0, which the
  // tests below count on when they compare event counts and times.
  ShownWindow() {
    window_ = display_.CreateWindow(Hints("Form1"));
    display_.Show(window_);
    const auto focus = display_.WaitEvent(0ns);
    EXPECT_EQ(focus->type, EventType::FocusIn);
  }

  HeadlessDisplay display_;
  WindowId window_ = kNoWindow;
};

// The argument of WaitEvent is a point on the display's clock, not a length of time: at 6s,
// waiting for 2s changes nothing, and 6s + 1ns moves the clock by a single nanosecond.
TEST(HeadlessClock, JumpsStraightToTheDeadlineWhenNothingIsQueued) {
  HeadlessDisplay display;
  EXPECT_EQ(display.Now(), 0ns);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(display.WaitEvent(6s), std::nullopt);
  EXPECT_EQ(display.Now(), 6s);
  // Six virtual seconds must pass in under one real second, which a display that slept would fail.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
  // A deadline already passed leaves the clock alone; it never runs backwards.
  EXPECT_EQ(display.WaitEvent(2s), std::nullopt);
  EXPECT_EQ(display.Now(), 6s);
  EXPECT_EQ(display.WaitEvent(6s + 1ns), std::nullopt);
  EXPECT_EQ(display.Now(), 6s + 1ns);
}

// A queued event is returned at once and leaves the clock where it is, so both key events come at
// 0 although the deadline is 3s. The third wait finds nothing and moves the clock.
TEST_F(ShownWindow, QueuedEventsComeBeforeTheDeadlineAndCarryTheirTime) {
  display_.PressKey(window_, 'A', "a");
  EXPECT_EQ(display_.WaitEvent(3s)->type, EventType::KeyDown);
  EXPECT_EQ(display_.WaitEvent(3s)->type, EventType::KeyUp);
  EXPECT_EQ(display_.Now(), 0ns);
  EXPECT_EQ(display_.WaitEvent(3s), std::nullopt);
  // Injected after the clock reached 3s, so the event carries 3s. The wait can go without a
  // deadline because the event is already queued.
  display_.RequestClose(window_);
  const auto close = display_.WaitEvent(std::nullopt);
  EXPECT_EQ(close->type, EventType::CloseRequest);
  EXPECT_EQ(close->window, window_);
  EXPECT_EQ(close->time, 3s);
}

// The modifiers of an event are the state just before it: the press of Shift carries 0 and its
// release kShift, and a button's release still carries that button's own flag.
TEST_F(ShownWindow, InjectedInputArrivesInOrderWithPointsAndModifiers) {
  display_.MouseDown(window_, {10, 20});
  display_.MouseMove(window_, {300, -5});  // dragged outside, as capture allows
  display_.MouseUp(window_, {300, -5});
  display_.KeyDown(window_, kKeyShift);
  display_.Click(window_, {1, 2}, MouseButton::Right);
  display_.KeyUp(window_, kKeyShift);
  display_.PressKey(window_, kKeyReturn, "\r");

  struct Expected {
    EventType type;
    Point point;
    MouseButton button;
    std::uint8_t modifiers;
    std::uint16_t key;
    std::string text;
  };
  // Nine events from seven calls, since Click and PressKey each queue a press and a release. The
  // text goes with the KeyDown; the KeyUp has none.
  const std::vector<Expected> expected = {
      {EventType::MouseDown, {10, 20}, MouseButton::Left, 0, 0, ""},
      {EventType::MouseMove, {300, -5}, MouseButton::Left, kLeftButton, 0, ""},
      {EventType::MouseUp, {300, -5}, MouseButton::Left, kLeftButton, 0, ""},
      {EventType::KeyDown, {}, MouseButton::Left, 0, kKeyShift, ""},
      {EventType::MouseDown, {1, 2}, MouseButton::Right, kShift, 0, ""},
      {EventType::MouseUp, {1, 2}, MouseButton::Right, kShift | kRightButton, 0, ""},
      {EventType::KeyUp, {}, MouseButton::Left, kShift, kKeyShift, ""},
      {EventType::KeyDown, {}, MouseButton::Left, 0, kKeyReturn, "\r"},
      {EventType::KeyUp, {}, MouseButton::Left, 0, kKeyReturn, ""},
  };
  EXPECT_EQ(display_.PendingEvents(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Names the index of the event in a failure, as the checks are the same for all of them.
    SCOPED_TRACE(i);
    const auto event = display_.WaitEvent(std::nullopt);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, expected[i].type);
    EXPECT_EQ(event->window, window_);
    EXPECT_EQ(event->point, expected[i].point);
    EXPECT_EQ(event->button, expected[i].button);
    EXPECT_EQ(event->modifiers, expected[i].modifiers);
    EXPECT_EQ(event->key, expected[i].key);
    EXPECT_EQ(event->text, expected[i].text);
  }
  // Every button and key pressed above was released, so no flag may be left over.
  EXPECT_EQ(display_.Modifiers(), 0);
}

// Impossible input raises DisplayError instead of being queued, so a mistake in a test shows at
// the call that made it.
TEST_F(ShownWindow, RefusesInputNoUserCouldGive) {
  EXPECT_THAT(
      [&] {
        display_.MouseUp(window_, {1, 1});
      },
      ThrowsMessage<DisplayError>(HasSubstr("not down")));
  // Succeeds, so the refused release before it did not change the button's state; the second press
  // is then refused.
  display_.MouseDown(window_, {1, 1});
  EXPECT_THAT(
      [&] {
        display_.MouseDown(window_, {1, 1});
      },
      ThrowsMessage<DisplayError>(HasSubstr("already down")));
  const WindowId hidden = display_.CreateWindow(Hints("Later"));
  EXPECT_THAT([&] { display_.PressKey(hidden, kKeySpace, " "); },
              ThrowsMessage<DisplayError>(HasSubstr("'Later': it is not shown")));
  EXPECT_THROW(display_.Click(99, {1, 1}), DisplayError);
  // The hints replace those of a window already shown, and the fixed size counts from then on,
  // without another Show.
  WindowHints fixed = Hints("Form1");
  fixed.fixedSize = true;
  display_.SetHints(window_, fixed);
  EXPECT_THROW(display_.Resize(window_, 300, 300), DisplayError);
}

// The bounds are new as soon as Resize returns, before the program has taken the Resized event
// that tells it so.
TEST_F(ShownWindow, UserResizeChangesTheClientSizeAndTellsTheProgram) {
  display_.Resize(window_, 320, 240);
  EXPECT_EQ(display_.Bounds(window_), (Rect{0, 0, 320, 240}));
  const auto resized = display_.WaitEvent(std::nullopt);
  EXPECT_EQ(resized->type, EventType::Resized);
  EXPECT_EQ(resized->width, 320);
  EXPECT_EQ(resized->height, 240);
}

// A wait that finds the queue empty runs one round of all the callbacks, in the order they were
// added, before it moves the clock. The round is finished even when the first callback has already
// injected something.
TEST_F(ShownWindow, IdleCallbacksRunBeforeTheClockMovesAndCanInject) {
  std::vector<std::string> calls;
  display_.OnIdle([&] {
    calls.push_back("first at " + std::to_string(display_.Now().count()));
    // Injects in the first round alone. By the second round calls holds three entries, so nothing
    // is queued and the clock can go on to 5s.
    if (calls.size() == 1) display_.PressKey(window_, kKeyEscape);
  });
  display_.OnIdle([&] { calls.push_back("second"); });

  const auto key = display_.WaitEvent(5s);
  EXPECT_EQ(key->type, EventType::KeyDown);
  EXPECT_EQ(display_.Now(), 0ns);
  EXPECT_EQ(display_.WaitEvent(5s)->type, EventType::KeyUp);  // queued: no idle round
  EXPECT_EQ(display_.WaitEvent(5s), std::nullopt);
  EXPECT_EQ(display_.Now(), 5s);
  EXPECT_EQ(calls, (std::vector<std::string>{"first at 0", "second", "first at 0", "second"}));
}

// With a callback set and no deadline, the first wait that finds nothing returns nullopt, which
// lets the caller's loop look again at its own condition. The next such wait raises, so a loop
// that would never end fails instead of hanging.
TEST_F(ShownWindow, IdleCallbackThatActsGetsOneWakeUpThenWaitingForeverRaises) {
  bool closed = false;
  display_.OnIdle([&] {
    // Like a test closing a form directly: nothing is queued, the caller's loop ends.
    if (!closed) closed = true;
  });
  EXPECT_EQ(display_.WaitEvent(std::nullopt), std::nullopt);
  EXPECT_TRUE(closed);
  EXPECT_THROW(display_.WaitEvent(std::nullopt), DisplayError);
}

// With no callbacks and no deadline nothing can ever arrive, so the first wait on an empty queue
// raises. The message lists the shown windows to tell which one the program was stuck on.
TEST(HeadlessWaitForever, RaisesNamingTheShownWindowsTopmostFirst) {
  HeadlessDisplay display;
  EXPECT_THAT([&] { display.WaitEvent(std::nullopt); },
              ThrowsMessage<DisplayError>(HasSubstr("no window is shown")));
  const WindowId form = display.CreateWindow(Hints("Form1"));
  const WindowId box = display.CreateWindow(Hints("Delay"));
  display.CreateWindow(Hints("Never shown"));
  display.Show(form);
  display.Show(box);
  // Showing the two forms queued focus events, which the wait would return instead of raising.
  while (display.PendingEvents() > 0)
    display.WaitEvent(std::nullopt);
  EXPECT_THAT([&] { display.WaitEvent(std::nullopt); },
              ThrowsMessage<DisplayError>(HasSubstr("topmost first: 'Delay', 'Form1'")));
}

// The offset is half of the space left over, rounded down: (1024 - 269) / 2 gives 377 and (768 -
// 103) / 2 gives 332. A window as large as the screen lands at 0, 0.
TEST(HeadlessPlacement, CentredWindowsSitInTheMiddleOfTheScreen) {
  struct Case {
    int screenWidth, screenHeight, width, height;
    Point expected;
  };
  for (const Case& c : std::vector<Case>{{1024, 768, 269, 103, {377, 332}},
                                         {1024, 768, 200, 100, {412, 334}},
                                         {800, 600, 301, 201, {249, 199}},
                                         {640, 480, 640, 480, {0, 0}}}) {
    SCOPED_TRACE(c.width);
    HeadlessDisplay display(c.screenWidth, c.screenHeight);
    EXPECT_EQ(display.PrimaryMonitor(), (Rect{0, 0, c.screenWidth, c.screenHeight}));
    WindowHints hints = Hints("Centred", c.width, c.height);
    // Deliberately not the centre: centered must win over a position given along with it.
    hints.position = {5, 6};
    hints.centered = true;
    const WindowId window = display.CreateWindow(hints);
    display.Show(window);
    EXPECT_EQ(display.Bounds(window), (Rect{c.expected.x, c.expected.y, c.width, c.height}));
  }
}

TEST(HeadlessScale, IsWhatTheTestAsksForFromOneToFour) {
  EXPECT_EQ(HeadlessDisplay().Scale(), 1.0);
  EXPECT_EQ(HeadlessDisplay(2048, 1536, 2.0).Scale(), 2.0);
  EXPECT_EQ(HeadlessDisplay(1280, 960, 1.25).Scale(), 1.25);
  // NaN is in the list because every ordered comparison with it is false, so a check for scale < 1
  // or scale > 4 would let it through.
  for (double scale : {0.0, 0.5, 4.5, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(scale);
    EXPECT_THAT([&] { HeadlessDisplay(1024, 768, scale); },
                ThrowsMessage<DisplayError>(HasSubstr("scale must be from 1 to 4")));
  }
}

// A new size from SetHints counts at once, while position and centring wait for the next Show, so
// a window on the screen does not jump.
TEST(HeadlessPlacement, PositionAppliesAtTheNextShow) {
  HeadlessDisplay display;
  WindowHints hints = Hints("Form1");
  hints.position = {30, 40};
  const WindowId window = display.CreateWindow(hints);
  display.Show(window);
  EXPECT_EQ(display.Bounds(window), (Rect{30, 40, 200, 100}));
  hints.centered = true;
  hints.width = 100;
  display.SetHints(window, hints);
  EXPECT_EQ(display.Bounds(window), (Rect{30, 40, 100, 100}));
  display.Hide(window);
  display.Show(window);
  // Centred with the new width on the default screen of 1024 by 768: (1024 - 100) / 2 is 462 and
  // (768 - 100) / 2 is 334.
  EXPECT_EQ(display.Bounds(window), (Rect{462, 334, 100, 100}));
}

TEST(HeadlessWindows, StackLikeAWindowManagerAndLogShowsAndHides) {
  HeadlessDisplay display;
  std::vector<std::string> seen;
  display.OnShown([&](WindowId w) { seen.push_back("shown " + display.Hints(w).title); });
  // Hints must still answer for the window inside this callback, also when Destroy is what hides
  // it, as for B below.
  display.OnHidden([&](WindowId w) { seen.push_back("hidden " + display.Hints(w).title); });
  const WindowId a = display.CreateWindow(Hints("A"));
  const WindowId b = display.CreateWindow(Hints("B"));
  WindowHints onTop = Hints("On top");
  onTop.stayOnTop = true;
  const WindowId top = display.CreateWindow(onTop);
  WindowHints modal = Hints("Modal");
  modal.modalFor = a;
  const WindowId dialog = display.CreateWindow(modal);

  display.Show(a);
  display.Show(top);
  display.Show(b);
  // Topmost first. B was shown last and is active, yet it stays under the window marked stayOnTop:
  // being active and being on top are separate.
  EXPECT_EQ(display.ShownWindows(), (std::vector<WindowId>{top, b, a}));
  EXPECT_EQ(display.ActiveWindow(), b);
  // Without this the next wait would return a focus event and leave the clock at 0, and the later
  // log entries would not read 1s.
  Drain(display);
  display.WaitEvent(1s);
  display.Show(dialog);
  display.Activate(a);  // brings its modal window along, stays below the on-top one
  EXPECT_EQ(display.ShownWindows(), (std::vector<WindowId>{top, dialog, a, b}));
  EXPECT_EQ(display.ActiveWindow(), a);
  EXPECT_EQ(display.FindWindow("Modal"), dialog);
  // Activity passes to the topmost window still shown. The modal window stays shown when the one
  // it belongs to is hidden; the log has no Hidden entry for it.
  display.Hide(a);
  EXPECT_EQ(display.ActiveWindow(), top);
  display.Destroy(b);  // shown: hidden first
  EXPECT_FALSE(display.Exists(b));
  display.Destroy(b);  // already gone: nothing to do

  using enum WindowLogEntry::Action;
  // Activate adds no entry, since it changes the order and not what is shown; neither does the
  // second Destroy of B.
  EXPECT_EQ(display.Log(), (std::vector<WindowLogEntry>{{Shown, a, "A", 0s},
                                                        {Shown, top, "On top", 0s},
                                                        {Shown, b, "B", 0s},
                                                        {Shown, dialog, "Modal", 1s},
                                                        {Hidden, a, "A", 1s},
                                                        {Hidden, b, "B", 1s}}));
  EXPECT_EQ(seen, (std::vector<std::string>{"shown A", "shown On top", "shown B", "shown Modal",
                                            "hidden A", "hidden B"}));
}

// Showing B queues FocusOut for A and FocusIn for B, and the click adds two more for B. Destroy
// removes all three of B's events and gives the focus back to A, which leaves the three expected
// ones.
TEST(HeadlessWindows, FocusMovesWithEventsAndDestroyDropsAWindowsQueuedInput) {
  HeadlessDisplay display;
  const WindowId a = display.CreateWindow(Hints("A"));
  const WindowId b = display.CreateWindow(Hints("B"));
  display.Show(a);
  display.Show(b);
  display.Click(b, {3, 3});
  display.Destroy(b);
  std::vector<std::pair<EventType, WindowId>> events;
  while (display.PendingEvents() > 0) {
    const auto e = display.WaitEvent(std::nullopt);
    events.emplace_back(e->type, e->window);
  }
  EXPECT_EQ(events,
            (std::vector<std::pair<EventType, WindowId>>{
                {EventType::FocusIn, a}, {EventType::FocusOut, a}, {EventType::FocusIn, a}}));
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

class HeadlessImage : public ::testing::Test {
 protected:
  // Removing a file that does not exist is no error, so tests that never write one need no special
  // case.
  void TearDown() override { std::filesystem::remove(path_); }

  HeadlessDisplay display_;
  // One file per test and process: ctest runs the cases side by side.
  std::string path_ =
      (std::filesystem::temp_directory_path() /
       (std::string("headless_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
        "_" + std::to_string(::getpid()) + ".png"))
          .string();
};

TEST_F(HeadlessImage, PresentedImageReadsBackPixelForPixelFromPNG) {
  constexpr int kWidth = 7, kHeight = 5, kStride = 9;  // padded rows, in pixels
  // Two extra pixels end each row and keep the filler value, so a copy that took the rows as
  // packed would show up in the comparison.
  std::vector<std::uint32_t> pixels(kStride * kHeight, 0xDEADBEEF);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[y * kStride + x] = static_cast<std::uint32_t>((x * 36) << 16 | (y * 60) << 8 | 0x5A);
  const WindowId window = display_.CreateWindow(Hints("Snapshot", kWidth, kHeight));
  EXPECT_THROW(display_.SavePNG(window, path_), DisplayError);  // nothing presented yet
  display_.Present(window, {pixels.data(), kWidth, kHeight, kStride * 4});
  pixels.assign(pixels.size(), 0);  // the display keeps its own copy

  EXPECT_EQ(display_.Image(window).width, kWidth);
  EXPECT_EQ(display_.Image(window).height, kHeight);
  // The last pixel: 6 * 36 is 0xD8 for red, 4 * 60 is 0xF0 for green, and blue is 0x5A throughout.
  EXPECT_EQ(display_.Pixel(window, 6, 4), 0xD8F05Au);
  EXPECT_THROW(display_.Pixel(window, 7, 0), DisplayError);

  display_.SavePNG(window, path_);
  // Read with cairo itself, so the check of the file does not depend on the display's own reading.
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> png(
      cairo_image_surface_create_from_png(path_.c_str()));
  ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(png.get()), kWidth);
  ASSERT_EQ(cairo_image_surface_get_height(png.get()), kHeight);
  const unsigned char* data = cairo_image_surface_get_data(png.get());
  // In bytes and chosen by cairo, so it may be more than the width needs; the row is found on the
  // byte pointer before the cast to pixels.
  const int stride = cairo_image_surface_get_stride(png.get());
  // The top byte is masked off on both sides, so the comparison covers the colours alone.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF,
                display_.Pixel(window, x, y) & 0xFFFFFF)
          << x << ", " << y;
}

TEST_F(HeadlessImage, APresentCopiesOnlyWhatItSaysChangedUnlessTheSizeIsNew) {
  const WindowId window = display_.CreateWindow(Hints("Parts", 4, 3));
  std::vector<std::uint32_t> pixels(4 * 3, 0x111111);
  display_.Present(window, {pixels.data(), 4, 3, 16}, {1, 1, 1, 1});
  EXPECT_EQ(display_.LastPresented(window), (Rect{0, 0, 4, 3}));  // the first goes whole

  pixels.assign(pixels.size(), 0x222222);
  // The rectangle reaches to x 7 and y 6; cut to the 4 by 3 image it leaves two columns and two
  // rows from (2, 1).
  display_.Present(window, {pixels.data(), 4, 3, 16}, {2, 1, 5, 5});  // cut to the image
  EXPECT_EQ(display_.LastPresented(window), (Rect{2, 1, 2, 2}));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(display_.Pixel(window, x, y), x >= 2 && y >= 1 ? 0x222222u : 0x111111u)
          << x << ", " << y;

  display_.Present(window, {pixels.data(), 4, 3, 16}, {-5, 0, 2, 3});  // nothing inside
  EXPECT_EQ(display_.LastPresented(window), (Rect{}));
  EXPECT_EQ(display_.Pixel(window, 0, 0), 0x111111u);

  // The stride stays at 16 bytes for rows now two pixels wide. The size differs from the kept
  // image, so all of it is copied although the rectangle names one pixel.
  display_.Present(window, {pixels.data(), 2, 3, 16}, {0, 0, 1, 1});  // a new size
  EXPECT_EQ(display_.LastPresented(window), (Rect{0, 0, 2, 3}));
  EXPECT_EQ(display_.Pixel(window, 1, 2), 0x222222u);
  // Two pixels need 8 bytes, so a stride of 4 is refused.
  EXPECT_THROW(display_.Present(window, {pixels.data(), 2, 3, 4}, {0, 0, 1, 1}), DisplayError);
}

TEST_F(HeadlessImage, APartGoesOverTheImageAtItsPlaceCutToIt) {
  const WindowId window = display_.CreateWindow(Hints("Parts", 4, 3));
  const std::vector<std::uint32_t> part(3 * 2, 0x333333);
  // A part has nothing to go over before the first Present; the call returns false, and no image
  // is made from the part.
  EXPECT_FALSE(display_.PresentPart(window, {part.data(), 3, 2, 12}, {0, 0}));  // no image yet
  EXPECT_TRUE(display_.Image(window).pixels == nullptr);

  const std::vector<std::uint32_t> pixels(4 * 3, 0x111111);
  display_.Present(window, {pixels.data(), 4, 3, 16});
  struct Case {
    Point at;
    Rect covered;
  };
  // The part is 3 by 2. At (2, 2) two columns and one row fit; at (-2, -1) just its bottom right
  // pixel lands, on (0, 0); at (4, 0) it lies past the right edge, covers nothing and still
  // returns true.
  for (const Case& c : {Case{{1, 0}, {1, 0, 3, 2}}, Case{{2, 2}, {2, 2, 2, 1}},
                        Case{{-2, -1}, {0, 0, 1, 1}}, Case{{4, 0}, {}}}) {
    // Puts the whole image back, so pixels from the case before cannot pass for this one's.
    display_.Present(window, {pixels.data(), 4, 3, 16});
    EXPECT_TRUE(display_.PresentPart(window, {part.data(), 3, 2, 12}, c.at));
    EXPECT_EQ(display_.LastPresented(window), c.covered);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool in = x >= c.covered.x && x < c.covered.x + c.covered.width && y >= c.covered.y &&
                        y < c.covered.y + c.covered.height;
        EXPECT_EQ(display_.Pixel(window, x, y), in ? 0x333333u : 0x111111u)
            << c.at.x << ", " << c.at.y << ": " << x << ", " << y;
      }
  }
  EXPECT_EQ(display_.Image(window).width, 4);  // a part never resizes the image
  // Three pixels need 12 bytes a row, so 8 is too few.
  EXPECT_THROW(display_.PresentPart(window, {part.data(), 3, 2, 8}, {0, 0}), DisplayError);
  EXPECT_THROW(display_.PresentPart(window, {nullptr, 3, 2, 12}, {0, 0}), DisplayError);
}

TEST_F(HeadlessImage, RefusesImagesItCannotReadAndPathsItCannotWrite) {
  const WindowId window = display_.CreateWindow(Hints("Snapshot", 2, 2));
  std::vector<std::uint32_t> pixels(4, 0xFF0000);
  EXPECT_THROW(display_.Present(window, {pixels.data(), 2, 2, 4}), DisplayError);  // stride
  EXPECT_THROW(display_.Present(window, {nullptr, 2, 2, 8}), DisplayError);
  // A good image first, so that the failure of SavePNG comes from the path and not from having
  // nothing to save.
  display_.Present(window, {pixels.data(), 2, 2, 8});
  EXPECT_THAT([&] { display_.SavePNG(window, "/nonexistent-dir/shot.png"); },
              ThrowsMessage<DisplayError>(HasSubstr("/nonexistent-dir/shot.png")));
}

}  // namespace
}  // namespace platform

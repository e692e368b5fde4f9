#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/x11/testing/xclient.h"
#include "platform/x11/testing/xserver.h"
#include "platform/x11/x11display.h"

namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace pf = platform;
using tests::XClient;

// Bounds on waits for the X server and the window manager, which a loaded machine can
// keep waiting for seconds; each wait ends as soon as what it waits for happens.
constexpr auto kServerLimit = 30s;

pf::WindowHints DialogHints(pf::WindowId owner);

// As the package's programs open it: the window manager's probe dressed as their dialog.
std::unique_ptr<pf::Display> OpenDisplay(const std::string& name) {
  pf::X11DisplayOptions options;
  options.usualCentredWindow = DialogHints(pf::kNoWindow);
  return pf::OpenX11Display(name, options);
}

class X11DisplayTest : public ::testing::Test {
 protected:
  explicit X11DisplayTest(tests::XServer::Options options = {})
      : server_(options),
        display_(OpenDisplay(server_.DisplayName())),
        client_(std::make_unique<XClient>(server_.DisplayName())) {}

  XClient& client() { return *client_; }

  // Shows the window and waits until the server has mapped it (through the window
  // manager, if one runs), so that everything the display sent before is done.
  void ShowAndWait(pf::WindowId window) {
    client().Select(window, XClient::Watch::Structure);
    display_->Show(window);
    ASSERT_TRUE(client().WaitForMap(window, kServerLimit)) << "window never mapped";
  }

  // Runs the display's event loop until `done` holds or the time is up, keeping
  // every event it delivers.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = kServerLimit) {
    const pf::Time end = display_->Now() + limit;
    while (!done()) {
      if (display_->Now() >= end) return false;
      if (auto event = display_->WaitEvent(std::min(end, display_->Now() + 20ms))) {
        events_.push_back(*event);
      }
    }
    return true;
  }

  std::vector<pf::Event> EventsOf(pf::EventType type) const {
    std::vector<pf::Event> found;
    for (const pf::Event& e : events_) {
      if (e.type == type) found.push_back(e);
    }
    return found;
  }
  bool Has(pf::EventType type) const { return !EventsOf(type).empty(); }

  tests::XServer server_;
  std::unique_ptr<pf::Display> display_;
  std::unique_ptr<XClient> client_;
  std::vector<pf::Event> events_;
};

pf::WindowHints MainHints() {
  pf::WindowHints h;
  h.title = "Form1";
  h.position = {100, 100};
  h.width = 200;
  h.height = 150;
  return h;
}

pf::WindowHints DialogHints(pf::WindowId owner) {
  pf::WindowHints h;
  h.title = "Message";
  h.width = 269;
  h.height = 103;
  h.dialog = true;
  h.fixedSize = true;
  h.noCaptionButtons = true;
  h.stayOnTop = true;
  h.centered = true;
  h.modalFor = owner;
  return h;
}

TEST(X11DisplayOpen, FailureNamesDisplay) {
  try {
    pf::OpenX11Display(":9987");
    FAIL() << "opened a display that does not exist";
  } catch (const pf::DisplayError& e) {
    EXPECT_THAT(e.what(), HasSubstr("DISPLAY"));
    EXPECT_THAT(e.what(), HasSubstr(":9987"));
    EXPECT_THAT(e.what(), Not(HasSubstr("\n")));
  }
  unsetenv("DISPLAY");
  try {
    pf::OpenX11Display();
    FAIL() << "opened a display without DISPLAY";
  } catch (const pf::DisplayError& e) {
    EXPECT_THAT(e.what(), HasSubstr("DISPLAY is not set"));
  }
}

// The desktop's scale as a desktop sets it: Xft.dpi in the root window's resources, which
// TIMEDMSG_SCALE overrides.
TEST_F(X11DisplayTest, ScaleFollowsXftDpiUnlessTheEnvironmentSetsIt) {
  EXPECT_EQ(display_->Scale(), 1.0);
  ASSERT_EQ(server_.Run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                         "RESOURCE_MANAGER", "Xft.antialias:\t1\nXft.dpi:\t192\n"}),
            0);
  EXPECT_EQ(pf::OpenX11Display(server_.DisplayName())->Scale(), 2.0);
  setenv("TIMEDMSG_SCALE", "1.5", 1);
  pf::X11DisplayOptions options;
  options.scaleVariable = "TIMEDMSG_SCALE";
  EXPECT_EQ(pf::OpenX11Display(server_.DisplayName(), options)->Scale(), 1.5);
  unsetenv("TIMEDMSG_SCALE");
}

TEST_F(X11DisplayTest, ModalDialogCarriesTheWindowManagerProperties) {
  const pf::WindowId main = display_->CreateWindow(MainHints());
  const pf::WindowId dialog = display_->CreateWindow(DialogHints(main));
  ShowAndWait(main);
  ShowAndWait(dialog);

  EXPECT_EQ(client().Read(dialog, "WM_NAME").bytes, "Message");
  const XClient::Property netName = client().Read(dialog, "_NET_WM_NAME");
  EXPECT_EQ(netName.type, client().InternAtom("UTF8_STRING"));
  EXPECT_EQ(netName.bytes, "Message");
  EXPECT_EQ(client().Read(dialog, "WM_CLASS").bytes,
            std::string(program_invocation_short_name) + '\0' + "TimedMsg" + '\0');
  EXPECT_THAT(client().Read(dialog, "_NET_WM_PID").longs, ElementsAre(getpid()));
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_EQ(client().Read(dialog, "WM_CLIENT_MACHINE").bytes, host);
  EXPECT_EQ(client().Read(dialog, "WM_PROTOCOLS").longs,
            client().Atoms("WM_DELETE_WINDOW _NET_WM_PING"));
  EXPECT_TRUE(client().TakesInput(dialog));
  EXPECT_EQ(client().Read(dialog, "_NET_WM_WINDOW_TYPE").longs,
            client().Atoms("_NET_WM_WINDOW_TYPE_DIALOG"));
  EXPECT_THAT(client().Read(dialog, "WM_TRANSIENT_FOR").longs, ElementsAre(main));
  EXPECT_EQ(client().Read(dialog, "_NET_WM_STATE").longs,
            client().Atoms("_NET_WM_STATE_ABOVE _NET_WM_STATE_MODAL"));
  // Title and border; of the functions only moving.
  EXPECT_THAT(client().Read(dialog, "_MOTIF_WM_HINTS").longs, ElementsAre(3, 4, 2 | 8, 0, 0));

  const XClient::SizeHints size = client().ReadSizeHints(dialog);
  EXPECT_TRUE(size.programPosition);
  ASSERT_TRUE(size.minSize && size.maxSize);
  EXPECT_EQ((std::vector{size.minWidth, size.minHeight, size.maxWidth, size.maxHeight}),
            (std::vector{269, 103, 269, 103}));
  // Without a window manager there is no frame: the client area itself is centred.
  EXPECT_EQ(client().Geometry(dialog), (pf::Rect{(1024 - 269) / 2, (768 - 103) / 2, 269, 103}));
}

// Another program's window, as xdotool names it, may be what a dialog is modal for;
// an id the server does not know, the root and a window of our own are not foreign.
TEST_F(X11DisplayTest, DialogIsModalForAnotherProgramsWindowOnceItIsConfirmed) {
  const std::unique_ptr<pf::Display> other = pf::OpenX11Display(server_.DisplayName());
  const pf::WindowId foreign = other->CreateWindow(MainHints());
  ASSERT_TRUE(client().WaitForWindow(foreign, kServerLimit));  // made on another connection
  const pf::WindowId own = display_->CreateWindow(MainHints());
  EXPECT_FALSE(display_->IsForeignWindow(own));
  EXPECT_FALSE(display_->IsForeignWindow(static_cast<pf::WindowId>(client().Root())));
  EXPECT_FALSE(display_->IsForeignWindow(pf::kNoWindow));
  EXPECT_FALSE(display_->IsForeignWindow(foreign + 0x100000));
  ASSERT_TRUE(display_->IsForeignWindow(foreign));

  const pf::WindowId dialog = display_->CreateWindow(DialogHints(foreign));
  ShowAndWait(dialog);
  EXPECT_THAT(client().Read(dialog, "WM_TRANSIENT_FOR").longs, ElementsAre(foreign));
  EXPECT_EQ(client().Read(dialog, "_NET_WM_STATE").longs,
            client().Atoms("_NET_WM_STATE_ABOVE _NET_WM_STATE_MODAL"));
  // The display still works after asking about windows that do not exist.
  EXPECT_NO_THROW(display_->Hide(dialog));
}

TEST_F(X11DisplayTest, SizeableWindowLeavesTheWindowManagerItsDefaults) {
  const pf::WindowId main = display_->CreateWindow(MainHints());
  ShowAndWait(main);
  EXPECT_EQ(client().Read(main, "_NET_WM_WINDOW_TYPE").longs,
            client().Atoms("_NET_WM_WINDOW_TYPE_NORMAL"));
  EXPECT_EQ(client().Read(main, "_MOTIF_WM_HINTS").type, 0u);
  EXPECT_EQ(client().Read(main, "_NET_WM_STATE").type, 0u);
  EXPECT_EQ(client().Read(main, "WM_TRANSIENT_FOR").type, 0u);
  const XClient::SizeHints size = client().ReadSizeHints(main);
  EXPECT_FALSE(size.minSize || size.maxSize);
  EXPECT_EQ(client().Geometry(main), (pf::Rect{100, 100, 200, 150}));
}

TEST_F(X11DisplayTest, TitlesAreWellFormedInBothNameProperties) {
  struct Case {
    std::string title;
    const char* wmNameType;
    std::string wmName;
    std::string netName;
  };
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";
  const std::string replaced = "bad\xEF\xBF\xBD\xEF\xBF\xBD";
  const std::vector<Case> cases = {
      {"Message", "STRING", "Message", "Message"},
      {"", "STRING", "", ""},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       "STRING",
       "Gr\xFC\xDF"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {nihon, "UTF8_STRING", nihon, nihon},
      {"bad\xFF\xC3", "UTF8_STRING", replaced, replaced},
  };
  pf::WindowHints hints = MainHints();
  const pf::WindowId window = display_->CreateWindow(hints);
  // The window's first title reaches the server on another connection: watching before
  // it is there would take its change for the first case's.
  const pf::Time end = display_->Now() + kServerLimit;
  while (client().Read(window, "_NET_WM_NAME").bytes != "Form1" && display_->Now() < end) {
    display_->WaitEvent(display_->Now() + 1ms);
  }
  client().Select(window, XClient::Watch::Properties);
  for (const Case& c : cases) {
    hints.title = c.title;
    display_->SetHints(window, hints);
    // Written before SetHints returns, but read on another connection.
    ASSERT_TRUE(client().WaitForPropertyChange(window, "_NET_WM_NAME", kServerLimit)) << c.title;
    const XClient::Property name = client().Read(window, "WM_NAME");
    EXPECT_EQ(name.type, client().InternAtom(c.wmNameType)) << c.title;
    EXPECT_EQ(name.bytes, c.wmName) << c.title;
    EXPECT_EQ(client().Read(window, "_NET_WM_NAME").bytes, c.netName) << c.title;
  }
}

// A pattern in which neighbouring pixels differ in every channel.
std::vector<std::uint32_t> Pattern(int width, int height, std::uint32_t seed) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto r = static_cast<std::uint32_t>(x * 4 + seed) & 0xFF;
      const auto g = static_cast<std::uint32_t>(y * 5) & 0xFF;
      const auto b = static_cast<std::uint32_t>((x ^ y) * 3) & 0xFF;
      pixels.push_back(0xFF000000u | r << 16 | g << 8 | b);
    }
  }
  return pixels;
}

std::vector<std::uint32_t> Masked(std::vector<std::uint32_t> pixels, std::uint32_t mask) {
  for (std::uint32_t& p : pixels)
    p &= mask;
  return pixels;
}

// What the window should show after `next` was presented over `first` saying only `part`
// changed: `next` inside it, `first` elsewhere.
std::vector<std::uint32_t> Patched(std::vector<std::uint32_t> first,
                                   const std::vector<std::uint32_t>& next, int width,
                                   const pf::Rect& part) {
  for (int y = part.y; y < part.y + part.height; ++y)
    for (int x = part.x; x < part.x + part.width; ++x)
      first[y * width + x] = next[y * width + x];
  return first;
}

TEST_F(X11DisplayTest, PresentedImageReadsBackAndSurvivesBeingCovered) {
  pf::WindowHints hints = MainHints();
  hints.width = 64;
  hints.height = 48;
  const pf::WindowId window = display_->CreateWindow(hints);
  const auto pixels = Pattern(64, 48, 0);
  display_->Present(window, {pixels.data(), 64, 48, 64 * 4});
  ShowAndWait(window);
  EXPECT_EQ(client().ReadPixels(window, 64, 48), Masked(pixels, 0xFFFFFF));

  // The server repaints from the image by itself once the window is uncovered.
  client().CoverAndUncover({90, 90, 100, 100});
  EXPECT_EQ(client().ReadPixels(window, 64, 48), Masked(pixels, 0xFFFFFF));

  // Only the part said to have changed is sent, and shows, covered and uncovered again.
  const auto changed = Pattern(64, 48, 40);
  const pf::Rect part{10, 5, 20, 30};
  display_->Present(window, {changed.data(), 64, 48, 64 * 4}, part);
  // The image goes on the display's own connection: the server may take it after the
  // client's next request, so the client looks until it shows (bounded).
  const auto patched = Masked(Patched(pixels, changed, 64, part), 0xFFFFFF);
  Pump([&] { return client().ReadPixels(window, 64, 48) == patched; });
  EXPECT_EQ(client().ReadPixels(window, 64, 48), patched);
  client().CoverAndUncover({90, 90, 100, 100});
  EXPECT_EQ(client().ReadPixels(window, 64, 48), patched);

  // A new size, and an image whose rows are padded.
  hints.width = 40;
  hints.height = 30;
  display_->SetHints(window, hints);
  const auto next = Pattern(40, 30, 77);
  std::vector<std::uint32_t> padded(48 * 30);
  for (int y = 0; y < 30; ++y)
    std::copy_n(&next[y * 40], 40, &padded[y * 48]);
  display_->Present(window, {padded.data(), 40, 30, 48 * 4});
  client().Sync();
  ASSERT_TRUE(Pump([&] { return client().Geometry(window).width == 40; }));
  Pump([&] { return client().ReadPixels(window, 40, 30) == Masked(next, 0xFFFFFF); });
  EXPECT_EQ(client().ReadPixels(window, 40, 30), Masked(next, 0xFFFFFF));
}

// A window's usual first image: one background colour, a few things drawn on it, at places
// that fall on, beside and across the edges of the parts the upload may leave out.
std::vector<std::uint32_t> MostlyPlain(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFFD4D0C8u);
  for (std::size_t i = 0; i < pixels.size(); i += 7)
    pixels[i] &= 0x00FFFFFFu;  // the byte above the colour says nothing
  const std::pair<int, int> dots[] = {{0, 0},  {31, 15}, {32, 16},        {width - 1, height - 1},
                                      {5, 20}, {63, 0},  {width - 1, 17}, {40, height - 1}};
  std::uint32_t colour = 0xFF102030u;
  for (auto [x, y] : dots)
    pixels[static_cast<std::size_t>(y) * width + x] = colour += 0x00050709u;
  for (int x = 0; x < width; ++x)
    pixels[static_cast<std::size_t>(9) * width + x] = 0xFF808080u;  // a line across
  return pixels;
}

TEST_F(X11DisplayTest, AMostlyPlainFirstImageShowsWhole) {
  pf::WindowHints hints = MainHints();
  hints.width = 100;
  hints.height = 37;
  const pf::WindowId window = display_->CreateWindow(hints);
  const auto pixels = MostlyPlain(100, 37);
  display_->Present(window, {pixels.data(), 100, 37, 100 * 4});
  ShowAndWait(window);
  EXPECT_EQ(client().ReadPixels(window, 100, 37), Masked(pixels, 0xFFFFFF));
  // Nothing plain at all, and the pixel most tiles begin with unlike the rest.
  hints.width = 70;
  display_->SetHints(window, hints);
  auto busy = Pattern(70, 37, 5);
  for (int y = 0; y < 37; y += 16)
    for (int x = 0; x < 70; x += 32)
      busy[static_cast<std::size_t>(y) * 70 + x] = 0xFF000000u;
  display_->Present(window, {busy.data(), 70, 37, 70 * 4});
  client().Sync();
  ASSERT_TRUE(Pump([&] { return client().Geometry(window).width == 70; }));
  EXPECT_EQ(client().ReadPixels(window, 70, 37), Masked(busy, 0xFFFFFF));
}

// `first` with `part` (partWidth pixels a row) put over it at `at`, cut to it.
std::vector<std::uint32_t> Placed(std::vector<std::uint32_t> first, int width, int height,
                                  const std::vector<std::uint32_t>& part, int partWidth,
                                  pf::Point at) {
  const int partHeight = static_cast<int>(part.size()) / partWidth;
  for (int y = 0; y < partHeight; ++y)
    for (int x = 0; x < partWidth; ++x)
      if (at.x + x >= 0 && at.x + x < width && at.y + y >= 0 && at.y + y < height)
        first[(at.y + y) * width + at.x + x] = part[y * partWidth + x];
  return first;
}

TEST_F(X11DisplayTest, APartGoesOverThePresentedImageAtItsPlace) {
  pf::WindowHints hints = MainHints();
  hints.width = 64;
  hints.height = 48;
  const pf::WindowId window = display_->CreateWindow(hints);
  const auto part = Pattern(20, 30, 40);
  EXPECT_FALSE(display_->PresentPart(window, {part.data(), 20, 30, 20 * 4}, {0, 0}));
  const auto pixels = Pattern(64, 48, 0);
  display_->Present(window, {pixels.data(), 64, 48, 64 * 4});
  ShowAndWait(window);

  auto shown = pixels;
  for (pf::Point at : {pf::Point{10, 5}, pf::Point{50, 30}, pf::Point{-4, -2}}) {
    EXPECT_TRUE(display_->PresentPart(window, {part.data(), 20, 30, 20 * 4}, at));
    shown = Placed(shown, 64, 48, part, 20, at);
  }
  // Sent on the display's connection, read on another: the server may take its time.
  const auto expected = Masked(shown, 0xFFFFFF);
  EXPECT_TRUE(Pump([&] { return client().ReadPixels(window, 64, 48) == expected; }));
  client().CoverAndUncover({90, 90, 100, 100});
  EXPECT_EQ(client().ReadPixels(window, 64, 48), Masked(shown, 0xFFFFFF));
  EXPECT_THROW(display_->PresentPart(window, {part.data(), 20, 30, 8}, {0, 0}), pf::DisplayError);
}

TEST_F(X11DisplayTest, ImagesThatCannotBeShownAreRefused) {
  const pf::WindowId window = display_->CreateWindow(MainHints());
  const std::vector<std::uint32_t> pixels(16);
  EXPECT_THROW(display_->Present(window, {nullptr, 4, 4, 16}), pf::DisplayError);
  EXPECT_THROW(display_->Present(window, {pixels.data(), 4, 4, 8}), pf::DisplayError);
  EXPECT_THROW(display_->Present(window, {pixels.data(), 4, 4, 18}), pf::DisplayError);
  EXPECT_THROW(display_->Present(window, {pixels.data(), -1, 4, 16}), pf::DisplayError);
  EXPECT_THROW(display_->Present(window + 1000, {pixels.data(), 4, 4, 16}), pf::DisplayError);
}

class X11Display16BitTest : public X11DisplayTest {
 protected:
  X11Display16BitTest() : X11DisplayTest({.depth = 16}) {}
};

TEST_F(X11Display16BitTest, PresentedImageIsConvertedToTheVisual) {
  pf::WindowHints hints = MainHints();
  hints.width = 64;
  hints.height = 48;
  const pf::WindowId window = display_->CreateWindow(hints);
  const auto pixels = Pattern(64, 48, 3);
  display_->Present(window, {pixels.data(), 64, 48, 64 * 4});
  ShowAndWait(window);
  // Five, six and five bits a channel.
  EXPECT_EQ(client().ReadPixels(window, 64, 48), Masked(pixels, 0xF8FCF8));

  const auto changed = Pattern(64, 48, 40);
  const pf::Rect part{60, 40, 10, 10};  // cut to the image
  display_->Present(window, {changed.data(), 64, 48, 64 * 4}, part);
  client().Sync();
  EXPECT_EQ(client().ReadPixels(window, 64, 48),
            Masked(Patched(pixels, changed, 64, {60, 40, 4, 8}), 0xF8FCF8));

  // A part is converted as it goes too.
  const auto piece = Pattern(9, 7, 90);
  display_->PresentPart(window, {piece.data(), 9, 7, 9 * 4}, {58, 44});
  const auto expected = Masked(
      Placed(Patched(pixels, changed, 64, {60, 40, 4, 8}), 64, 48, piece, 9, {58, 44}), 0xF8FCF8);
  EXPECT_TRUE(Pump([&] { return client().ReadPixels(window, 64, 48) == expected; }));

  // So is a first image the server fills for the most part by itself.
  hints.width = 100;
  hints.height = 37;
  display_->SetHints(window, hints);
  const auto plain = MostlyPlain(100, 37);
  display_->Present(window, {plain.data(), 100, 37, 100 * 4});
  client().Sync();
  ASSERT_TRUE(Pump([&] { return client().Geometry(window).width == 100; }));
  EXPECT_EQ(client().ReadPixels(window, 100, 37), Masked(plain, 0xF8FCF8));
}

TEST_F(X11DisplayTest, WaitEventMeetsItsDeadlineOnTheMonotonicClock) {
  const auto steadyBefore = std::chrono::steady_clock::now().time_since_epoch();
  const pf::Time now = display_->Now();
  EXPECT_LE(steadyBefore, now);
  EXPECT_LE(now, std::chrono::steady_clock::now().time_since_epoch());

  // Never early, and late only by what the machine adds. A wait that is late by its
  // nature (a poll timeout rounded to milliseconds, or 0.1 % of timer slack) is late every
  // time; a busy machine delays only some wake-ups, and a plain sleep's alike, side by
  // side. The best of up to 30 waits must be within 1 ms of the best such sleep; a quiet
  // machine gets there at the first.
  for (const auto wait : {50ms, 5ms}) {
    pf::Time best = pf::Time::max();
    pf::Time bestSleep = pf::Time::max();
    for (int attempt = 0; attempt < 30; ++attempt) {
      const pf::Time deadline = display_->Now() + wait;
      EXPECT_EQ(display_->WaitEvent(deadline), std::nullopt);
      const pf::Time late = display_->Now() - deadline;
      EXPECT_GE(late, 0ms) << "woke early after " << wait.count() << " ms";
      best = std::min(best, late);

      const auto sleepEnd = std::chrono::steady_clock::now() + wait;
      std::this_thread::sleep_until(sleepEnd);
      bestSleep = std::min<pf::Time>(bestSleep, std::chrono::steady_clock::now() - sleepEnd);
      if (best < bestSleep + 1ms) break;
    }
    EXPECT_LT(best, bestSleep + 1ms) << "woke " << best.count() << " ns late after " << wait.count()
                                     << " ms; a sleep " << bestSleep.count() << " ns";
  }

  // A deadline already past returns at once rather than waiting for an event.
  const pf::Time before = display_->Now();
  EXPECT_EQ(display_->WaitEvent(before - 1s), std::nullopt);
  EXPECT_LT(display_->Now() - before, 1s);
}

TEST_F(X11DisplayTest, CloseRequestArrivesAndPingIsAnswered) {
  const pf::WindowId window = display_->CreateWindow(MainHints());
  ShowAndWait(window);
  client().SendProtocol(window, "WM_DELETE_WINDOW");
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::CloseRequest); }));
  EXPECT_EQ(EventsOf(pf::EventType::CloseRequest)[0].window, window);

  client().Select(client().Root(), XClient::Watch::Children);
  client().SendProtocol(window, "_NET_WM_PING", 4242);
  EXPECT_TRUE(Pump([&] { return client().WaitForClientMessage(client().Root(), 4242, 0ms); }));
  EXPECT_EQ(EventsOf(pf::EventType::CloseRequest).size(), 1u);
}

TEST_F(X11DisplayTest, ResizeByTheUserIsReported) {
  const pf::WindowId window = display_->CreateWindow(MainHints());
  ShowAndWait(window);
  client().Resize(window, 300, 220);
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::Resized); }));
  const pf::Event resized = EventsOf(pf::EventType::Resized)[0];
  EXPECT_EQ(resized.window, window);
  EXPECT_EQ(std::pair(resized.width, resized.height), std::pair(300, 220));

  // A size the class library asked for is no news to it.
  events_.clear();
  pf::WindowHints hints = MainHints();
  hints.width = 250;
  display_->SetHints(window, hints);
  Pump([&] { return client().Geometry(window).width == 250; });
  Pump([] { return false; }, 100ms);
  EXPECT_FALSE(Has(pf::EventType::Resized));
}

TEST_F(X11DisplayTest, ClicksArriveAtTheirClientPoint) {
  const pf::WindowId window = display_->CreateWindow(MainHints());  // client area at 100, 100
  ShowAndWait(window);
  ASSERT_EQ(server_.Run({"xdotool", "mousemove", "--sync", "150", "130", "click", "1", "click", "4",
                         "click", "3", "mousedown", "1", "mousemove", "--sync", "20", "20",
                         "mouseup", "1"}),
            0);
  ASSERT_TRUE(Pump([&] { return EventsOf(pf::EventType::MouseUp).size() == 3; }));
  using E = pf::EventType;
  using B = pf::MouseButton;
  std::vector<std::tuple<E, B, int, int, int>> clicks;
  for (const pf::Event& e : events_) {
    if (e.type == E::MouseDown || e.type == E::MouseUp) {
      clicks.emplace_back(e.type, e.button, e.point.x, e.point.y, e.modifiers);
    }
  }
  EXPECT_THAT(clicks, ElementsAre(std::tuple(E::MouseDown, B::Left, 50, 30, 0),
                                  std::tuple(E::MouseUp, B::Left, 50, 30, pf::kLeftButton),
                                  std::tuple(E::MouseDown, B::Right, 50, 30, 0),
                                  std::tuple(E::MouseUp, B::Right, 50, 30, pf::kRightButton),
                                  std::tuple(E::MouseDown, B::Left, 50, 30, 0),
                                  std::tuple(E::MouseUp, B::Left, -80, -80, pf::kLeftButton)));
  // While the button is held the window keeps the pointer, even outside it.
  const auto moves = EventsOf(E::MouseMove);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back().point, (pf::Point{-80, -80}));
  EXPECT_EQ(moves.back().modifiers, pf::kLeftButton);
}

TEST_F(X11DisplayTest, KeysArriveAsVirtualKeysWithTheirText) {
  const pf::WindowId window = display_->CreateWindow(MainHints());
  ShowAndWait(window);
  display_->Activate(window);
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::FocusIn); }));
  EXPECT_EQ(EventsOf(pf::EventType::FocusIn)[0].window, window);
  ASSERT_EQ(
      server_.Run({"xdotool", "key", "Return", "KP_Enter", "Escape", "space", "Tab", "shift+Tab",
                   "Left", "Down", "a", "shift+a", "5", "shift+5", "ctrl+c", "BackSpace"}),
      0);
  struct Key {
    int key;
    std::string text;
    int modifiers;
    bool operator==(const Key&) const = default;
  };
  constexpr int kShiftKey = 16;
  constexpr int kControlKey = 17;
  std::vector<Key> downs;
  ASSERT_TRUE(Pump([&] {
    downs.clear();
    for (const pf::Event& e : events_) {
      if (e.type == pf::EventType::KeyDown && e.key != kShiftKey && e.key != kControlKey) {
        downs.push_back({e.key, e.text, e.modifiers});
      }
    }
    return downs.size() >= 14;
  }));
  EXPECT_EQ(downs, (std::vector<Key>{{pf::kKeyReturn, "", 0},
                                     {pf::kKeyReturn, "", 0},
                                     {pf::kKeyEscape, "", 0},
                                     {pf::kKeySpace, " ", 0},
                                     {pf::kKeyTab, "", 0},
                                     {pf::kKeyTab, "", pf::kShift},
                                     {pf::kKeyLeft, "", 0},
                                     {pf::kKeyDown, "", 0},
                                     {'A', "a", 0},
                                     {'A', "A", pf::kShift},
                                     {'5', "5", 0},
                                     {'5', "%", pf::kShift},
                                     {'C', "", pf::kCtrl},
                                     {pf::kKeyBack, "", 0}}));
  EXPECT_TRUE(Pump([&] { return EventsOf(pf::EventType::KeyUp).size() == 18; }));
}

TEST_F(X11DisplayTest, HeldKeyRepeatsAsKeyDownsAlone) {
  const pf::WindowId window = display_->CreateWindow(MainHints());
  ShowAndWait(window);
  display_->Activate(window);
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::FocusIn); }));
  // Held past the server's repeat delay of 660 ms.
  ASSERT_EQ(server_.Run({"xdotool", "keydown", "a", "sleep", "0.9", "keyup", "a"}), 0);
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::KeyUp); }));
  EXPECT_GT(EventsOf(pf::EventType::KeyDown).size(), 1u);
  EXPECT_EQ(EventsOf(pf::EventType::KeyUp).size(), 1u);
  EXPECT_EQ(events_.back().type, pf::EventType::KeyUp);
}

TEST_F(X11DisplayTest, FocusMovesBetweenWindows) {
  const pf::WindowId first = display_->CreateWindow(MainHints());
  pf::WindowHints other = MainHints();
  other.position = {400, 100};
  const pf::WindowId second = display_->CreateWindow(other);
  ShowAndWait(first);
  ShowAndWait(second);
  display_->Activate(first);
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::FocusIn); }));
  events_.clear();
  display_->Activate(second);
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::FocusIn); }));
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[0].type, pf::EventType::FocusOut);
  EXPECT_EQ(events_[0].window, first);
  EXPECT_EQ(events_[1].window, second);
}

TEST_F(X11DisplayTest, ShownDialogAsksForItsStatesAgainOnceMapped) {
  client().Select(client().Root(), XClient::Watch::Children);
  const pf::WindowId main = display_->CreateWindow(MainHints());
  const pf::WindowId dialog = display_->CreateWindow(DialogHints(main));
  ShowAndWait(main);
  ShowAndWait(dialog);
  XClient::Message request;
  const auto next = [&] {
    request = client().WaitForRootMessage("_NET_WM_STATE", 0ms);
    return request.window != 0;
  };
  // The main window has no state to ask for: the first request is the dialog's.
  ASSERT_TRUE(Pump(next));
  EXPECT_EQ(request.window, dialog);
  const std::vector<long> states = client().Atoms("_NET_WM_STATE_ABOVE _NET_WM_STATE_MODAL");
  EXPECT_THAT(request.data, ElementsAre(1, states[0], states[1], 1, 0));  // add, by an application
  EXPECT_FALSE(Pump(next, 200ms)) << "asked twice";
}

TEST_F(X11DisplayTest, IconifiedModalDialogComesBackWhenItsOwnerGetsTheFocus) {
  const pf::WindowId main = display_->CreateWindow(MainHints());
  const pf::WindowId dialog = display_->CreateWindow(DialogHints(main));
  ShowAndWait(main);
  ShowAndWait(dialog);
  client().Unmap(dialog);
  client().SetFocus(main);
  EXPECT_TRUE(Pump([&] { return client().Viewable(dialog) && client().Focus() == dialog; }));
  EXPECT_FALSE(Has(pf::EventType::FocusIn) && EventsOf(pf::EventType::FocusIn)[0].window == main)
      << "the blocked window was reported focused";
}

// A window manager that reads the display's requests off the root and grants none.
class X11DisplayRequestTest : public X11DisplayTest {
 protected:
  X11DisplayRequestTest() {
    client().PoseAsWindowManager();
    client().Select(client().Root(), XClient::Watch::Children);
  }

  // The next request to activate a window, while the display's loop runs.
  XClient::Message NextActivation(std::chrono::milliseconds limit) {
    XClient::Message request;
    Pump(
        [&] {
          request = client().WaitForRootMessage("_NET_ACTIVE_WINDOW", 0ms);
          return request.window != 0;
        },
        limit);
    return request;
  }

  // Moves the focus as the window manager would, and lets the display see it.
  void Focus(pf::WindowId window) {
    client().SetFocus(window);
    Pump([] { return false; }, 50ms);
  }
};

TEST_F(X11DisplayRequestTest, FocusOnAWindowThatAModalDialogBlocksIsAskedForTheDialogOnce) {
  const pf::WindowId main = display_->CreateWindow(MainHints());
  const pf::WindowId dialog = display_->CreateWindow(DialogHints(main));
  ShowAndWait(main);
  ShowAndWait(dialog);
  Focus(dialog);

  client().SetFocus(main);
  const XClient::Message request = NextActivation(3s);
  ASSERT_EQ(request.window, dialog);
  EXPECT_EQ(request.data[0], 1);  // from an application
  EXPECT_NE(request.data[1], 0) << "no timestamp";
  EXPECT_EQ(request.data[2], main);  // where the focus is
  EXPECT_THAT(EventsOf(pf::EventType::FocusIn),
              Not(Contains(testing::Field(&pf::Event::window, main))))
      << "the blocked window was reported focused";
  // The class library asks for the dialog too (for the click that moved the focus):
  // the request already made stands for it.
  display_->Activate(dialog);
  EXPECT_EQ(NextActivation(200ms).window, 0u) << "asked twice for one move";

  // A window manager that gives the focus straight back is not fought over.
  Focus(dialog);
  Focus(main);
  EXPECT_EQ(NextActivation(200ms).window, 0u) << "asked again without any input";

  // Once the user has done something, the next move is redirected again.
  ASSERT_EQ(server_.Run({"xdotool", "key", "a"}), 0);
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::KeyUp); }));
  Focus(dialog);
  client().SetFocus(main);
  EXPECT_EQ(NextActivation(3s).window, dialog);
}

// A window manager that iconifies a dialog all the same, marking it iconic and unmapping it
// in either order: the dialog maps itself to ask for its normal state, and for the focus
// when it takes it, once for each iconify and not when iconified again at once.
TEST_F(X11DisplayRequestTest, DialogIconifiedAgainstItsHintsAsksOnceToBeShownAgain) {
  const pf::WindowId main = display_->CreateWindow(MainHints());
  const pf::WindowId dialog = display_->CreateWindow(DialogHints(main));
  ShowAndWait(main);
  ShowAndWait(dialog);
  const auto viewable = [&] { return client().Viewable(dialog); };

  // fluxbox's order: the state first. Mapped still, the window could ask for nothing.
  client().SetWmState(dialog, true);
  EXPECT_EQ(NextActivation(200ms).window, 0u) << "asked before it was unmapped";
  client().Unmap(dialog);
  const XClient::Message request = NextActivation(3s);
  EXPECT_EQ(request.window, dialog);
  EXPECT_NE(request.data[1], 0) << "no timestamp";
  EXPECT_TRUE(Pump(viewable)) << "the dialog did not map itself";
  // Still iconic, unmapped once more: that iconify has been answered.
  client().Unmap(dialog);
  EXPECT_FALSE(Pump(viewable, 200ms)) << "asked twice for one iconify";
  // Restored and iconified again within a second of the request: left to the window manager.
  client().SetWmState(dialog, false);
  client().SetWmState(dialog, true);
  EXPECT_FALSE(Pump(viewable, 200ms)) << "fought the window manager";

  // A second on, the next iconify is answered again.
  client().SetWmState(dialog, false);
  Pump([] { return false; }, 1s);
  client().SetWmState(dialog, true);
  EXPECT_TRUE(Pump(viewable)) << "a later iconify was not answered";
}

// A window that leaves the focus alone asks only to be shown.
TEST_F(X11DisplayRequestTest, IconifiedDialogThatTakesNoFocusAsksOnlyToBeShownAgain) {
  pf::WindowHints hints = DialogHints(pf::kNoWindow);
  hints.takesFocus = false;
  const pf::WindowId dialog = display_->CreateWindow(hints);
  ShowAndWait(dialog);
  client().Unmap(dialog);
  client().SetWmState(dialog, true);
  EXPECT_TRUE(Pump([&] { return client().Viewable(dialog); })) << "it did not map itself";
  EXPECT_EQ(NextActivation(200ms).window, 0u) << "it asked for the focus";
}

// fluxbox lists the request for frame extents but answers it only for windows it
// manages: the display asks once about a window of its own and then waits for the
// extents of a centred window only where that question was answered. The probe is dressed
// as a message dialog, whose first one is then placed by the probe's answer without asking.
TEST_F(X11DisplayTest, CentredWindowWaitsForItsFrameExtentsOnlyWhereTheProbeWasAnswered) {
  client().PoseAsWindowManager({"_NET_REQUEST_FRAME_EXTENTS"});
  client().Select(client().Root(), XClient::Watch::Children);
  for (const bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "probe answered" : "probe left unanswered");
    const auto display = OpenDisplay(server_.DisplayName());
    // Sent as the display opens, so the answer comes while the program reads its forms.
    const XClient::Message probe = client().WaitForRootMessage("_NET_REQUEST_FRAME_EXTENTS", 3s);
    ASSERT_NE(probe.window, 0u) << "no probe as the display opened";
    if (answered) client().SetCardinals(probe.window, "_NET_FRAME_EXTENTS", {1, 1, 20, 1});
    display->WaitEvent(display->Now() + 150ms);  // longer than any wait for the probe

    const pf::WindowId message = display->CreateWindow(DialogHints(pf::kNoWindow));
    display->Show(message);
    EXPECT_EQ(client().WaitForRootMessage("_NET_REQUEST_FRAME_EXTENTS", 300ms).window, 0u)
        << "asked about a window dressed as the probe";
    if (answered) {
      // The frame, (1 + 269 + 1) x (20 + 103 + 1), centred on the 1024 x 768 screen.
      EXPECT_EQ(client().Geometry(message),
                (pf::Rect{(1024 - 271) / 2, (768 - 124) / 2, 269, 103}));
    }

    pf::WindowHints sizeable = DialogHints(pf::kNoWindow);
    sizeable.fixedSize = false;
    sizeable.noCaptionButtons = false;
    const pf::WindowId other = display->CreateWindow(sizeable);
    display->Show(other);
    const XClient::Message request =
        client().WaitForRootMessage("_NET_REQUEST_FRAME_EXTENTS", answered ? 3s : 300ms);
    EXPECT_EQ(request.window == other, answered);
  }
}

// A window manager that answers every request, from a thread of its own: a dialog with
// the decorations of one it framed before is centred on that frame without asking again;
// other decorations ask.
TEST_F(X11DisplayTest, DialogLikeOneFramedBeforeIsCentredOnThatFrameWithoutAsking) {
  client().PoseAsWindowManager({"_NET_REQUEST_FRAME_EXTENTS"});
  XClient manager(server_.DisplayName());
  manager.Select(manager.Root(), XClient::Watch::Children);
  std::mutex mutex;
  std::vector<unsigned long> asked;
  std::atomic<bool> stop{false};
  std::thread answering([&] {
    while (!stop) {
      const XClient::Message m = manager.WaitForRootMessage("_NET_REQUEST_FRAME_EXTENTS", 20ms);
      if (m.window == 0) continue;
      {
        // Noted before answering: the answer lets the window map, and the test then looks.
        const std::lock_guard lock(mutex);
        asked.push_back(m.window);
      }
      manager.SetCardinals(m.window, "_NET_FRAME_EXTENTS", {2, 2, 30, 2});
    }
  });
  const auto wasAsked = [&](unsigned long window) {
    const std::lock_guard lock(mutex);
    return std::find(asked.begin(), asked.end(), window) != asked.end();
  };
  const auto display = OpenDisplay(server_.DisplayName());
  display->WaitEvent(display->Now() + 1ms);  // sends the probe
  const auto shown = [&](pf::WindowId window) {
    client().Select(window, XClient::Watch::Structure);
    display->Show(window);
    EXPECT_TRUE(client().WaitForMap(window, kServerLimit)) << "window never mapped";
    return window;
  };
  const auto show = [&](const pf::WindowHints& hints) {
    return shown(display->CreateWindow(hints));
  };

  // Not on top: dressed unlike the display's probe, whose answer would serve it.
  pf::WindowHints hints = DialogHints(pf::kNoWindow);
  hints.stayOnTop = false;
  const pf::WindowId first = show(hints);
  EXPECT_TRUE(wasAsked(first));
  display->Hide(first);
  hints.title = "Another message";
  const pf::Rect centred{(1024 - (269 + 4)) / 2, (768 - (103 + 32)) / 2, 269, 103};
  // Created where it will show: a window manager would answer a move before the map with a
  // round trip of its own.
  const pf::WindowId second = display->CreateWindow(hints);
  EXPECT_EQ(client().Geometry(second), centred) << "before it is shown";
  shown(second);
  EXPECT_EQ(client().Geometry(second), centred);
  hints.noCaptionButtons = false;
  const pf::WindowId third = show(hints);
  stop = true;
  answering.join();
  EXPECT_FALSE(wasAsked(second)) << "asked again for the same decorations";
  EXPECT_TRUE(wasAsked(third)) << "not asked for other decorations";
}

// The window manager found running is kept while its check window lives and forgotten once
// that goes: activation then goes straight to the server, as without one.
TEST_F(X11DisplayTest, WindowManagerThatGoesAwayIsForgotten) {
  auto manager = std::make_unique<XClient>(server_.DisplayName());
  manager->PoseAsWindowManager();
  client().Select(client().Root(), XClient::Watch::Children);
  const pf::WindowId window = display_->CreateWindow(MainHints());
  ShowAndWait(window);
  display_->Activate(window);
  EXPECT_EQ(client().WaitForRootMessage("_NET_ACTIVE_WINDOW", 3s).window, window)
      << "not asked of the window manager";

  manager.reset();  // its check window goes with its connection
  Pump([] { return false; }, 100ms);
  display_->Activate(window);
  EXPECT_TRUE(Pump([&] { return client().Focus() == window; })) << "never focused";
  EXPECT_EQ(client().WaitForRootMessage("_NET_ACTIVE_WINDOW", 200ms).window, 0u)
      << "asked of a window manager that is gone";
}

TEST_F(X11DisplayTest, PrimaryMonitorIsTheRandrPrimary) {
  EXPECT_EQ(display_->PrimaryMonitor(), (pf::Rect{0, 0, 1024, 768}));
  client().SetMonitors({{"LEFT", {0, 0, 400, 768}, false}, {"RIGHT", {400, 0, 624, 768}, true}});
  EXPECT_EQ(display_->PrimaryMonitor(), (pf::Rect{400, 0, 624, 768}));

  const pf::WindowId dialog = display_->CreateWindow(DialogHints(pf::kNoWindow));
  ShowAndWait(dialog);
  EXPECT_EQ(client().Geometry(dialog),
            (pf::Rect{400 + (624 - 269) / 2, (768 - 103) / 2, 269, 103}));
}

// The monitor is asked once and kept: each change must still reach the next window, whether
// the display read the server's notice while it waited or finds it queued when asked.
TEST_F(X11DisplayTest, PrimaryMonitorFollowsEveryChangeOfTheMonitors) {
  const pf::Rect screen{0, 0, 1024, 768};
  const pf::Rect right{400, 0, 624, 768};
  const pf::Rect mode{0, 0, 800, 600};
  const pf::WindowId main = display_->CreateWindow(MainHints());
  ShowAndWait(main);
  EXPECT_EQ(display_->PrimaryMonitor(), screen);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool waitFirst;  // the display waits for events after the change, before it is asked
    pf::Rect primary;
  };
  const auto split = [&] {
    client().SetMonitors({{"LEFT", {0, 0, 400, 768}, false}, {"RIGHT", right, true}});
  };
  const std::vector<Step> steps = {
      {"monitors set, queued", split, false, right},
      {"monitors deleted, read while waiting",
       [&] {
         client().DeleteMonitors({"LEFT", "RIGHT"});
       },
       true, screen},
      {"output in a smaller mode, read while waiting", [&] { client().SetOutputMode(800, 600); },
       true, mode},
      {"output back in its mode, queued", [&] { client().SetOutputMode(1024, 768); }, false,
       screen},
      {"monitors set again, read while waiting", split, true, right},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    if (step.waitFirst) Pump([] { return false; }, 100ms);
    EXPECT_EQ(display_->PrimaryMonitor(), step.primary);
    // A dialog shown in a later event is centred on the monitor as it is now.
    const pf::WindowId dialog = display_->CreateWindow(DialogHints(main));
    Pump([] { return false; }, 20ms);
    ShowAndWait(dialog);
    EXPECT_EQ(client().Geometry(dialog),
              (pf::Rect{step.primary.x + (step.primary.width - 269) / 2,
                        step.primary.y + (step.primary.height - 103) / 2, 269, 103}));
    display_->Destroy(dialog);
  }
}

TEST_F(X11DisplayTest, LostServerRaisesDisplayErrorWithinASecond) {
  const pf::WindowId window = display_->CreateWindow(MainHints());
  ShowAndWait(window);
  client_.reset();
  server_.Kill();
  const pf::Time start = display_->Now();
  try {
    display_->WaitEvent(std::nullopt);
    FAIL() << "WaitEvent returned after the server died";
  } catch (const pf::DisplayError& e) {
    EXPECT_THAT(e.what(), HasSubstr(server_.DisplayName()));
    EXPECT_THAT(e.what(), Not(HasSubstr("\n")));
  }
  EXPECT_LT(display_->Now() - start, 1s);
  EXPECT_THROW(display_->Show(window), pf::DisplayError);
  EXPECT_THROW(display_->CreateWindow(MainHints()), pf::DisplayError);
  EXPECT_THROW(display_->WaitEvent(display_->Now() + 10ms), pf::DisplayError);
  // Form destructors destroy their windows whatever happened to the server.
  EXPECT_NO_THROW(display_->Destroy(window));
}

class X11DisplayOpenboxTest : public X11DisplayTest {
 protected:
  X11DisplayOpenboxTest() : X11DisplayTest({.windowManager = true}) {}
};

TEST_F(X11DisplayOpenboxTest, DialogFrameIsCentredWithinAPixel) {
  const pf::WindowId main = display_->CreateWindow(MainHints());
  ShowAndWait(main);
  const pf::WindowId dialog = display_->CreateWindow(DialogHints(main));
  ShowAndWait(dialog);
  const pf::Rect monitor = display_->PrimaryMonitor();
  pf::Rect frame;
  const auto centred = [&] {
    const std::vector<long> e = client().Read(dialog, "_NET_FRAME_EXTENTS").longs;
    if (e.size() != 4) return false;
    const pf::Rect c = client().Geometry(dialog);
    frame = {c.x - static_cast<int>(e[0]), c.y - static_cast<int>(e[2]),
             c.width + static_cast<int>(e[0] + e[1]), c.height + static_cast<int>(e[2] + e[3])};
    return std::abs(2 * frame.x + frame.width - (2 * monitor.x + monitor.width)) <= 2 &&
           std::abs(2 * frame.y + frame.height - (2 * monitor.y + monitor.height)) <= 2;
  };
  // Placed right from the start, not moved there after a first wrong placement.
  EXPECT_TRUE(centred()) << "first placed at " << frame.x << ", " << frame.y;
  EXPECT_TRUE(Pump(centred)) << "frame at " << frame.x << ", " << frame.y << ", " << frame.width
                             << " x " << frame.height;
  // The frame openbox drew is the one the display centred.
  EXPECT_EQ(client().Geometry(client().Frame(dialog)), frame);
  EXPECT_THAT(client().Read(dialog, "_NET_WM_STATE").longs,
              Contains(client().InternAtom("_NET_WM_STATE_ABOVE")));
  EXPECT_THAT(client().Read(dialog, "_NET_WM_STATE").longs,
              Contains(client().InternAtom("_NET_WM_STATE_MODAL")));
}

TEST_F(X11DisplayOpenboxTest, ActivateAndCloseGoThroughTheWindowManager) {
  const pf::WindowId main = display_->CreateWindow(MainHints());
  pf::WindowHints otherHints = MainHints();
  otherHints.title = "Other";
  const pf::WindowId other = display_->CreateWindow(otherHints);
  ShowAndWait(main);
  ShowAndWait(other);
  display_->Activate(main);
  ASSERT_TRUE(Pump([&] {
    return !EventsOf(pf::EventType::FocusIn).empty() &&
           EventsOf(pf::EventType::FocusIn).back().window == main;
  }));

  ASSERT_EQ(server_.Run({"wmctrl", "-c", "Form1"}), 0);
  ASSERT_TRUE(Pump([&] { return Has(pf::EventType::CloseRequest); }));
  EXPECT_EQ(EventsOf(pf::EventType::CloseRequest)[0].window, main);
}

}  // namespace

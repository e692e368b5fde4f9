// The bridge on a private accessibility bus: dbus-daemon with at-spi2-core's configuration,
// which starts the registry when the bridge embeds the application, and a client of the
// test's own on another thread, calling as a screen reader would.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/atspi/bridge.h"
#include "tests/support/atspibus.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using platform::AccessibleId;
using platform::AccessibleNode;
using platform::AccessibleRole;
using platform::AccessibleState;

// "Hello" in Arabic, a waving hand with a skin tone, and Latin: 14 characters.
constexpr const char* kMixed = "\u0645\u0631\u062D\u0628\u0627 \U0001F44B\U0001F3FD world";
// Every node but the application (id 1) lies in this window, and Places answers for no other.
constexpr platform::WindowId kWindow = 7;

// A fixed tree: application 1 holds frame 2, which holds label 3, button 4 and the long label 5.
// The nodes are public so a test can change the tree while the bridge refers to it.
class SmallTree : public platform::AccessibleTree {
 public:
  SmallTree() {
    Add(1, AccessibleRole::Application, "tree test", 0, {2});
    Add(2, AccessibleRole::Frame, "Test window", 1, {3, 4, 5}).bounds = {0, 0, 200, 100};
    AccessibleNode& label = Add(3, AccessibleRole::Label, kMixed, 2, {});
    label.hasText = true;
    label.text = kMixed;
    label.bounds = {10, 20, 80, 15};
    Add(4, AccessibleRole::PushButton, "OK", 2, {}).clickable = true;
    AccessibleNode& big = Add(5, AccessibleRole::Label, "big", 2, {});
    // Large enough that the client's GetText must carry 65,536 bytes in one reply.
    big.hasText = true;
    big.text = std::string(64 * 1024, 'x');
    nodes[2].states.Set(AccessibleState::Showing).Set(AccessibleState::Active);
  }
  // Links one way only: the parent's `children` must name the id as well, as the callers see to.
  // Adding an id twice reuses its node and keeps fields not set here, such as bounds and states.
  // The reference stays good until the node is erased, since a std::map does not move its
  // elements.
  AccessibleNode& Add(AccessibleId id, AccessibleRole role, std::string name, AccessibleId parent,
                      std::vector<AccessibleId> children) {
    AccessibleNode& node = nodes[id];
    node.role = role;
    node.name = std::move(name);
    node.parent = parent;
    node.children = std::move(children);
    node.window = id == 1 ? platform::kNoWindow : kWindow;
    return node;
  }
  // Hands out a copy, so later edits to `nodes` show only when the bridge asks again. For an
  // unknown id `node` is left untouched.
  bool Describe(AccessibleId id, AccessibleNode& node) const override {
    const auto it = nodes.find(id);
    if (it == nodes.end()) return false;
    node = it->second;
    return true;
  }
  std::map<AccessibleId, AccessibleNode> nodes;
};

// The client origin differs from the frame's corner, (105, 105) against (100, 80), so a wrong
// choice between the two shows in the extents a client reads.
class Places : public platform::atspi::WindowPlaces {
 public:
  std::optional<platform::Rect> Frame(platform::WindowId window) override {
    if (window != kWindow) return std::nullopt;
    return platform::Rect{100, 80, 210, 130};
  }
  std::optional<platform::Point> ClientOrigin(platform::WindowId window) override {
    if (window != kWindow) return std::nullopt;
    return platform::Point{105, 105};
  }
};

// A screen reader's connection, used from one thread.
class Client {
 public:
  explicit Client(const std::string& address) {
    sd_bus_new(&bus_);
    sd_bus_set_address(bus_, address.c_str());
    // Makes the connection greet the bus daemon with Hello when it starts, which gives it a unique
    // name; it has to be set before sd_bus_start.
    sd_bus_set_bus_client(bus_, 1);
    sd_bus_start(bus_);
  }
  ~Client() { sd_bus_flush_close_unref(bus_); }
  sd_bus* Bus() const { return bus_; }

  // The one application the registry's desktop holds.
  std::string Application() {
    // Stays null when the call fails, and unref accepts null, so both paths end the same way.
    sd_bus_message* reply = nullptr;
    std::string name;
    if (sd_bus_call_method(bus_, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                           "org.a11y.atspi.Accessible", "GetChildren", nullptr, &reply, "") >= 0) {
      const char* n = nullptr;
      const char* path = nullptr;
      // Reads the first entry only. An empty desktop makes the read return 0, so the result is an
      // empty string, as after a failed call. `n` points into the reply and is copied before the
      // unref.
      if (sd_bus_message_enter_container(reply, 'a', "(so)") > 0 &&
          sd_bus_message_read(reply, "(so)", &n, &path) > 0)
        name = n;
    }
    sd_bus_message_unref(reply);
    return name;
  }

  // Calls a method; the reply, or the error's name in `error`.
  sd_bus_message* Call(const std::string& app, const std::string& path, const char* interface,
                       const char* member, std::string* error, const char* types = "", int a = 0,
                       int b = 0) {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = 0;
    // The number of variadic arguments is fixed where the call is written, so there is one call
    // for each count: none, one or two. Each letter in `types` must stand for a 32-bit integer,
    // such as "i" or "u", because `a` and `b` are ints.
    if (types[0] == '\0') {
      r = sd_bus_call_method(bus_, app.c_str(), path.c_str(), interface, member, &e, &reply, "");
    } else if (std::strlen(types) == 1) {
      r = sd_bus_call_method(bus_, app.c_str(), path.c_str(), interface, member, &e, &reply, types,
                             a);
    } else {
      r = sd_bus_call_method(bus_, app.c_str(), path.c_str(), interface, member, &e, &reply, types,
                             a, b);
    }
    // Untouched on success, so a string passed to several calls keeps the last failure and is
    // still empty if none failed.
    if (r < 0 && error != nullptr) *error = e.name != nullptr ? e.name : "failed";
    sd_bus_error_free(&e);
    // Null after a failure; otherwise the caller must unref it.
    return reply;
  }

 private:
  sd_bus* bus_ = nullptr;
};

// The tests use this for the objects below the application, which they reach at ".../root"
// instead.
std::string Path(AccessibleId id) {
  return "/org/a11y/atspi/accessible/" + std::to_string(id);
}

// Members are destroyed in reverse order: the bridge goes first, then the places and tree it was
// given, and the bus last.
class AtSpiBus : public ::testing::Test {
 protected:
  tests::PrivateAtSpiBus bus;
  SmallTree tree;
  Places places;
  platform::atspi::Bridge bridge{tree, places, [] { return std::nullopt; }};

  // Call it before any client looks for the application. A failed assertion here returns from
  // Register only; the test's body goes on.
  void Register() {
    bridge.Start();
    ASSERT_TRUE(tests::ServeBridge(bridge, [&] { return bridge.Announcing(); }))
        << "the registry never embedded the application";
  }

  // Runs the client's calls on a thread while the program serves them.
  template <typename Calls>
  void AsAClient(Calls&& calls) {
    // The client's calls block until answered, and this thread has to serve the bridge that
    // answers them, so they need a thread of their own. The future from std::async joins that
    // thread when destroyed, so the captured references hold even if the assertion below returns
    // early.
    auto done = std::async(std::launch::async, [&] {
      Client client(bus.Address());
      calls(client);
    });
    ASSERT_TRUE(tests::ServeBridge(bridge, [&] {
      return done.wait_for(0ms) == std::future_status::ready;
    })) << "the client's calls went unanswered";
    // Rethrows here whatever the client's thread threw.
    done.get();
  }
};

TEST_F(AtSpiBus, TheRegistryEmbedsTheApplicationAndAClientReadsTheTree) {
  Register();
  AsAClient([&](Client& client) {
    const std::string app = client.Application();
    ASSERT_FALSE(app.empty()) << "the desktop holds no application";
    sd_bus_error error = SD_BUS_ERROR_NULL;
    char* name = nullptr;
    sd_bus_get_property_string(client.Bus(), app.c_str(), "/org/a11y/atspi/accessible/root",
                               "org.a11y.atspi.Accessible", "Name", &error, &name);
    EXPECT_STREQ(name, "tree test");
    // sd-bus hands the string over as an allocated copy, unlike strings read from a message, which
    // belong to that message.
    free(name);
    sd_bus_error_free(&error);

    std::string failed;
    sd_bus_message* reply = client.Call(app, "/org/a11y/atspi/accessible/root",
                                        "org.a11y.atspi.Accessible", "GetRole", &failed);
    std::uint32_t role = 0;
    sd_bus_message_read(reply, "u", &role);
    EXPECT_EQ(role, 75u);  // APPLICATION
    sd_bus_message_unref(reply);

    reply = client.Call(app, Path(2), "org.a11y.atspi.Accessible", "GetState", &failed);
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    // The states travel as an array of two 32-bit words, low word first.
    sd_bus_message_read(reply, "au", 2, &low, &high);
    EXPECT_EQ(low, (1u << 1) | (1u << 25)) << "active and showing";  // ACTIVE, SHOWING
    sd_bus_message_unref(reply);

    // A window's extents are its frame; a control's lie in the client area on the screen.
    int x = 0, y = 0, w = 0, h = 0;
    reply = client.Call(app, Path(2), "org.a11y.atspi.Component", "GetExtents", &failed, "u", 0);
    sd_bus_message_read(reply, "(iiii)", &x, &y, &w, &h);
    // The frame comes from Places, not from the node's own bounds of 0, 0, 200, 100.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{100, 80, 210, 130}));
    sd_bus_message_unref(reply);
    reply = client.Call(app, Path(3), "org.a11y.atspi.Component", "GetExtents", &failed, "u", 0);
    sd_bus_message_read(reply, "(iiii)", &x, &y, &w, &h);
    // The client origin plus the label's bounds: 105 + 10 = 115 and 105 + 20 = 125, with the size
    // unchanged.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{115, 125, 80, 15}));
    sd_bus_message_unref(reply);

    // Text offsets count characters.
    const char* text = nullptr;
    reply = client.Call(app, Path(3), "org.a11y.atspi.Text", "GetText", &failed, "ii", 6, 8);
    sd_bus_message_read(reply, "s", &text);
    // Characters 0 to 4 are Arabic and 5 is a space, so 6 and 7 are the hand and its skin tone;
    // the end offset 8 is left out. Counted in UTF-8 bytes, the hand would start at 11.
    EXPECT_STREQ(text, "\U0001F44B\U0001F3FD");
    sd_bus_message_unref(reply);
    int count = 0;
    sd_bus_get_property_trivial(client.Bus(), app.c_str(), Path(3).c_str(), "org.a11y.atspi.Text",
                                "CharacterCount", &error, 'i', &count);
    // 5 Arabic letters, a space, 2 code points for the hand, a space and 5 Latin letters.
    EXPECT_EQ(count, 14);
    sd_bus_error_free(&error);
    // An end offset of -1 asks for everything up to the end of the text.
    reply = client.Call(app, Path(5), "org.a11y.atspi.Text", "GetText", &failed, "ii", 0, -1);
    sd_bus_message_read(reply, "s", &text);
    EXPECT_EQ(std::strlen(text), 64u * 1024);
    sd_bus_message_unref(reply);

    // Answered at once; the click reaches the program afterwards, from its loop.
    reply = client.Call(app, Path(4), "org.a11y.atspi.Action", "DoAction", &failed, "i", 0);
    // sd-bus stores a D-Bus boolean in an int, so a bool here would be overrun.
    int clicked = 0;
    sd_bus_message_read(reply, "b", &clicked);
    EXPECT_TRUE(clicked);
    sd_bus_message_unref(reply);
    // Still empty, so each Call above got a reply and not an error.
    EXPECT_EQ(failed, "");

    // The label has no action, and object 99 is no object at all.
    sd_bus_message_unref(
        client.Call(app, Path(3), "org.a11y.atspi.Action", "DoAction", &failed, "i", 0));
    EXPECT_EQ(failed, "org.freedesktop.DBus.Error.UnknownMethod");
    sd_bus_message_unref(
        client.Call(app, Path(99), "org.a11y.atspi.Accessible", "GetRole", &failed));
    EXPECT_EQ(failed, "org.freedesktop.DBus.Error.UnknownObject");
  });
  const std::optional<platform::Event> action = bridge.NextAction();
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->type, platform::EventType::AccessibleAction);
  EXPECT_EQ(action->target, 4u);
  EXPECT_EQ(action->window, kWindow);
  // One click makes one event; the refused DoAction on the label queued none.
  EXPECT_FALSE(bridge.NextAction().has_value());
}

TEST_F(AtSpiBus, AnObjectGoneAnswersWithTheStandardError) {
  Register();
  // The parent's list and the node change together, and the bridge is not told. It has to find out
  // from Describe when the client asks for object 5.
  tree.nodes[2].children = {3, 4};
  tree.nodes.erase(5);
  AsAClient([&](Client& client) {
    const std::string app = client.Application();
    std::string failed;
    sd_bus_message_unref(
        client.Call(app, Path(5), "org.a11y.atspi.Text", "GetText", &failed, "ii", 0, -1));
    EXPECT_EQ(failed, "org.freedesktop.DBus.Error.UnknownObject");
  });
}

TEST_F(AtSpiBus, ChangesReachTheClientAsAtSpiEventSignals) {
  Register();
  // Set once both matches are in place, so the change is not announced before the client can hear
  // it. `received` needs no lock: this thread reads it only after the future is ready.
  std::atomic<bool> listening = false;
  std::vector<std::string> received;
  auto done = std::async(std::launch::async, [&] {
    Client client(bus.Address());
    for (const char* interface : {"Object", "Window"}) {
      const std::string rule =
          std::string("type='signal',interface='org.a11y.atspi.Event.") + interface + "'";
      // Without a callback, matching signals come out of sd_bus_process in the loop below.
      sd_bus_add_match(client.Bus(), nullptr, rule.c_str(), nullptr, nullptr);
    }
    listening = true;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (received.size() < 4 && std::chrono::steady_clock::now() < end) {
      sd_bus_message* message = nullptr;
      if (sd_bus_process(client.Bus(), &message) > 0 && message != nullptr) {
        // Skips other messages that reach the connection, such as the daemon's own signals, which
        // have another signature.
        if (std::strcmp(sd_bus_message_get_signature(message, 1), "siiva{sv}") == 0)
          received.push_back(sd_bus_message_get_member(message));
        sd_bus_message_unref(message);
      } else {
        // In microseconds: wakes at least every 10 ms, so the loop notices its deadline.
        sd_bus_wait(client.Bus(), 10'000);
      }
    }
  });
  bool announced = false;
  ASSERT_TRUE(tests::ServeBridge(bridge, [&] {
    if (listening && !announced) {
      // The program shows a second window once the client listens.
      announced = true;
      // The tree changes before Announce, so object 6 can already be described when the bridge
      // hears of it.
      tree.Add(6, AccessibleRole::Alert, "Note", 1, {});
      tree.nodes[1].children = {2, 6};
      platform::AccessibleEvent shown;
      shown.change = platform::AccessibleChange::Shown;
      shown.object = 6;
      bridge.Announce(shown);
    }
    return done.wait_for(0ms) == std::future_status::ready;
  }));
  // One Shown announcement gives all four signals, and their order counts. If fewer arrive within
  // 10 s, the comparison fails instead of the test hanging.
  EXPECT_EQ(received, (std::vector<std::string>{"ChildrenChanged", "Create", "StateChanged",
                                                "StateChanged"}));
}

// Waits up to 10 s for a signal that `wanted` accepts.
bool AwaitSignal(sd_bus* bus, const std::function<bool(sd_bus_message*)>& wanted) {
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < end) {
    sd_bus_message* message = nullptr;
    if (sd_bus_process(bus, &message) > 0 && message != nullptr) {
      // Runs before the unref, as the strings it reads live in the message. A signal it turns down
      // is gone for later waits too.
      const bool found = wanted(message);
      sd_bus_message_unref(message);
      if (found) return true;
    } else {
      sd_bus_wait(bus, 10'000);
    }
  }
  return false;
}

TEST_F(AtSpiBus, ARegistryThatRestartsHasTheApplicationEmbeddedAgain) {
  Register();
  AsAClient([&](Client& client) {
    const std::string app = client.Application();
    ASSERT_FALSE(app.empty());
    // Both matches are added before the kill, so neither the name's loss nor the new embedding can
    // slip past.
    sd_bus_add_match(client.Bus(), nullptr,
                     "type='signal',interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                     "arg0='org.a11y.atspi.Registry'",
                     nullptr, nullptr);
    // The sender is given by its well-known name, so the rule also covers the new registry, whose
    // unique name differs.
    sd_bus_add_match(client.Bus(), nullptr,
                     "type='signal',sender='org.a11y.atspi.Registry',"
                     "interface='org.a11y.atspi.Event.Object',member='ChildrenChanged'",
                     nullptr, nullptr);
    sd_bus_creds* creds = nullptr;
    pid_t registry = 0;
    ASSERT_GE(
        sd_bus_get_name_creds(client.Bus(), "org.a11y.atspi.Registry", SD_BUS_CREDS_PID, &creds),
        0);
    sd_bus_creds_get_pid(creds, &registry);
    sd_bus_creds_unref(creds);
    // kill with 0 would signal the test's whole process group.
    ASSERT_GT(registry, 0);
    kill(registry, SIGKILL);
    ASSERT_TRUE(AwaitSignal(client.Bus(), [](sd_bus_message* m) {
      const char* name = nullptr;
      const char* before = nullptr;
      const char* after = nullptr;
      // The arguments are the name, its old owner and its new one; an empty new owner means the
      // registry has left the bus.
      return sd_bus_message_is_signal(m, "org.freedesktop.DBus", "NameOwnerChanged") > 0 &&
             sd_bus_message_read(m, "sss", &name, &before, &after) >= 0 && *after == '\0';
    })) << "the registry did not go";
    // A screen reader's call starts a new registry, whose desktop is empty until the
    // application embeds itself again.
    client.Application();
    EXPECT_TRUE(AwaitSignal(client.Bus(), [&](sd_bus_message* m) {
      const char* change = nullptr;
      const char* name = nullptr;
      const char* path = nullptr;
      int index = 0;
      int unused = 0;
      // The reads move through the message in order, the fixed fields first and then the variant,
      // and && keeps the comparisons from running on unread pointers. The application must come
      // back under the name it had before.
      return sd_bus_message_is_signal(m, nullptr, "ChildrenChanged") > 0 &&
             sd_bus_message_read(m, "sii", &change, &index, &unused) >= 0 &&
             sd_bus_message_read(m, "v", "(so)", &name, &path) >= 0 &&
             std::strcmp(change, "add") == 0 && name == app;
    })) << "the new registry's desktop never held the application";
    EXPECT_EQ(client.Application(), app);
  });
  EXPECT_TRUE(bridge.Announcing());
}

TEST(AtSpiBusFaults, AStaleAddressLeavesTheProgramAsItWas) {
  tests::TempDir folder;
  // The temporary folder is new, so no socket named "gone" exists in it and connecting fails.
  setenv("AT_SPI_BUS_ADDRESS", ("unix:path=" + folder.Path().string() + "/gone").c_str(), 1);
  SmallTree tree;
  Places places;
  platform::atspi::Bridge bridge(tree, places, [] { return std::nullopt; });
  bridge.Start();
  std::vector<pollfd> waits;
  bridge.AddWaits(waits);
  // No descriptor to poll and, below, no deadline: the program's loop has nothing to wait for on
  // the bridge's behalf.
  EXPECT_TRUE(waits.empty());
  EXPECT_FALSE(bridge.Announcing());
  EXPECT_FALSE(bridge.Deadline().has_value());
}

TEST(AtSpiBusFaults, NoAtBridgeTurnsItOff) {
  setenv("NO_AT_BRIDGE", "1", 1);
  setenv("AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  SmallTree tree;
  Places places;
  platform::atspi::Bridge bridge(tree, places, [] { return std::string("unix:path=/x"); });
  bridge.Start();
  std::vector<pollfd> waits;
  bridge.AddWaits(waits);
  EXPECT_TRUE(waits.empty());
  // The environment belongs to the whole process; left set, this would keep the bridge off in
  // tests that run later.
  unsetenv("NO_AT_BRIDGE");
}

TEST_F(AtSpiBus, ABusThatDiesIsDroppedWithoutAnError) {
  Register();
  bus.Stop();
  EXPECT_TRUE(tests::ServeBridge(bridge, [&] {
    std::vector<pollfd> waits;
    bridge.AddWaits(waits);
    return waits.empty();
  })) << "the bridge still waits on a bus that is gone";
  EXPECT_FALSE(bridge.Announcing());
  platform::AccessibleEvent shown;
  shown.change = platform::AccessibleChange::Shown;
  shown.object = 2;
  // Nothing to compare: announcing without a bus just has to return.
  bridge.Announce(shown);
}

TEST_F(AtSpiBus, ARegistryThatNeverAnswersCostsTheProgramNothing) {
  // The registry's name taken by a connection that never reads its messages.
  Client silent(bus.Address());
  // Taken before the bridge starts, so its Embed call goes to this silent owner and the daemon has
  // no reason to start a real registry.
  ASSERT_GE(sd_bus_request_name(silent.Bus(), "org.a11y.atspi.Registry", 0), 0);
  // Not Register, which would wait for an embedding that cannot come.
  bridge.Start();
  // The program goes on while Embed waits: each turn of its loop comes back at once.
  EXPECT_TRUE(tests::ServeBridge(bridge, [n = 0]() mutable { return ++n > 20; }));
  EXPECT_FALSE(bridge.Announcing());
}

}  // namespace

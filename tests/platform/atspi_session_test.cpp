// The bridge following the launcher on the session bus: connected to the accessibility bus
// only while org.a11y.Status says IsEnabled or ScreenReaderEnabled, and left as soon as it
// says neither. The private accessibility bus stands in for the session bus too, and the
// launcher is the test's own, served between the program's turns on the test's thread.

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/atspi/bridge.h"
#include "tests/support/atspibus.h"

namespace {

using namespace std::chrono_literals;
using platform::AccessibleId;
using platform::AccessibleNode;
using platform::AccessibleRole;

class OneWindow : public platform::AccessibleTree {
 public:
  bool Describe(AccessibleId id, AccessibleNode& node) const override {
    if (id > 2) return false;
    node = {};
    node.role = id == 1 ? AccessibleRole::Application : AccessibleRole::Frame;
    node.name = id == 1 ? "session test" : "Test window";
    node.parent = id == 1 ? 0 : 1;
    if (id == 1) node.children = {2};
    node.window = id == 1 ? platform::kNoWindow : 7;
    return true;
  }
};

class NoPlaces : public platform::atspi::WindowPlaces {
 public:
  std::optional<platform::Rect> Frame(platform::WindowId) override { return std::nullopt; }
  std::optional<platform::Point> ClientOrigin(platform::WindowId) override { return std::nullopt; }
};

// Environment variables a test changes, given back as they were.
class Environment {
 public:
  explicit Environment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = getenv(name);
      saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_)
      Set(name.c_str(), value ? value->c_str() : nullptr);
  }
  static void Set(const char* name, const char* value) {
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// at-spi-bus-launcher as the session bus sees it: org.a11y.Status, whose changes it
// signals, and the accessibility bus's address.
class Launcher {
 public:
  Launcher(const std::string& session, std::string busAddress)
      : busAddress_(std::move(busAddress)) {
    sd_bus_new(&bus_);
    sd_bus_set_address(bus_, session.c_str());
    sd_bus_set_bus_client(bus_, 1);
    sd_bus_start(bus_);
    static const sd_bus_vtable status[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("IsEnabled", "b", &Launcher::Flag, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
        SD_BUS_PROPERTY("ScreenReaderEnabled", "b", &Launcher::Flag, 0,
                        SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
        SD_BUS_VTABLE_END};
    static const sd_bus_vtable address[] = {
        SD_BUS_VTABLE_START(0), SD_BUS_METHOD("GetAddress", "", "s", &Launcher::GetAddress, 0),
        SD_BUS_VTABLE_END};
    sd_bus_add_object_vtable(bus_, &status_, kPath, "org.a11y.Status", status, this);
    sd_bus_add_object_vtable(bus_, &address_, kPath, "org.a11y.Bus", address, this);
    owned_ = sd_bus_request_name(bus_, "org.a11y.Bus", 0) >= 0;
  }
  ~Launcher() {
    sd_bus_slot_unref(status_);
    sd_bus_slot_unref(address_);
    sd_bus_flush_close_unref(bus_);
  }
  bool Owned() const { return owned_; }
  pollfd Wait() const {
    return {sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0};
  }
  void Process() {
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
  }
  // As when a screen reader starts or stops.
  void Set(bool isEnabled, bool screenReaderEnabled) {
    isEnabled_ = isEnabled;
    screenReaderEnabled_ = screenReaderEnabled;
    sd_bus_emit_properties_changed(bus_, kPath, "org.a11y.Status", "IsEnabled",
                                   "ScreenReaderEnabled", nullptr);
  }
  int addressesAsked = 0;

 private:
  static constexpr const char* kPath = "/org/a11y/bus";
  static int Flag(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                  void* self, sd_bus_error*) {
    const auto& launcher = *static_cast<const Launcher*>(self);
    const int value =
        std::string(property) == "IsEnabled" ? launcher.isEnabled_ : launcher.screenReaderEnabled_;
    return sd_bus_message_append(reply, "b", value);
  }
  static int GetAddress(sd_bus_message* call, void* self, sd_bus_error*) {
    auto& launcher = *static_cast<Launcher*>(self);
    ++launcher.addressesAsked;
    return sd_bus_reply_method_return(call, "s", launcher.busAddress_.c_str());
  }

  std::string busAddress_;
  sd_bus* bus_ = nullptr;
  sd_bus_slot* status_ = nullptr;
  sd_bus_slot* address_ = nullptr;
  bool owned_ = false;
  bool isEnabled_ = false;
  bool screenReaderEnabled_ = false;
};

struct Desktop {
  const char* name;
  bool rootProperty;  // an X session's root window names the bus; else Wayland's
};

class AtSpiSession : public ::testing::TestWithParam<Desktop> {
 protected:
  AtSpiSession() {
    Environment::Set("AT_SPI_BUS_ADDRESS", nullptr);
    Environment::Set("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str());
    Environment::Set("WAYLAND_DISPLAY", GetParam().rootProperty ? nullptr : "wayland-0");
  }

  // The program's loop and the launcher's in turn, until `done`, at most 20 s.
  bool Serve(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::vector<pollfd> waits{launcher.Wait()};
      bridge.AddWaits(waits);
      poll(waits.data(), waits.size(), 10);
      launcher.Process();
      bridge.Process();
    }
    return true;
  }
  // On the accessibility bus as well as the session bus.
  bool Connected() const {
    std::vector<pollfd> waits;
    bridge.AddWaits(waits);
    return waits.size() == 2;
  }

  Environment environment{"AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY",
                          "NO_AT_BRIDGE"};
  tests::PrivateAtSpiBus bus;
  Launcher launcher{bus.Address(), bus.Address()};
  OneWindow tree;
  NoPlaces places;
  platform::atspi::Bridge bridge{tree, places, [this]() -> std::optional<std::string> {
                                   if (!GetParam().rootProperty) return std::nullopt;
                                   return bus.Address();
                                 }};
};

TEST_P(AtSpiSession, ConnectsOnlyWhileTheLauncherSaysScreenReadersAreWanted) {
  ASSERT_TRUE(launcher.Owned()) << "the test's launcher could not take org.a11y.Bus";
  bridge.Start();
  // Every call answered (the status among them): no call of the bridge is pending.
  ASSERT_TRUE(Serve([&] { return !bridge.Deadline(); })) << "the status was never asked";
  EXPECT_FALSE(Connected()) << "connected while screen readers are not wanted";

  struct Step {
    bool isEnabled;
    bool screenReaderEnabled;
  };
  for (const Step step : {Step{true, false}, Step{false, false}, Step{false, true},
                          Step{false, false}, Step{true, true}}) {
    SCOPED_TRACE(testing::Message() << "IsEnabled " << step.isEnabled << ", ScreenReaderEnabled "
                                    << step.screenReaderEnabled);
    launcher.Set(step.isEnabled, step.screenReaderEnabled);
    if (step.isEnabled || step.screenReaderEnabled) {
      ASSERT_TRUE(Serve([&] { return bridge.Announcing(); }))
          << "the registry never embedded the application";
    } else {
      ASSERT_TRUE(Serve([&] { return !Connected(); })) << "still on the accessibility bus";
      EXPECT_FALSE(bridge.Announcing());
    }
  }
  // Asked at most once, when no root window named the bus.
  EXPECT_EQ(launcher.addressesAsked, GetParam().rootProperty ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Desktops, AtSpiSession,
                         testing::Values(Desktop{"X", true}, Desktop{"Wayland", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

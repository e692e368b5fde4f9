// What screen reader support costs: the search for an accessibility bus when there is none
// (the path every program takes as it publishes its tree), and a thousand calls of a client
// on the demo's tree, as a screen reader walks it.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/atspi/bridge.h"
#include "platform/headless/headlessdisplay.h"
#include "platform/x11/atspiaddress.h"
#include "tests/support/atspibus.h"
#include "ui/forms.h"

namespace {

using namespace std::chrono_literals;

class NoPlaces : public platform::atspi::WindowPlaces {
 public:
  std::optional<platform::Rect> Frame(platform::WindowId) override { return std::nullopt; }
  std::optional<platform::Point> ClientOrigin(platform::WindowId) override { return std::nullopt; }
};

class EmptyTree : public platform::AccessibleTree {
 public:
  bool Describe(platform::AccessibleId, platform::AccessibleNode&) const override { return false; }
};

// The environment of a desktop without screen readers, on the X display in DISPLAY (one
// without at-spi-bus-launcher): the bridge asks the environment and the root window.
void BM_SearchWithoutABus(benchmark::State& state) {
  unsetenv("AT_SPI_BUS_ADDRESS");
  unsetenv("NO_AT_BRIDGE");
  unsetenv("WAYLAND_DISPLAY");
  std::optional<platform::x11::Connection> connection;
  try {
    connection.emplace("");
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  if (platform::x11::AtSpiBusAddress(*connection)) {
    state.SkipWithError("an accessibility bus runs on this display");
    return;
  }
  EmptyTree tree;
  NoPlaces places;
  for (auto _ : state) {
    platform::atspi::Bridge bridge(tree, places,
                                   [&] { return platform::x11::AtSpiBusAddress(*connection); });
    bridge.Start();
    benchmark::DoNotOptimize(bridge.Announcing());
  }
}
BENCHMARK(BM_SearchWithoutABus)->Unit(benchmark::kMicrosecond);

// The offscreen display, keeping the tree the application publishes.
class KeptTree : public platform::HeadlessDisplay {
 public:
  explicit KeptTree(platform::AccessibleTree*& kept) : kept_(kept) {}
  void Publish(platform::AccessibleTree* tree) override {
    HeadlessDisplay::Publish(tree);
    kept_ = tree;
  }

 private:
  platform::AccessibleTree*& kept_;
};

// A client's thousand calls, GetChildren on Form1 and GetState on Button1 in turn, each
// waiting for its answer as libatspi does, served by the bridge from the program's loop.
void BM_ThousandCallsOnTheDemosTree(benchmark::State& state) {
  tests::PrivateAtSpiBus bus;
  platform::AccessibleTree* tree = nullptr;
  ui::TApplication application(std::make_unique<KeptTree>(tree));
  application.CreateForm(app::Form1);
  app::Form1->Show();
  NoPlaces places;
  platform::atspi::Bridge bridge(*tree, places, [] { return std::nullopt; });
  bridge.Start();
  if (!tests::ServeBridge(bridge, [&] { return bridge.Announcing(); })) {
    state.SkipWithError("the registry did not embed the demo");
    return;
  }
  const std::string form =
      "/org/a11y/atspi/accessible/" + std::to_string(app::Form1->AccessibleId());
  const std::string button =
      "/org/a11y/atspi/accessible/" + std::to_string(app::Form1->Button1->AccessibleId());
  sd_bus* client = nullptr;
  sd_bus_new(&client);
  sd_bus_set_address(client, bus.Address().c_str());
  sd_bus_set_bus_client(client, 1);
  sd_bus_start(client);
  // Our name, as the registry's desktop lists it.
  std::string name;
  auto found = std::async(std::launch::async, [&] {
    sd_bus_message* reply = nullptr;
    const char* n = nullptr;
    const char* path = nullptr;
    if (sd_bus_call_method(client, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                           "org.a11y.atspi.Accessible", "GetChildren", nullptr, &reply, "") >= 0 &&
        sd_bus_message_enter_container(reply, 'a', "(so)") > 0 &&
        sd_bus_message_read(reply, "(so)", &n, &path) > 0) {
      name = n;
    }
    sd_bus_message_unref(reply);
  });
  found.wait();
  int failures = 0;
  for (auto _ : state) {
    auto calls = std::async(std::launch::async, [&] {
      for (int i = 0; i < 1000; ++i) {
        const bool children = i % 2 == 0;
        sd_bus_message* reply = nullptr;
        if (sd_bus_call_method(client, name.c_str(), (children ? form : button).c_str(),
                               "org.a11y.atspi.Accessible", children ? "GetChildren" : "GetState",
                               nullptr, &reply, "") < 0) {
          ++failures;
        }
        sd_bus_message_unref(reply);
      }
    });
    tests::ServeBridge(bridge, [&] { return calls.wait_for(0ms) == std::future_status::ready; });
  }
  if (failures > 0) state.SkipWithError("calls failed");
  sd_bus_flush_close_unref(client);
}
BENCHMARK(BM_ThousandCallsOnTheDemosTree)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: a thousand calls answered by the registry itself (GetChildren on its desktop),
// the bus's own round trips.
void BM_ThousandCallsOnTheRegistry(benchmark::State& state) {
  tests::PrivateAtSpiBus bus;
  sd_bus* client = nullptr;
  sd_bus_new(&client);
  sd_bus_set_address(client, bus.Address().c_str());
  sd_bus_set_bus_client(client, 1);
  sd_bus_start(client);
  int failures = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      sd_bus_message* reply = nullptr;
      if (sd_bus_call_method(client, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                             "org.a11y.atspi.Accessible", "GetChildren", nullptr, &reply, "") < 0) {
        ++failures;
      }
      sd_bus_message_unref(reply);
    }
  }
  if (failures > 0) state.SkipWithError("calls failed");
  sd_bus_flush_close_unref(client);
}
BENCHMARK(BM_ThousandCallsOnTheRegistry)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

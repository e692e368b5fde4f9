/*
 * Ties the accessible tree to the accessibility bus and drives the connection from the caller's
 * own wait loop. Start chooses once between connecting directly and watching the session bus. From
 * then on Process handles the session first, and Follow opens or drops the bus as the wanted
 * address changes. The bus pointer may be null at any time between calls, so each method checks
 * it.
 */
#include "platform/atspi/bridge.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>

#include "platform/atspi/accessibilitybus.h"
#include "platform/atspi/busaddress.h"
#include "platform/atspi/sessionwatch.h"

namespace platform::atspi {

Bridge::Bridge(const AccessibleTree& tree, WindowPlaces& places, RootProperty rootProperty)
    : tree_(tree), places_(places), rootProperty_(std::move(rootProperty)) {}

// Defined here because the header only declares SessionWatch and AccessibilityBus, and unique_ptr
// needs the complete types to destroy them.
Bridge::~Bridge() = default;

void Bridge::Start() {
  if (started_) return;
  started_ = true;
  const auto variable = [](const char* name) { return std::getenv(name); };
  const BusSearch search =
      FindBus(variable, rootProperty_, [&] { return SessionBusExists(variable); });
  if (search.way == BusSearch::Way::None) return;
  const SdBus* sd = LoadSdBus();
  if (sd == nullptr) return;
  if (search.way == BusSearch::Way::AskSession) {
    session_ = SessionWatch::Open(*sd, search.address);
    // Without a session bus after all, a known address is used as it is.
    if (session_ == nullptr && !search.address.empty()) {
      bus_ = AccessibilityBus::Connect(*sd, search.address, tree_, places_);
      busAddress_ = search.address;
    }
    return;
  }
  bus_ = AccessibilityBus::Connect(*sd, search.address, tree_, places_);
  busAddress_ = search.address;
}

void Bridge::AddWaits(std::vector<pollfd>& waits) const {
  if (session_ != nullptr) waits.push_back({session_->Fd(), session_->Events(), 0});
  if (bus_ != nullptr) waits.push_back({bus_->Fd(), bus_->Events(), 0});
}

std::optional<Time> Bridge::Deadline() const {
  std::optional<Time> deadline;
  for (const std::optional<Time> d :
       {session_ ? session_->Deadline() : std::nullopt, bus_ ? bus_->Deadline() : std::nullopt}) {
    if (d && (!deadline || *d < *deadline)) deadline = d;
  }
  return deadline;
}

void Bridge::Process() {
  if (session_ != nullptr) {
    // Losing the session drops only the watch; a bus already connected stays and is processed
    // below.
    if (!session_->Process())
      session_.reset();
    else
      Follow();
  }
  if (bus_ != nullptr && !bus_->Process()) bus_.reset();
}

// Connects while the launcher says screen readers are wanted, and leaves when it stops. An
// address that failed (a launcher gone, its address left behind) is tried once, not at every
// wake-up.
void Bridge::Follow() {
  const std::string& wanted = session_->Wanted();
  if (wanted == busAddress_) return;
  bus_.reset();
  busAddress_ = wanted;
  // The dereference relies on Start: session_ exists only after LoadSdBus gave a non-null result
  // there.
  if (!wanted.empty()) bus_ = AccessibilityBus::Connect(*LoadSdBus(), wanted, tree_, places_);
}

bool Bridge::Announcing() const {
  return bus_ != nullptr && bus_->Registered();
}

void Bridge::Announce(const AccessibleEvent& event) {
  if (bus_ != nullptr) bus_->Announce(event);
}

std::optional<Event> Bridge::NextAction() {
  if (bus_ == nullptr || bus_->Actions().empty()) return std::nullopt;
  std::vector<Event>& actions = bus_->Actions();
  // Moved out before the erase, which shifts the rest forward and keeps the order of the requests.
  Event event = std::move(actions.front());
  actions.erase(actions.begin());
  return event;
}

}  // namespace platform::atspi

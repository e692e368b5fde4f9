/*
 * Keeps wanted_ in step with the accessibility launcher without blocking. Open() connects and
 * Start() sends the first requests; the caller then polls with Fd(), Events() and Deadline() and
 * calls Process(), which runs the handlers. A handler with news records it in the flags or
 * address_ and calls Decide(), which works out wanted_ anew.
 */
#include "platform/atspi/sessionwatch.h"

#include <cstring>

namespace platform::atspi {
namespace {

constexpr const char* kLauncher = "org.a11y.Bus";
constexpr const char* kLauncherPath = "/org/a11y/bus";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kStatus = "org.a11y.Status";

}  // namespace

std::unique_ptr<SessionWatch> SessionWatch::Open(const SdBus& sd, std::string known) {
  sd_bus* bus = nullptr;
  // Connects and says Hello without waiting for the answer.
  if (sd.sd_bus_open_user(&bus) < 0) return nullptr;
  std::unique_ptr<SessionWatch> watch(new SessionWatch(sd, bus, std::move(known)));
  if (!watch->Start()) return nullptr;
  return watch;
}

SessionWatch::SessionWatch(const SdBus& sd, sd_bus* bus, std::string known)
    : sd_(sd), bus_(bus), known_(std::move(known)) {}

SessionWatch::~SessionWatch() {
  // Each slot ties a handler to this object as its userdata; dropping it keeps that handler from
  // being called later.
  for (sd_bus_slot* slot : {match_, statusCall_, addressCall_})
    if (slot != nullptr) sd_.sd_bus_slot_unref(slot);
  sd_.sd_bus_close_unref(bus_);
}

bool SessionWatch::Start() {
  // The match comes before GetAll, so a change made between the two still arrives as a signal.
  if (sd_.sd_bus_match_signal_async(bus_, &match_, kLauncher, kLauncherPath, kProperties,
                                    "PropertiesChanged", &SessionWatch::OnChanged, nullptr,
                                    this) < 0) {
    return false;
  }
  return Ask(kProperties, "GetAll", &SessionWatch::OnStatus, kStatus, &statusCall_) >= 0;
}

// A call that does not start a launcher that is not running.
int SessionWatch::Ask(const char* interface, const char* member, sd_bus_message_handler_t handler,
                      const char* argument, sd_bus_slot** slot) {
  Message call(sd_);
  int r = sd_.sd_bus_message_new_method_call(bus_, call.out(), kLauncher, kLauncherPath, interface,
                                             member);
  if (r >= 0) r = sd_.sd_bus_message_set_auto_start(call.get(), 0);
  if (r >= 0 && argument != nullptr) r = sd_.sd_bus_message_append(call.get(), "s", argument);
  // A timeout of 0 means sd-bus's default. When it runs out the handler gets an error reply, so
  // OnStatus() treats a silent launcher as none.
  if (r >= 0) r = sd_.sd_bus_call_async(bus_, slot, call.get(), handler, this, 0);
  return r;
}

int SessionWatch::Fd() const {
  return sd_.sd_bus_get_fd(bus_);
}

short SessionWatch::Events() const {
  const int events = sd_.sd_bus_get_events(bus_);
  return static_cast<short>(events < 0 ? 0 : events);
}

std::optional<Time> SessionWatch::Deadline() const {
  std::uint64_t usec = 0;
  // The value is a point on the monotonic clock, not a delay, and UINT64_MAX means no timeout is
  // pending.
  if (sd_.sd_bus_get_timeout(bus_, &usec) < 0 || usec == UINT64_MAX) return std::nullopt;
  return std::chrono::microseconds(usec);
}

bool SessionWatch::Process() {
  // sd_bus_process() handles at most one message a call and returns 0 when idle. The limit of 16
  // lets the loop have its turn on a busy bus.
  for (int i = 0; i < 16; ++i) {
    const int r = sd_.sd_bus_process(bus_, nullptr);
    if (r < 0) return false;
    if (r == 0) break;
  }
  return true;
}

int SessionWatch::ReadStatus(sd_bus_message* message) {
  int r = sd_.sd_bus_message_enter_container(message, 'a', "{sv}");
  // Entering an entry gives 0 at the array's end, which ends the loop without an error. Properties
  // not in the message keep their flags: with IsEnabled true, a signal that just turns
  // ScreenReaderEnabled false leaves enabled_ true.
  while (r > 0) {
    r = sd_.sd_bus_message_enter_container(message, 'e', "sv");
    if (r <= 0) break;
    const char* name = nullptr;
    r = sd_.sd_bus_message_read(message, "s", &name);
    if (r < 0) break;
    bool* flag = std::strcmp(name, "IsEnabled") == 0             ? &isEnabled_
                 : std::strcmp(name, "ScreenReaderEnabled") == 0 ? &screenReaderEnabled_
                                                                 : nullptr;
    if (flag != nullptr) {
      // sd-bus writes a boolean as an int, so reading straight into the bool would write past it.
      int value = 0;
      r = sd_.sd_bus_message_read(message, "v", "b", &value);
      if (r >= 0) *flag = value != 0;
    } else {
      r = sd_.sd_bus_message_skip(message, "v");
    }
    if (r >= 0) r = sd_.sd_bus_message_exit_container(message);
    if (r >= 0) r = 1;
  }
  if (r >= 0) r = sd_.sd_bus_message_exit_container(message);
  enabled_ = isEnabled_ || screenReaderEnabled_;
  return r;
}

int SessionWatch::OnStatus(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto& watch = *static_cast<SessionWatch*>(self);
  // Unref returns null, so the destructor will not release this slot again.
  watch.statusCall_ = watch.sd_.sd_bus_slot_unref(watch.statusCall_);
  if (watch.sd_.sd_bus_message_is_method_error(reply, nullptr) > 0) {
    // No launcher on this session bus: the root window's address stands alone, as
    // before launchers said whether screen readers are wanted.
    watch.enabled_ = !watch.known_.empty();
  } else {
    watch.launcherAnswered_ = true;
    watch.ReadStatus(reply);
  }
  watch.Decide();
  return 0;
}

int SessionWatch::OnChanged(sd_bus_message* signal, void* self, sd_bus_error*) {
  auto& watch = *static_cast<SessionWatch*>(self);
  const char* interface = nullptr;
  if (watch.sd_.sd_bus_message_read(signal, "s", &interface) < 0 ||
      std::strcmp(interface, kStatus) != 0) {
    return 0;
  }
  // A signal proves there is a launcher, even after GetAll failed, so Decide() may ask it for the
  // address. The message now stands at the a{sv} that ReadStatus() expects.
  watch.launcherAnswered_ = true;
  watch.ReadStatus(signal);
  watch.Decide();
  return 0;
}

int SessionWatch::OnAddress(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto& watch = *static_cast<SessionWatch*>(self);
  watch.addressCall_ = watch.sd_.sd_bus_slot_unref(watch.addressCall_);
  const char* address = nullptr;
  if (watch.sd_.sd_bus_message_is_method_error(reply, nullptr) <= 0 &&
      watch.sd_.sd_bus_message_read(reply, "s", &address) >= 0 && address != nullptr) {
    // Copied, because the string belongs to the reply. After an error address_ stays empty, and
    // addressAsked_ prevents a second request.
    watch.address_ = address;
  }
  watch.Decide();
  return 0;
}

void SessionWatch::Decide() {
  const std::string& address = !known_.empty() ? known_ : address_;
  // Without a known_ address, the first enabled pass sends GetAddress and leaves wanted_ empty;
  // OnAddress() then comes back here to fill it. Switching off and on again later reuses address_.
  if (enabled_ && address.empty() && launcherAnswered_ && !addressAsked_) {
    addressAsked_ = true;
    Ask("org.a11y.Bus", "GetAddress", &SessionWatch::OnAddress, nullptr, &addressCall_);
  }
  wanted_ = enabled_ ? address : std::string();
}

}  // namespace platform::atspi

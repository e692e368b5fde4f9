#pragma once
// sd-bus from libsystemd, loaded when a program first finds an accessibility bus: a
// program that nobody listens to never maps the library. Compiled against its header,
// called through this table.

#include <systemd/sd-bus.h>

namespace platform::atspi {

// clang-format off
#define TIMEDMSG_SDBUS_FUNCTIONS(X) \
  X(sd_bus_new) \
  X(sd_bus_open_user) \
  X(sd_bus_set_address) \
  X(sd_bus_set_bus_client) \
  X(sd_bus_start) \
  X(sd_bus_close_unref) \
  X(sd_bus_is_ready) \
  X(sd_bus_get_fd) \
  X(sd_bus_get_events) \
  X(sd_bus_get_timeout) \
  X(sd_bus_process) \
  X(sd_bus_get_unique_name) \
  X(sd_bus_add_fallback_vtable) \
  X(sd_bus_add_object_vtable) \
  X(sd_bus_add_match_async) \
  X(sd_bus_match_signal_async) \
  X(sd_bus_send) \
  X(sd_bus_call_async) \
  X(sd_bus_slot_unref) \
  X(sd_bus_message_new_method_call) \
  X(sd_bus_message_new_signal) \
  X(sd_bus_message_new_method_return) \
  X(sd_bus_message_set_auto_start) \
  X(sd_bus_message_append) \
  X(sd_bus_message_open_container) \
  X(sd_bus_message_close_container) \
  X(sd_bus_message_read) \
  X(sd_bus_message_enter_container) \
  X(sd_bus_message_exit_container) \
  X(sd_bus_message_skip) \
  X(sd_bus_message_unref) \
  X(sd_bus_message_is_method_error) \
  X(sd_bus_message_get_error) \
  X(sd_bus_message_get_sender) \
  X(sd_bus_error_set) \
  X(sd_bus_reply_method_return) \
  X(sd_bus_error_free)
// clang-format on

struct SdBus {
#define TIMEDMSG_SDBUS_POINTER(name) decltype(&::name) name = nullptr;
  TIMEDMSG_SDBUS_FUNCTIONS(TIMEDMSG_SDBUS_POINTER)
#undef TIMEDMSG_SDBUS_POINTER
  // What every vtable's first entry must point at.
  const unsigned* vtableFormat = nullptr;
};

// Loads libsystemd.so.0 the first time; nullptr when it or one of its functions is
// missing (then the program has no screen reader support, and says nothing).
const SdBus* LoadSdBus();

// A message, unreferenced when it goes.
class Message {
 public:
  Message(const SdBus& sd, sd_bus_message* message = nullptr) : sd_(sd), message_(message) {}
  ~Message() {
    if (message_ != nullptr) sd_.sd_bus_message_unref(message_);
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  sd_bus_message* get() const { return message_; }
  sd_bus_message** out() { return &message_; }

 private:
  const SdBus& sd_;
  sd_bus_message* message_;
};

}  // namespace platform::atspi

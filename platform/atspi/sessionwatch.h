#pragma once
// The accessibility bus launcher on the session bus: whether screen readers are wanted
// (org.a11y.Status IsEnabled or ScreenReaderEnabled, which Orca sets as it starts), followed
// as it changes, and the accessibility bus's address when the X root window gave none.
// Asked without starting a launcher that is not running, and without waiting.

#include <memory>
#include <optional>
#include <string>

#include "platform/atspi/sdbus.h"
#include "platform/display.h"

namespace platform::atspi {

class SessionWatch {
 public:
  // `known` is the address the X root window gave, empty for none. nullptr when the
  // session bus cannot be opened.
  static std::unique_ptr<SessionWatch> Open(const SdBus& sd, std::string known);
  ~SessionWatch();
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

  int Fd() const;
  short Events() const;
  std::optional<Time> Deadline() const;
  // False once the session bus is gone (what was learnt stays).
  bool Process();

  // The bus to be on now, empty while screen readers are not wanted or its address is not
  // known yet.
  const std::string& Wanted() const { return wanted_; }

 private:
  SessionWatch(const SdBus& sd, sd_bus* bus, std::string known);
  bool Start();
  int Ask(const char* interface, const char* member, sd_bus_message_handler_t handler,
          const char* argument, sd_bus_slot** slot);
  void Decide();
  static int OnStatus(sd_bus_message* reply, void* self, sd_bus_error* error);
  static int OnChanged(sd_bus_message* signal, void* self, sd_bus_error* error);
  static int OnAddress(sd_bus_message* reply, void* self, sd_bus_error* error);
  // Reads an a{sv} of Status properties into enabled_.
  int ReadStatus(sd_bus_message* message);

  const SdBus& sd_;
  sd_bus* bus_;
  std::string known_;
  std::string address_;  // from the launcher
  bool enabled_ = false;
  bool isEnabled_ = false;
  bool screenReaderEnabled_ = false;
  bool launcherAnswered_ = false;
  bool addressAsked_ = false;
  std::string wanted_;
  sd_bus_slot* match_ = nullptr;
  sd_bus_slot* statusCall_ = nullptr;
  sd_bus_slot* addressCall_ = nullptr;
};

}  // namespace platform::atspi

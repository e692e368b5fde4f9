// The Action interface of the objects that can be clicked: one action, "click".

#include "platform/atspi/objects.h"

namespace platform::atspi {
namespace {

// The single action has index 0. GetName, GetActions, DoAction and the count in NActions all build
// on that, so a second action means changing each of them.
constexpr const char* kClick = "click";

// A negative result is passed on by the handlers, and sd-bus turns it into an error reply to the
// caller.
int ReadIndex(Objects& o, sd_bus_message* m, std::int32_t& index) {
  return o.Sd().sd_bus_message_read(m, "i", &index);
}

// Also serves GetLocalizedName. Index 0 gives "click"; another index, such as 1 or -1, gives an
// empty string and no error.
int GetName(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t index = 0;
  if (const int r = ReadIndex(o, m, index); r < 0) return r;
  return o.Sd().sd_bus_reply_method_return(m, "s", index == 0 ? kClick : "");
}

// Serves GetDescription and GetKeyBinding. The index is read although the answer doesn't depend on
// it, so an unreadable message fails here as in the other methods.
int GetEmpty(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t index = 0;
  if (const int r = ReadIndex(o, m, index); r < 0) return r;
  return o.Sd().sd_bus_reply_method_return(m, "s", "");
}

int GetActions(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  const SdBus& sd = o.Sd();
  return Reply(sd, m, [&](sd_bus_message* reply) {
    int r = sd.sd_bus_message_open_container(reply, 'a', "(sss)");
    // The two empty strings agree with what GetEmpty answers for the same action.
    if (r >= 0) r = sd.sd_bus_message_append(reply, "(sss)", kClick, "", "");
    return r < 0 ? r : sd.sd_bus_message_close_container(reply);
  });
}

// Answered before the click happens: a click that opens a modal dialog would otherwise
// keep the caller waiting until the dialog closed.
int DoAction(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t index = 0;
  if (const int r = ReadIndex(o, m, index); r < 0) return r;
  const bool done = index == 0;
  // Only queued here, with its object and window. True in the reply therefore means accepted, not
  // carried out; an index other than 0 queues nothing and is answered with false.
  if (done) o.QueueAction(o.CurrentId(), index, o.Current().window);
  return o.Sd().sd_bus_reply_method_return(m, "b", done ? 1 : 0);
}

int NActions(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
             sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_message_append(reply, "i", std::int32_t{1});
}

}  // namespace

Interface ActionInterface(const SdBus& sd) {
  return {"org.a11y.atspi.Action",
          {VtableStart(sd), SD_BUS_PROPERTY("NActions", "i", NActions, 0, 0),
           SD_BUS_METHOD("GetDescription", "i", "s", GetEmpty, 0),
           SD_BUS_METHOD("GetName", "i", "s", GetName, 0),
           SD_BUS_METHOD("GetLocalizedName", "i", "s", GetName, 0),
           SD_BUS_METHOD("GetKeyBinding", "i", "s", GetEmpty, 0),
           SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, 0),
           SD_BUS_METHOD("DoAction", "i", "b", DoAction, 0), SD_BUS_VTABLE_END},
          HasAction};
}

}  // namespace platform::atspi

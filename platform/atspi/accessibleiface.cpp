// The Accessible interface of every object, the Application interface of the root, and the
// bulk query of the cache.

#include "platform/atspi/objects.h"

namespace platform::atspi {
namespace {

// An index outside the child list is answered with a reference to kNoAccessible, not with an
// error. With three children, 2 gives the last one, while 3 and -1 both give kNoAccessible.
int GetChildAtIndex(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t index = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "i", &index); r < 0) return r;
  const std::vector<AccessibleId>& children = o.Current().children;
  // The sign is tested before the cast: -1 turned into a size_t would be a huge number, and the
  // range test alone would hide what was meant.
  const AccessibleId child = index >= 0 && static_cast<std::size_t>(index) < children.size()
                                 ? children[static_cast<std::size_t>(index)]
                                 : kNoAccessible;
  return Reply(o.Sd(), m, [&](sd_bus_message* reply) { return o.AppendReference(reply, child); });
}

// The first failure stays in r: the remaining children are then skipped, the container is not
// closed, and the error goes back through Reply. The order of the references is that of the node's
// child list, so positions here match the indices GetChildAtIndex takes.
int GetChildren(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  const SdBus& sd = o.Sd();
  return Reply(sd, m, [&](sd_bus_message* reply) {
    int r = sd.sd_bus_message_open_container(reply, 'a', "(so)");
    for (AccessibleId child : o.Current().children)
      if (r >= 0) r = o.AppendReference(reply, child);
    return r < 0 ? r : sd.sd_bus_message_close_container(reply);
  });
}

// Found by searching the parent's own child list, so the cost grows with the number of siblings.
// The answer stays -1 when the object has no parent, when the parent can't be described, or when
// the parent doesn't list it.
int GetIndexInParent(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  AccessibleNode parent;
  std::int32_t index = -1;
  if (o.Current().parent != kNoAccessible && o.Describe(o.Current().parent, parent)) {
    for (std::size_t i = 0; i < parent.children.size(); ++i)
      if (parent.children[i] == o.CurrentId()) index = static_cast<std::int32_t>(i);
  }
  return o.Sd().sd_bus_reply_method_return(m, "i", index);
}

// Answers that there are no relations. The array is still opened and closed, because the reply
// must carry the type a(ua(so)) that the vtable declares even when it has no elements.
int GetRelationSet(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  const SdBus& sd = o.Sd();
  return Reply(sd, m, [&](sd_bus_message* reply) {
    const int r = sd.sd_bus_message_open_container(reply, 'a', "(ua(so))");
    return r < 0 ? r : sd.sd_bus_message_close_container(reply);
  });
}

int GetRole(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  return o.Sd().sd_bus_reply_method_return(m, "u", RoleNumber(o.Current().role));
}

int GetRoleName(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  return o.Sd().sd_bus_reply_method_return(m, "s", RoleName(o.Current().role));
}

int GetState(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  // The states travel as exactly two words, filled by StateWords; the count in the append below
  // must match the size of this array.
  unsigned words[2];
  StateWords(o.Current().states, words);
  const SdBus& sd = o.Sd();
  return Reply(sd, m, [&](sd_bus_message* reply) {
    // For an array, sd-bus takes the number of elements first and then that many values, hence the
    // 2 before the words.
    return sd.sd_bus_message_append(reply, "au", 2, words[0], words[1]);
  });
}

// An empty dictionary, opened and closed for its type as in GetRelationSet.
int GetAttributes(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  const SdBus& sd = o.Sd();
  return Reply(sd, m, [&](sd_bus_message* reply) {
    const int r = sd.sd_bus_message_open_container(reply, 'a', "{ss}");
    return r < 0 ? r : sd.sd_bus_message_close_container(reply);
  });
}

// The answer is the root whichever object is asked, since one tree is one application.
int GetApplication(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  return Reply(o.Sd(), m,
               [&](sd_bus_message* reply) { return o.AppendReference(reply, kAccessibleRoot); });
}

// Names the interfaces the current object supports. IsApplication, HasComponent and HasAction are
// also the tests given to the matching Interface tables, so what is listed here agrees with what
// those tables claim. An interface added to the objects needs its line here too, or clients that
// rely on this list won't use it.
int GetInterfaces(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  const SdBus& sd = o.Sd();
  const AccessibleId id = o.CurrentId();
  const AccessibleNode& node = o.Current();
  return Reply(sd, m, [&](sd_bus_message* reply) {
    int r = sd.sd_bus_message_open_container(reply, 'a', "s");
    if (r >= 0) r = sd.sd_bus_message_append(reply, "s", "org.a11y.atspi.Accessible");
    if (r >= 0 && IsApplication(id, node))
      r = sd.sd_bus_message_append(reply, "s", "org.a11y.atspi.Application");
    if (r >= 0 && HasComponent(id, node))
      r = sd.sd_bus_message_append(reply, "s", "org.a11y.atspi.Component");
    if (r >= 0 && HasAction(id, node))
      r = sd.sd_bus_message_append(reply, "s", "org.a11y.atspi.Action");
    if (r >= 0 && HasText(id, node))
      r = sd.sd_bus_message_append(reply, "s", "org.a11y.atspi.Text");
    return r < 0 ? r : sd.sd_bus_message_close_container(reply);
  });
}

// A property getter appends only the bare value: sd-bus has already opened the variant around it,
// and closes it afterwards. The other getters below follow the same rule.
int Name(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
         sd_bus_error*) {
  Objects& o = Self(userdata);
  return o.Sd().sd_bus_message_append(reply, "s", o.Current().name.c_str());
}

// Shared by Description, Locale and AccessibleId, so that reading them, alone or with all
// properties at once, gives an empty string and not an error.
int EmptyText(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
              sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_message_append(reply, "s", "");
}

int Parent(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
           sd_bus_error*) {
  Objects& o = Self(userdata);
  return o.AppendParent(reply, o.Current());
}

int ChildCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
               void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  // The append is variadic and reads a 32-bit integer for "i", so the size must be narrowed here;
  // a size_t passed as it is would have the wrong width.
  return o.Sd().sd_bus_message_append(reply, "i",
                                      static_cast<std::int32_t>(o.Current().children.size()));
}

int ToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  return o.Sd().sd_bus_message_append(reply, "s", o.Tree().ToolkitName().c_str());
}

int ToolkitVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  return o.Sd().sd_bus_message_append(reply, "s", o.Tree().ToolkitVersion().c_str());
}

// The version of the AT-SPI protocol, fixed here and independent of the toolkit version that the
// Version property gives.
int AtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                 void* userdata, sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_message_append(reply, "s", "2.1");
}

int Id(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
       sd_bus_error*) {
  Objects& o = Self(userdata);
  return o.Sd().sd_bus_message_append(reply, "i", static_cast<std::int32_t>(o.ApplicationId()));
}

// The registry numbers the applications it embeds.
int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata,
          sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t id = 0;
  const int r = o.Sd().sd_bus_message_read(value, "i", &id);
  // Stored only after a successful read, so a value that can't be read leaves the earlier number
  // in place and its error is returned to sd-bus.
  if (r >= 0) o.SetApplicationId(id);
  return r;
}

// The vtable declares a "u" argument, which is left unread because the answer is the same for each
// value.
int GetLocale(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_reply_method_return(m, "s", "");
}

// No peer-to-peer bus: clients then ask everything here, on the accessibility bus.
int GetApplicationBusAddress(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_reply_method_return(m, "s", "");
}

// The bulk query lists no objects, only an empty array of the right type; clients learn about the
// objects through the Accessible interface. The element type written here has to stay the same as
// the one in the GetItems entry of CacheInterface.
int GetItems(sd_bus_message* m, void* userdata, sd_bus_error*) {
  const SdBus& sd = Self(userdata).Sd();
  return Reply(sd, m, [&](sd_bus_message* reply) {
    const int r = sd.sd_bus_message_open_container(reply, 'a', "((so)(so)(so)iiassusau)");
    return r < 0 ? r : sd.sd_bus_message_close_container(reply);
  });
}

}  // namespace

// The last member is null where the other tables give a test of id and node, so code that uses
// that member must check it before calling. Declaring the two signals only describes them to
// clients; it sends nothing.
Interface CacheInterface(const SdBus& sd) {
  return {"org.a11y.atspi.Cache",
          {VtableStart(sd), SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, 0),
           SD_BUS_SIGNAL("AddAccessible", "((so)(so)(so)iiassusau)", 0),
           SD_BUS_SIGNAL("RemoveAccessible", "(so)", 0), SD_BUS_VTABLE_END},
          nullptr};
}

// The test accepts each object, as all of them are accessible. GetLocalizedRoleName shares its
// handler with GetRoleName, so both give the same text. The zero before each property's flags is
// an offset that sd-bus adds to userdata; it must stay zero for Self to receive the pointer it
// expects.
Interface AccessibleInterface(const SdBus& sd) {
  return {"org.a11y.atspi.Accessible",
          {VtableStart(sd), SD_BUS_PROPERTY("Name", "s", Name, 0, 0),
           SD_BUS_PROPERTY("Description", "s", EmptyText, 0, 0),
           SD_BUS_PROPERTY("Parent", "(so)", Parent, 0, 0),
           SD_BUS_PROPERTY("ChildCount", "i", ChildCount, 0, 0),
           SD_BUS_PROPERTY("Locale", "s", EmptyText, 0, 0),
           SD_BUS_PROPERTY("AccessibleId", "s", EmptyText, 0, 0),
           SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, 0),
           SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, 0),
           SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, 0),
           SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, 0),
           SD_BUS_METHOD("GetRole", "", "u", GetRole, 0),
           SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, 0),
           SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, 0),
           SD_BUS_METHOD("GetState", "", "au", GetState, 0),
           SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, 0),
           SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, 0),
           SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, 0), SD_BUS_VTABLE_END},
          [](AccessibleId, const AccessibleNode&) { return true; }};
}

// Meant for the root, by the same IsApplication test that GetInterfaces uses. Id is the one
// writable property: its getter and setter both use the type "i", and must change together with
// the entry.
Interface ApplicationInterface(const SdBus& sd) {
  return {"org.a11y.atspi.Application",
          {VtableStart(sd), SD_BUS_PROPERTY("ToolkitName", "s", ToolkitName, 0, 0),
           SD_BUS_PROPERTY("Version", "s", ToolkitVersion, 0, 0),
           SD_BUS_PROPERTY("AtspiVersion", "s", AtspiVersion, 0, 0),
           SD_BUS_WRITABLE_PROPERTY("Id", "i", Id, SetId, 0, 0),
           SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, 0),
           SD_BUS_METHOD("GetApplicationBusAddress", "", "s", GetApplicationBusAddress, 0),
           SD_BUS_VTABLE_END},
          IsApplication};
}

}  // namespace platform::atspi

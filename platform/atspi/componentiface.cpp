// The Component interface of windows and controls: where they are on the screen.

#include "platform/atspi/objects.h"

namespace platform::atspi {
namespace {

constexpr unsigned kLayerWidget = 3;
constexpr unsigned kLayerWindow = 7;

// The right and bottom edges are outside: with x 10 and width 5, 10 to 14 are inside and 15 is
// not. Neighbours that touch never share a point, and a rectangle of zero width or height contains
// none.
bool Inside(const Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

int GetExtents(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  const SdBus& sd = o.Sd();
  std::uint32_t coordinates = 0;
  if (const int r = sd.sd_bus_message_read(m, "u", &coordinates); r < 0) return r;
  const Rect e = o.Extents(o.Current(), coordinates);
  return Reply(sd, m, [&](sd_bus_message* reply) {
    return sd.sd_bus_message_append(reply, "(iiii)", e.x, e.y, e.width, e.height);
  });
}

int GetPosition(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::uint32_t coordinates = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "u", &coordinates); r < 0) return r;
  const Rect e = o.Extents(o.Current(), coordinates);
  return o.Sd().sd_bus_reply_method_return(m, "ii", e.x, e.y);
}

int GetSize(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  // The method has no coordinate argument, so screen coordinates (0) are used; only the size is
  // taken from the result.
  const Rect e = o.Extents(o.Current(), 0);
  return o.Sd().sd_bus_reply_method_return(m, "ii", e.width, e.height);
}

int Contains(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t coordinates = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  return o.Sd().sd_bus_reply_method_return(m, "b",
                                           Inside(o.Extents(o.Current(), coordinates), x, y));
}

// The deepest object under the point, the object itself when no child is.
int GetAccessibleAtPoint(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t coordinates = 0;
  if (const int r = o.Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  AccessibleId found = kNoAccessible;
  AccessibleNode node = o.Current();
  // A point outside the object itself leaves kNoAccessible, and the search below never starts,
  // even if a child reaches beyond its parent.
  if (Inside(o.Extents(node, coordinates), x, y)) found = o.CurrentId();
  // Screen coordinates from here down, so that every child compares alike.
  if (found != kNoAccessible && coordinates != 0) {
    // The shift is the distance between the object's corner in the two systems. If it is at (5, 5)
    // in the caller's and at (105, 205) on the screen, the point (8, 9) becomes (108, 209).
    const Rect own = o.Extents(node, coordinates);
    const Rect screen = o.Extents(node, 0);
    x += screen.x - own.x;
    y += screen.y - own.y;
  }
  // Each round goes down one level, to a child that contains the point, and the search ends at the
  // first level where none does. A child that can't be described is skipped.
  for (bool deeper = found != kNoAccessible; deeper;) {
    deeper = false;
    AccessibleNode child;
    // Backwards, so that where children overlap the later one in the list wins.
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
      if (o.Describe(*it, child) && Inside(o.Extents(child, 0), x, y)) {
        // Read before node is replaced: the assignment below destroys the list that the iterator
        // points into, which is also why the loop must be left at once.
        found = *it;
        node = std::move(child);
        deeper = true;
        break;
      }
    }
  }
  return Reply(o.Sd(), m, [&](sd_bus_message* reply) { return o.AppendReference(reply, found); });
}

int GetLayer(sd_bus_message* m, void* userdata, sd_bus_error*) {
  Objects& o = Self(userdata);
  // A window is an object directly below the root; the rest are reported as widgets.
  const bool window = o.Current().parent == kAccessibleRoot;
  return o.Sd().sd_bus_reply_method_return(m, "u", window ? kLayerWindow : kLayerWidget);
}

// The same -1 for each object: no stacking order is given. The type "n" is a 16-bit integer.
int GetMDIZOrder(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_reply_method_return(m, "n", std::int16_t{-1});
}

// The focus moves by the keyboard and the mouse only.
int GrabFocus(sd_bus_message* m, void* userdata, sd_bus_error*) {
  return Self(userdata).Sd().sd_bus_reply_method_return(m, "b", 0);
}

int GetAlpha(sd_bus_message* m, void* userdata, sd_bus_error*) {
  // Fully opaque. It has to be written as 1.0, since "d" makes the variadic call read a double and
  // a plain 1 would pass an int.
  return Self(userdata).Sd().sd_bus_reply_method_return(m, "d", 1.0);
}

}  // namespace

// HasComponent is the test GetInterfaces uses as well, so an object lists this interface exactly
// when the test here accepts it.
Interface ComponentInterface(const SdBus& sd) {
  return {"org.a11y.atspi.Component",
          {VtableStart(sd), SD_BUS_METHOD("Contains", "iiu", "b", Contains, 0),
           SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, 0),
           SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, 0),
           SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, 0),
           SD_BUS_METHOD("GetSize", "", "ii", GetSize, 0),
           SD_BUS_METHOD("GetLayer", "", "u", GetLayer, 0),
           SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, 0),
           SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, 0),
           SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, 0), SD_BUS_VTABLE_END},
          HasComponent};
}

}  // namespace platform::atspi

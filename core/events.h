#pragma once
// The shapes of the class library's events. An event property holds one of these
// std::functions; a form definition binds it to a published method of the same
// parameters. A new shape is one more alias here (or anywhere): nothing else in the
// reader or writer has to know it.

#include <cstdint>
#include <functional>

#include "core/classes.h"
#include "core/set.h"

namespace core {

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during an input event; bit order as the byte of the desktop
// library (ssLeft alone is 8).
enum class TShiftStateFlag : std::uint8_t {
  ssShift,
  ssAlt,
  ssCtrl,
  ssLeft,
  ssRight,
  ssMiddle,
  ssDouble
};
using TShiftState = Set<TShiftStateFlag>;

// OnClick, OnShow, OnTimer, ...
using TNotifyEvent = std::function<void(TObject* sender)>;
// OnMouseDown, OnMouseUp.
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
// OnMouseMove.
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

}  // namespace core

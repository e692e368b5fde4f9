#pragma once
// Server timestamps, which window managers compare to tell a request that follows
// the user's latest action from a stale one: the time of a property change, and the
// server's time now.

#include <chrono>
#include <optional>

#include "platform/x11/connection.h"

namespace platform::x11 {

// Waits at most `limit` for a change of `property` on `window` (one that selects
// property changes) and gives the server time of the change. Only that event is
// taken from the queue; the others stay for the event loop.
std::optional<unsigned long> WaitForPropertyChange(const Connection& connection,
                                                   unsigned long window, unsigned long property,
                                                   std::chrono::milliseconds limit);

// The server's time now, from an empty append to a property of our own `window`;
// nothing when the server does not answer within `limit`.
std::optional<unsigned long> ServerTime(const Connection& connection, unsigned long window,
                                        std::chrono::milliseconds limit);

}  // namespace platform::x11

#pragma once
// Bounds for tests that run real programs on a real X server, on a machine that may be
// loaded: generous, since each wait ends as soon as what it waits for happens.

#include <chrono>

namespace tests {

// What should take a moment: a window appearing, a program ending.
inline constexpr std::chrono::seconds kSoon{20};

// The window manager maps a dialog a moment after its delay starts, and a loaded machine
// adds to that: a dialog's life from map to unmap is held to its delay within this, and
// the delay itself, strictly, to what started it (a press, a click, the command's start).
inline constexpr std::chrono::milliseconds kDialogSlack{500};

inline long Milliseconds(std::chrono::steady_clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

}  // namespace tests

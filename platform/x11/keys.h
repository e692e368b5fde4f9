#pragma once
// From X key events to the display's keys: keysyms to the classic desktop's
// virtual-key codes and typed text, X modifier state to Modifier bits.

#include <cstdint>
#include <string>

#include "platform/display.h"

namespace platform::x11 {

// `keysym` is what the key produced with the modifiers held; `baseKeysym` is the
// key's unshifted symbol, which names letter and digit keys whatever the shift state.
// 0 for keys without a code.
std::uint16_t VirtualKey(unsigned long keysym, unsigned long baseKeysym);

// The UTF-8 text a key types: empty for keys that type nothing (Return, arrows) and
// while Ctrl or Alt is held, since those make commands, not text.
std::string KeyText(unsigned long keysym, std::uint8_t modifiers);

// X's key and button state mask as Modifier bits.
std::uint8_t Modifiers(unsigned int state);

}  // namespace platform::x11

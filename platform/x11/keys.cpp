/*
 * Translates a key in two independent ways: VirtualKey finds the code that names the key, KeyText
 * the characters it types, and either may come out empty. KeyText expects its modifiers in the
 * form that Modifiers returns. Most characters are computed from the keysym itself; the rest come
 * from a library loaded at run time.
 */
#include "platform/x11/keys.h"

#include <X11/X.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>

#include <array>

namespace platform::x11 {
namespace {

struct NamedKey {
  unsigned long keysym;
  std::uint16_t key;
};

// Virtual-key codes beyond those display.h names.
constexpr std::uint16_t kKeyShift = 16;
constexpr std::uint16_t kKeyControl = 17;
constexpr std::uint16_t kKeyMenu = 18;
constexpr std::uint16_t kKeyPrior = 33;
constexpr std::uint16_t kKeyNext = 34;
constexpr std::uint16_t kKeyEnd = 35;
constexpr std::uint16_t kKeyHome = 36;
constexpr std::uint16_t kKeyInsert = 45;
constexpr std::uint16_t kKeyDelete = 46;
constexpr std::uint16_t kKeyNumpad0 = 0x60;
constexpr std::uint16_t kKeyF1 = 0x70;

// Left, right and keypad variants share one code. The match is on the keysym produced, so a keypad
// key that yields KP_Home counts as Home, while the same key yielding KP_7 falls through to the
// numpad range in VirtualKey.
constexpr std::array kNamedKeys = {
    NamedKey{XK_Return, kKeyReturn},
    NamedKey{XK_KP_Enter, kKeyReturn},
    NamedKey{XK_ISO_Enter, kKeyReturn},
    NamedKey{XK_Escape, kKeyEscape},
    NamedKey{XK_space, kKeySpace},
    NamedKey{XK_KP_Space, kKeySpace},
    NamedKey{XK_Tab, kKeyTab},
    NamedKey{XK_ISO_Left_Tab, kKeyTab},
    NamedKey{XK_KP_Tab, kKeyTab},
    NamedKey{XK_BackSpace, kKeyBack},
    NamedKey{XK_Left, kKeyLeft},
    NamedKey{XK_KP_Left, kKeyLeft},
    NamedKey{XK_Up, kKeyUp},
    NamedKey{XK_KP_Up, kKeyUp},
    NamedKey{XK_Right, kKeyRight},
    NamedKey{XK_KP_Right, kKeyRight},
    NamedKey{XK_Down, kKeyDown},
    NamedKey{XK_KP_Down, kKeyDown},
    NamedKey{XK_Prior, kKeyPrior},
    NamedKey{XK_KP_Prior, kKeyPrior},
    NamedKey{XK_Next, kKeyNext},
    NamedKey{XK_KP_Next, kKeyNext},
    NamedKey{XK_End, kKeyEnd},
    NamedKey{XK_KP_End, kKeyEnd},
    NamedKey{XK_Home, kKeyHome},
    NamedKey{XK_KP_Home, kKeyHome},
    NamedKey{XK_Insert, kKeyInsert},
    NamedKey{XK_KP_Insert, kKeyInsert},
    NamedKey{XK_Delete, kKeyDelete},
    NamedKey{XK_KP_Delete, kKeyDelete},
    NamedKey{XK_Shift_L, kKeyShift},
    NamedKey{XK_Shift_R, kKeyShift},
    NamedKey{XK_Control_L, kKeyControl},
    NamedKey{XK_Control_R, kKeyControl},
    NamedKey{XK_Alt_L, kKeyMenu},
    NamedKey{XK_Alt_R, kKeyMenu},
};

struct ModifierBit {
  unsigned int mask;
  std::uint8_t bit;
};

// X numbers the middle button 2 and the right one 3. State bits not listed here, such as Caps
// Lock, are dropped.
constexpr std::array kModifierBits = {
    ModifierBit{ShiftMask, kShift},         ModifierBit{Mod1Mask, kAlt},
    ModifierBit{ControlMask, kCtrl},        ModifierBit{Button1Mask, kLeftButton},
    ModifierBit{Button3Mask, kRightButton}, ModifierBit{Button2Mask, kMiddleButton},
};

bool InRange(unsigned long value, unsigned long first, unsigned long last) {
  return value >= first && value <= last;
}

using KeysymToUtf32 = decltype(&xkb_keysym_to_utf32);

// xkbcommon's table of the older keysyms (Greek, Cyrillic, the keypad...), loaded by the
// first key that needs it: a program that never gets one never maps the library.
KeysymToUtf32 KeysymTable() {
  // Runs once, and a failure is kept too: a null result is not retried. The library stays open
  // because the pointer into it is used from then on.
  static const KeysymToUtf32 lookup = [] {
    void* library = dlopen("libxkbcommon.so.0", RTLD_LAZY | RTLD_LOCAL);
    return library != nullptr
               ? reinterpret_cast<KeysymToUtf32>(dlsym(library, "xkb_keysym_to_utf32"))
               : nullptr;
  }();
  return lookup;
}

// The character a keysym types, 0 for none. Latin-1 keysyms are their characters and
// Unicode keysyms carry theirs, as X defines them, and of the function keys only the
// keypad's type anything; only the other keysyms need the table.
std::uint32_t KeysymCharacter(unsigned long keysym) {
  constexpr unsigned long kUnicodeKeysyms = 0x01000000;
  if (InRange(keysym, 0x20, 0x7e) || InRange(keysym, 0xa0, 0xff)) {
    return static_cast<std::uint32_t>(keysym);
  }
  // Keysym 0x010020ac, for example, gives 0x20ac, the euro sign.
  if (InRange(keysym, kUnicodeKeysyms + 0x100, kUnicodeKeysyms + 0x10ffff)) {
    return static_cast<std::uint32_t>(keysym - kUnicodeKeysyms);
  }
  // Handled apart because its low seven bits are 0, not a space.
  if (keysym == XK_KP_Space) return ' ';
  // The keypad's digits and operators are ASCII in their low seven bits.
  if (InRange(keysym, XK_KP_Multiply, XK_KP_9) || keysym == XK_KP_Equal) {
    // XK_KP_7 is 0xffb7, and its low seven bits are 0x37, the character 7. This has to come before
    // the next test, which gives 0 for the whole 0xff00 range.
    return static_cast<std::uint32_t>(keysym & 0x7f);
  }
  if (InRange(keysym, 0xff00, 0xffff)) return 0;
  const KeysymToUtf32 lookup = KeysymTable();
  // Without the library these keysyms type nothing.
  return lookup != nullptr ? lookup(static_cast<xkb_keysym_t>(keysym)) : 0;
}

// Does not check its input; KeyText has already turned away surrogates and values above 0x10ffff.
// As an example of three bytes, 0x20ac becomes e2 82 ac.
std::string Utf8(std::uint32_t code) {
  std::string text;
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xc0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xe0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    text += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    text += static_cast<char>(0xf0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    text += static_cast<char>(0x80 | (code & 0x3f));
  }
  return text;
}

}  // namespace

std::uint16_t VirtualKey(unsigned long keysym, unsigned long baseKeysym) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.keysym == keysym) return named.key;
  }
  if (InRange(keysym, XK_KP_0, XK_KP_9)) {
    // KP_5 gives 0x60 + 5 = 0x65; in the same way F5 below gives 0x70 + 4 = 0x74.
    return static_cast<std::uint16_t>(kKeyNumpad0 + (keysym - XK_KP_0));
  }
  if (InRange(keysym, XK_F1, XK_F24)) return static_cast<std::uint16_t>(kKeyF1 + (keysym - XK_F1));
  // Letters go by the base symbol and always get the capital's code, so a and Shift+a both give
  // 65.
  if (InRange(baseKeysym, XK_a, XK_z)) return static_cast<std::uint16_t>('A' + (baseKeysym - XK_a));
  if (InRange(baseKeysym, XK_A, XK_Z) || InRange(baseKeysym, XK_0, XK_9)) {
    return static_cast<std::uint16_t>(baseKeysym);
  }
  return 0;
}

std::string KeyText(unsigned long keysym, std::uint8_t modifiers) {
  if ((modifiers & (kCtrl | kAlt)) != 0) return {};
  const std::uint32_t code = KeysymCharacter(keysym);
  // Rejects control characters, including the 0 that stands for no character, then DEL with the C1
  // controls, surrogates, and values beyond Unicode's last code point.
  if (code < 0x20 || InRange(code, 0x7f, 0x9f) || InRange(code, 0xd800, 0xdfff) ||
      code > 0x10ffff) {
    return {};
  }
  return Utf8(code);
}

std::uint8_t Modifiers(unsigned int state) {
  std::uint8_t modifiers = 0;
  for (const ModifierBit& m : kModifierBits) {
    if ((state & m.mask) != 0) modifiers |= m.bit;
  }
  return modifiers;
}

}  // namespace platform::x11

#include "platform/x11/keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using platform::x11::KeyText;

struct KeyCase {
  unsigned long keysym;
  std::uint8_t modifiers;
  const char* text;
};

// Keysyms by number: X's headers stay inside platform/x11.
TEST(KeyText, IsTheCharacterTheKeysymTypes) {
  const KeyCase cases[] = {
      {0x61, 0, "a"},                      // a
      {0x41, platform::kShift, "A"},       // A
      {0xe9, 0, "\xc3\xa9"},               // eacute, Latin-1
      {0x100263a, 0, "\xe2\x98\xba"},      // U+263A, a Unicode keysym
      {0x101f600, 0, "\xf0\x9f\x98\x80"},  // U+1F600, beyond the first plane
      {0x7e1, 0, "\xce\xb1"},              // Greek_alpha, from the keysym table
      {0x6d6, 0, "\xd0\xb6"},              // Cyrillic_zhe
      {0xffb5, 0, "5"},                    // KP_5
      {0xffab, 0, "+"},                    // KP_Add
      {0xff80, 0, " "},                    // KP_Space
      {0xff0d, 0, ""},                     // Return
      {0xff08, 0, ""},                     // BackSpace
      {0xffff, 0, ""},                     // Delete
      {0xff51, 0, ""},                     // Left
      {0xffbe, 0, ""},                     // F1
      {0x100d800, 0, ""},                  // a surrogate is no character
      {0x61, platform::kCtrl, ""},         // Ctrl+A makes a command
      {0x61, platform::kAlt, ""},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyText(c.keysym, c.modifiers), c.text) << std::hex << "keysym 0x" << c.keysym;
  }
}

}  // namespace

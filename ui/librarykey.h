#pragma once
// Internal: the key to the library's own protocol members (declared in ui/types.h). Only the
// library's units, and tests that reach into the protocol, include this header; it is not
// installed, so a program cannot make a key.

namespace ui {

class LibraryKey {
 public:
  constexpr LibraryKey() = default;
};

}  // namespace ui

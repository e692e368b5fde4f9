#pragma once
// The atoms the X11 display uses, interned together in one request when it opens.

#include <array>
#include <cstddef>

namespace platform::x11 {

enum class AtomId : std::size_t {
  WmProtocols,
  WmDeleteWindow,
  Utf8String,
  NetWmName,
  NetWmIconName,
  NetWmPid,
  NetWmPing,
  NetWmWindowType,
  NetWmWindowTypeDialog,
  NetWmWindowTypeNormal,
  NetWmState,
  NetWmStateAbove,
  NetWmStateModal,
  MotifWmHints,
  NetFrameExtents,
  NetRequestFrameExtents,
  NetSupportingWmCheck,
  NetSupported,
  NetActiveWindow,
  NetWmUserTime,
  NetWorkarea,
  NetCurrentDesktop,
  WmState,
  TimedMsgTimestamp,
  AtSpiBus,
  Count,
};

inline constexpr std::size_t kAtomCount = static_cast<std::size_t>(AtomId::Count);

// The server's names, in the order of AtomId.
extern const std::array<const char*, kAtomCount> kAtomNames;

class Atoms {
 public:
  unsigned long operator[](AtomId id) const { return values_[static_cast<std::size_t>(id)]; }
  unsigned long* Data() { return values_.data(); }

 private:
  std::array<unsigned long, kAtomCount> values_{};
};

}  // namespace platform::x11

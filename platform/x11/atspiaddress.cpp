/*
 * Reads the address from a root window property, giving a string only when the reply is 8-bit data
 * of type STRING.
 */
#include "platform/x11/atspiaddress.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::x11 {

std::optional<std::string> AtSpiBusAddress(const Connection& connection) {
  connection.Check();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> address;
  // The length counts 32-bit units, so 1024 reads at most 4096 bytes; anything longer is cut
  // there.
  if (XGetWindowProperty(connection.Handle(), connection.Root(), connection.Atom(AtomId::AtSpiBus),
                         0, 1024, False, XA_STRING, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_STRING && format == 8 && data != nullptr) {
    address.emplace(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return address;
}

}  // namespace platform::x11

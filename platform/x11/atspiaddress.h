#pragma once
// The accessibility bus's address as at-spi-bus-launcher publishes it on an X session: the
// root window's AT_SPI_BUS, one round trip; nullopt when no launcher runs there.

#include <optional>
#include <string>

#include "platform/x11/connection.h"

namespace platform::x11 {

std::optional<std::string> AtSpiBusAddress(const Connection& connection);

}  // namespace platform::x11

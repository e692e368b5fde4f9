# The AT-SPI2 bridge: the order of its events, where it looks for the bus and text offsets on
# their own, then served on a private accessibility bus (dbus-daemon with at-spi2-core's
# configuration, the registry started as the bus activates it) to a client of the test's own.
pkg_check_modules(SDBUS REQUIRED IMPORTED_TARGET libsystemd)
timedmsg_test(platform_atspi_tests LABEL platform
  SOURCES atspi_logic_test.cpp atspi_bus_test.cpp atspi_session_test.cpp
  LIBS TimedMsg::platform_atspi PkgConfig::SDBUS)

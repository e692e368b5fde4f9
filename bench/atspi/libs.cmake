# The bridge's two costs: finding that no bus exists (on the X display the program opened),
# and answering calls about the demo's tree on a private accessibility bus.
pkg_check_modules(BENCH_SDBUS REQUIRED IMPORTED_TARGET libsystemd)
target_link_libraries(bench_atspi PRIVATE demo TimedMsg::platform_x11 TimedMsg::platform_atspi
  TimedMsg::platform_headless PkgConfig::BENCH_SDBUS)

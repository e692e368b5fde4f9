# The test reads saved PNGs back with cairo's own reader.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
timedmsg_test(platform_headless_tests LABEL platform
  SOURCES headlessdisplay_test.cpp
  LIBS TimedMsg::platform_headless PkgConfig::CAIRO)

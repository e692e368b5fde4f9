# The Debian package, built with `cpack --config build/<preset>/CPackConfig.cmake`: what
# `cmake --install` installs (the libraries, their public headers, the CMake and pkg-config
# files, the demo and its desktop entry, the timedmsg command and its manual page), under
# /usr. Depends lists the shared libraries the programs load (found by dpkg-shlibdeps) and
# the development files the headers and the package files need.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME timedmsg)
set(CPACK_PACKAGE_VENDOR "The TimedMsg developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "timed message dialog and effect labels for C++ desktop programs on X11")
set(CPACK_PACKAGE_DESCRIPTION
  "A modal, stay-on-top, screen-centred dialog that closes itself when its delay runs out, \
an effect label and a bordered label, with the small class library beneath them (forms \
read from text definitions, controls, timers, a canvas on cairo), as static C++20 libraries \
with their headers, CMake package and pkg-config files; the demo program timedmsg-demo.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The TimedMsg developers <timedmsg@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libxkbcommon0 by name: the programs load it only when a key needs it, which
# dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libxkbcommon0, libcairo2-dev, libfontconfig-dev, libfreetype-dev, libx11-dev, libxrandr-dev, \
libxkbcommon-dev")
# The faces the form definitions' fonts are drawn in (see graphics/text/fonts/timedmsg-fonts.conf).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-liberation")
include(CPack)

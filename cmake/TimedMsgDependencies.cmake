# The system libraries beneath TimedMsg, found through pkg-config. The build includes this
# file and so does the installed package, so that a program built on the package links
# exactly what the libraries were built with:
#   PkgConfig::TimedMsg_cairo   cairo with its FreeType fonts    ui, platform_headless
#   PkgConfig::TimedMsg_fonts   fontconfig, FreeType             ui
#   PkgConfig::TimedMsg_x11     Xlib, RandR                      platform_x11
#   PkgConfig::TimedMsg_keysyms xkbcommon's header alone        platform_x11 (which loads
#                               the library when a key first needs its keysym table)
# TIMEDMSG_PKGCONFIG_MODULES lists the modules (timedmsg.pc requires them; those in
# TIMEDMSG_PKGCONFIG_HEADER_ONLY, whose libraries are loaded at run time if at all, only
# privately); those not found are in TIMEDMSG_MISSING_MODULES.
find_package(PkgConfig QUIET)

set(TIMEDMSG_PKGCONFIG_MODULES "")
set(TIMEDMSG_MISSING_MODULES "")
set(TIMEDMSG_PKGCONFIG_HEADER_ONLY xkbcommon)

macro(_timedmsg_dependency name)
  list(APPEND TIMEDMSG_PKGCONFIG_MODULES ${ARGN})
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(TimedMsg_${name} QUIET IMPORTED_TARGET ${ARGN})
  endif()
  if(NOT TimedMsg_${name}_FOUND)
    list(APPEND TIMEDMSG_MISSING_MODULES ${ARGN})
  endif()
endmacro()

_timedmsg_dependency(cairo cairo cairo-ft)
_timedmsg_dependency(fonts fontconfig freetype2)
_timedmsg_dependency(x11 x11 xrandr)
_timedmsg_dependency(keysyms xkbcommon)

if(NOT PKG_CONFIG_FOUND)
  set(TIMEDMSG_MISSING_MODULES "pkg-config itself")
endif()

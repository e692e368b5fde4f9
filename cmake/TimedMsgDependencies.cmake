# The system libraries beneath TimedMsg, found through pkg-config. The build includes this
# file and so does the installed package, so that a program built on the package links
# exactly what the libraries were built with:
#   PkgConfig::TimedMsg_cairo   cairo with its FreeType fonts    ui, platform_headless
#   PkgConfig::TimedMsg_fonts   fontconfig, FreeType             graphics
#   PkgConfig::TimedMsg_text    FriBidi                          graphics (bidi order)
#   PkgConfig::TimedMsg_thai    libthai's headers alone          graphics (which loads the
#                               library when Thai is first broken into words)
#   PkgConfig::TimedMsg_shaping HarfBuzz's header alone          graphics (which loads the
#                               library when text first needs shaping)
#   TimedMsg_unistring          libunistring (no pkg-config      graphics (line and grapheme
#                               file: found by name)             breaks, character properties)
#   PkgConfig::TimedMsg_x11     Xlib, RandR                      platform_x11
#   PkgConfig::TimedMsg_keysyms xkbcommon's header alone        platform_x11 (which loads
#                               the library when a key first needs its keysym table)
# TIMEDMSG_PKGCONFIG_MODULES lists the modules (timedmsg.pc requires them; those in
# TIMEDMSG_PKGCONFIG_HEADER_ONLY, whose libraries are loaded at run time if at all, only
# privately); those not found are in TIMEDMSG_MISSING_MODULES.
find_package(PkgConfig QUIET)

set(TIMEDMSG_PKGCONFIG_MODULES "")
set(TIMEDMSG_MISSING_MODULES "")
set(TIMEDMSG_PKGCONFIG_HEADER_ONLY xkbcommon harfbuzz libthai)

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
_timedmsg_dependency(text fribidi)
_timedmsg_dependency(thai libthai)
_timedmsg_dependency(shaping harfbuzz)
_timedmsg_dependency(x11 x11 xrandr)
_timedmsg_dependency(keysyms xkbcommon)

# libunistring ships no pkg-config file; timedmsg.pc names it in Libs.private.
if(NOT TARGET TimedMsg_unistring)
  # The static library where there is one: a program takes only the tables it uses, and
  # pages in only those it reads (the shared one costs 340 KB resident at start).
  find_library(TIMEDMSG_UNISTRING_LIBRARY NAMES libunistring.a unistring)
  find_path(TIMEDMSG_UNISTRING_INCLUDE_DIR NAMES unilbrk.h)
  if(TIMEDMSG_UNISTRING_LIBRARY AND TIMEDMSG_UNISTRING_INCLUDE_DIR)
    add_library(TimedMsg_unistring INTERFACE IMPORTED)
    target_link_libraries(TimedMsg_unistring INTERFACE ${TIMEDMSG_UNISTRING_LIBRARY})
    target_include_directories(TimedMsg_unistring INTERFACE ${TIMEDMSG_UNISTRING_INCLUDE_DIR})
  else()
    list(APPEND TIMEDMSG_MISSING_MODULES libunistring)
  endif()
endif()

if(NOT PKG_CONFIG_FOUND)
  set(TIMEDMSG_MISSING_MODULES "pkg-config itself")
endif()

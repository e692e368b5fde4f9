# The Debian packages, built with `cpack --config build/<preset>/CPackConfig.cmake`, as Debian
# splits a library, from what `cmake --install` installs under /usr:
#   timedmsg         the timedmsg command and timedmsg-demo, their manual pages and menu
#                    entry; Depends only on the shared libraries they load (dpkg-shlibdeps),
#                    Recommends what they load at run time and the fonts they draw in.
#   libtimedmsg-dev  the headers, static libraries, CMake package, .pc files, the
#                    form-embedding step, the examples and docs/; Depends on the -dev
#                    packages its .pc files require.
# Both take over the files of the single timedmsg package of 0.1.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_PACKAGE_NAME timedmsg)
set(CPACK_PACKAGE_VENDOR "The TimedMsg developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The TimedMsg developers <timedmsg@example.org>")
set(CPACK_DEBIAN_PACKAGE_SOURCE timedmsg)

# The first line is the synopsis; the extended description's lines stay within 80 columns.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME timedmsg)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "message dialog that closes itself after a delay
For shell scripts, the timedmsg command shows a message in a dialog above other
windows, centred on the screen, that closes by itself when its delay runs out:
timedmsg --delay 3 --title Backup 'Your files are saved.'
.
The package also holds timedmsg-demo, which shows the TimedMsg components: a
timed message component, an effect label and a bordered label for C++ desktop
programs on X11 (their libraries are in libtimedmsg-dev).")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, which dpkg-shlibdeps cannot see: xkbcommon when a key first needs its
# keysym table, libsystemd (sd-bus) once an accessibility bus is found, HarfBuzz when text first
# needs shaping, libthai when Thai is first broken into words. The faces the form definitions'
# fonts are drawn in (graphics/text/fonts/timedmsg-fonts.conf), and the fallback faces for
# other scripts and colour emoji.
set(TIMEDMSG_DEBIAN_RECOMMENDS libxkbcommon0 libsystemd0 libharfbuzz0b libthai0 fonts-wine
  fonts-liberation fonts-noto-core fonts-wqy-microhei fonts-noto-color-emoji)
list(JOIN TIMEDMSG_DEBIAN_RECOMMENDS ", " CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtimedmsg-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "timed message dialog and effect labels for C++ desktop programs
A modal, stay-on-top, screen-centred dialog that closes itself when its delay
runs out, an effect label and a bordered label, with the small class library
beneath them: forms read from text definitions, controls, timers, a canvas on
cairo, on X11 or on an offscreen display for a program's own tests.
.
This package holds the static C++20 libraries with their headers, CMake package
and pkg-config files, the step that embeds form definitions into a program, the
examples and the documentation.")
# The -dev packages of the modules the .pc files require, as dpkg knows their owners.
set(TIMEDMSG_DEBIAN_DEV_DEPENDS "")
find_program(DPKG_QUERY dpkg-query)
foreach(module IN LISTS TIMEDMSG_PKGCONFIG_MODULES)
  pkg_get_variable(pc_dir ${module} pcfiledir)
  set(owner "")
  if(DPKG_QUERY AND pc_dir)
    execute_process(COMMAND ${DPKG_QUERY} -S ${pc_dir}/${module}.pc
      OUTPUT_VARIABLE owner ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "[:,].*" "" owner "${owner}")
  endif()
  if(owner)
    list(APPEND TIMEDMSG_DEBIAN_DEV_DEPENDS ${owner})
  else()
    message(WARNING "No Debian package owns ${module}.pc: libtimedmsg-dev does not depend on it")
  endif()
endforeach()
# libunistring has no .pc file: named here, as timedmsg.pc names its library.
list(APPEND TIMEDMSG_DEBIAN_DEV_DEPENDS libunistring-dev)
list(REMOVE_DUPLICATES TIMEDMSG_DEBIAN_DEV_DEPENDS)
list(JOIN TIMEDMSG_DEBIAN_DEV_DEPENDS ", " CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS)
list(JOIN TIMEDMSG_DEBIAN_RECOMMENDS ", " CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS)
# Its files were the single timedmsg package's until 0.2.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_REPLACES "timedmsg (<< 0.2.0~)")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_BREAKS "timedmsg (<< 0.2.0~)")
include(CPack)

# cmake -DOUT=<PackageDeb's dir> -DPREFIX=<a plain install> -DVERSION=<x.y.z>
#       -P CheckDeb.cmake
# The .deb holds exactly what `cmake --install` installs, the files a user of the package
# needs among them, depends on the libraries its programs load and on the development
# files its headers need, and its desktop entry passes desktop-file-validate.
cmake_minimum_required(VERSION 3.25)
file(GLOB deb "${OUT}/*.deb")
set(problems "")

execute_process(COMMAND dpkg-deb --fsys-tarfile ${deb} COMMAND tar -t
  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listing "${listing}")
set(packaged "")
foreach(entry IN LISTS listing)
  if(entry MATCHES "^\\./usr/(.*[^/])$")
    if(NOT IS_DIRECTORY "${OUT}/root/usr/${CMAKE_MATCH_1}")
      list(APPEND packaged "${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT packaged)
list(SORT installed)
if(NOT packaged STREQUAL installed)
  set(only_packaged ${packaged})
  list(REMOVE_ITEM only_packaged ${installed})
  set(only_installed ${installed})
  list(REMOVE_ITEM only_installed ${packaged})
  list(APPEND problems "the package holds [${only_packaged}] that an install does not, and "
    "lacks [${only_installed}]")
endif()

set(needed
  bin/timedmsg-demo
  bin/timedmsg
  share/man/man1/timedmsg.1
  share/applications/timedmsg-demo.desktop
  include/timedmsg/timedmsg/Timedmsg.h
  include/timedmsg/labels/LblEffct.h
  include/timedmsg/labels/Label3dB.h
  include/timedmsg/ui/forms.h
  include/timedmsg/graphics/graphics.h
  include/timedmsg/platform/x11/x11display.h
  lib/libtimedmsg_core.a
  lib/libtimedmsg_ui.a
  lib/libtimedmsg_graphics.a
  lib/libtimedmsg_labels.a
  lib/libtimedmsg_timedmsg.a
  lib/libtimedmsg_platform_x11.a
  lib/libtimedmsg_platform_headless.a
  lib/cmake/TimedMsg/TimedMsgConfig.cmake
  lib/cmake/TimedMsg/TimedMsgConfigVersion.cmake
  lib/cmake/TimedMsg/EmbedForms.cmake
  lib/pkgconfig/timedmsg.pc
  share/doc/timedmsg/README.md
  share/doc/timedmsg/docs/components.md
  share/doc/timedmsg/examples/hello-timedmsg/main.cpp
  share/doc/timedmsg/examples/own-form/MainForm.dfm)
foreach(file IN LISTS needed)
  if(NOT file IN_LIST packaged)
    list(APPEND problems "usr/${file} is missing")
  endif()
endforeach()
foreach(internal ui/forminput.h ui/paintcycle.h ui/modalloop.h ui/timerqueue.h
    graphics/devicecontext.h graphics/text/fontface.h)
  if("include/timedmsg/${internal}" IN_LIST packaged)
    list(APPEND problems "the internal header ${internal} is packaged")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -f ${deb} Version OUTPUT_VARIABLE version
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT version STREQUAL VERSION)
  list(APPEND problems "its version is '${version}', not ${VERSION}")
endif()
execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE ", " ";" depends_on "${depends}")
list(TRANSFORM depends_on REPLACE " .*" "")
# No libstdc++6: an optimised build's programs carry the C++ run-time inside them.
foreach(package libc6 libcairo2 libfontconfig1 libfreetype6 libx11-6 libxrandr2
                libxkbcommon0 libcairo2-dev libfontconfig-dev libfreetype-dev libx11-dev
                libxrandr-dev libxkbcommon-dev)
  if(NOT package IN_LIST depends_on)
    list(APPEND problems "it does not depend on ${package} (Depends: ${depends})")
  endif()
endforeach()

find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
  list(APPEND problems "desktop-file-validate is not installed (scripts/setup installs it)")
else()
  execute_process(COMMAND ${VALIDATE} "${OUT}/root/usr/share/applications/timedmsg-demo.desktop"
    RESULT_VARIABLE invalid OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(invalid OR NOT report STREQUAL "")
    list(APPEND problems "the desktop entry does not validate: ${report}")
  endif()
endif()

if(problems)
  list(JOIN problems "\n  " problems)
  message(FATAL_ERROR "${deb}:\n  ${problems}")
endif()
message(STATUS "${deb}: ${version}, Depends: ${depends}")

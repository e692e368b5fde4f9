# cmake -DOUT=<PackageDeb's dir> -DPREFIX=<a plain install> -DVERSION=<x.y.z>
#       -DLIBDIR=<lib/...> -DMODULES=<pkg-config modules> -P CheckDeb.cmake
# The two .debs hold between them exactly what `cmake --install` installs, the run-time one
# the programs and what they need, the development one the rest; the run-time package
# depends on no -dev package, the development one on the -dev package of every module its
# .pc files require; both take over the 0.1 package's files; the desktop entry passes
# desktop-file-validate.
cmake_minimum_required(VERSION 3.25)
set(problems "")

# The files of the package unpacked into dir, relative to its usr/.
function(packaged_files deb dir result)
  execute_process(COMMAND dpkg-deb --fsys-tarfile ${deb} COMMAND tar -t
    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" listing "${listing}")
  set(files "")
  foreach(entry IN LISTS listing)
    if(entry MATCHES "^\\./usr/(.*[^/])$")
      if(NOT IS_DIRECTORY "${dir}/usr/${CMAKE_MATCH_1}")
        list(APPEND files "${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
  set(${result} ${files} PARENT_SCOPE)
endfunction()

function(field deb name result)
  execute_process(COMMAND dpkg-deb -f ${deb} ${name} OUTPUT_VARIABLE value
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

# Package names of a relation field, without versions or alternatives.
function(names_of value result)
  string(REGEX REPLACE " *\\([^)]*\\)" "" value "${value}")
  string(REGEX REPLACE " *[|,] *" ";" value "${value}")
  set(${result} ${value} PARENT_SCOPE)
endfunction()

file(GLOB runtime "${OUT}/timedmsg_*.deb")
file(GLOB development "${OUT}/libtimedmsg-dev_*.deb")
packaged_files(${runtime} "${OUT}/root" runtime_files)
packaged_files(${development} "${OUT}/dev" development_files)

set(packaged ${runtime_files} ${development_files})
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT packaged)
list(SORT installed)
if(NOT packaged STREQUAL installed)
  set(only_packaged ${packaged})
  list(REMOVE_ITEM only_packaged ${installed})
  set(only_installed ${installed})
  list(REMOVE_ITEM only_installed ${packaged})
  list(APPEND problems "the packages hold [${only_packaged}] that an install does not, and "
    "lack [${only_installed}]")
endif()

set(in_runtime
  bin/timedmsg-demo
  bin/timedmsg
  share/man/man1/timedmsg.1.gz
  share/man/man1/timedmsg-demo.1.gz
  share/applications/timedmsg-demo.desktop
  share/doc/timedmsg/copyright
  share/doc/timedmsg/changelog.gz)
set(in_development
  include/timedmsg/timedmsg/Timedmsg.h
  include/timedmsg/labels/LblEffct.h
  include/timedmsg/labels/Label3dB.h
  include/timedmsg/ui/forms.h
  include/timedmsg/graphics/graphics.h
  include/timedmsg/platform/x11/x11display.h
  ${LIBDIR}/libtimedmsg_core.a
  ${LIBDIR}/libtimedmsg_ui.a
  ${LIBDIR}/libtimedmsg_graphics.a
  ${LIBDIR}/libtimedmsg_labels.a
  ${LIBDIR}/libtimedmsg_timedmsg.a
  ${LIBDIR}/libtimedmsg_platform_x11.a
  ${LIBDIR}/libtimedmsg_platform_headless.a
  ${LIBDIR}/cmake/TimedMsg/TimedMsgConfig.cmake
  ${LIBDIR}/cmake/TimedMsg/TimedMsgConfigVersion.cmake
  ${LIBDIR}/cmake/TimedMsg/EmbedForms.cmake
  ${LIBDIR}/pkgconfig/timedmsg.pc
  share/doc/libtimedmsg-dev/copyright
  share/doc/libtimedmsg-dev/changelog.gz
  share/doc/libtimedmsg-dev/README.md
  share/doc/libtimedmsg-dev/docs/components.md
  share/doc/libtimedmsg-dev/examples/hello-timedmsg/main.cpp
  share/doc/libtimedmsg-dev/examples/own-form/MainForm.dfm)
foreach(file IN LISTS in_runtime)
  if(NOT file IN_LIST runtime_files)
    list(APPEND problems "usr/${file} is not in timedmsg")
  endif()
endforeach()
foreach(file IN LISTS in_development)
  if(NOT file IN_LIST development_files)
    list(APPEND problems "usr/${file} is not in libtimedmsg-dev")
  endif()
endforeach()
foreach(file IN LISTS runtime_files)
  if(NOT file MATCHES "^(bin/|share/man/|share/applications/|share/doc/timedmsg/)")
    list(APPEND problems "timedmsg holds usr/${file}, which is for developers")
  endif()
endforeach()
foreach(internal ui/forminput.h ui/paintcycle.h ui/modalloop.h ui/timerqueue.h
    ui/librarykey.h ui/formhost.h ui/formsite.h ui/idlequeue.h ui/accessibletree.h
    graphics/devicecontext.h graphics/text/fontface.h)
  if("include/timedmsg/${internal}" IN_LIST development_files)
    list(APPEND problems "the internal header ${internal} is packaged")
  endif()
endforeach()

foreach(deb IN ITEMS ${runtime} ${development})
  field(${deb} Version version)
  if(NOT version STREQUAL VERSION)
    list(APPEND problems "${deb}'s version is '${version}', not ${VERSION}")
  endif()
endforeach()

# The run-time package: shared libraries only, and no C++ run-time (the programs carry theirs).
field(${runtime} Depends runtime_depends)
names_of("${runtime_depends}" runtime_names)
# libunistring is linked statically; HarfBuzz and libthai are loaded when text needs them
# (recommended).
foreach(package libc6 libcairo2 libfontconfig1 libfreetype6 libx11-6 libxrandr2 libfribidi0)
  if(NOT package IN_LIST runtime_names)
    list(APPEND problems "timedmsg does not depend on ${package} (Depends: ${runtime_depends})")
  endif()
endforeach()
foreach(package IN LISTS runtime_names)
  if(package MATCHES "-dev$|^libstdc\\+\\+")
    list(APPEND problems "timedmsg depends on ${package} (Depends: ${runtime_depends})")
  endif()
endforeach()
field(${runtime} Recommends runtime_recommends)
names_of("${runtime_recommends}" recommended)
foreach(package libxkbcommon0 libsystemd0 libharfbuzz0b libthai0 fonts-wine fonts-liberation
                fonts-noto-core fonts-wqy-microhei fonts-noto-color-emoji)
  if(NOT package IN_LIST recommended)
    list(APPEND problems "timedmsg does not recommend ${package} (${runtime_recommends})")
  endif()
endforeach()

# The development package: the -dev package owning each module its .pc files require.
field(${development} Depends development_depends)
names_of("${development_depends}" development_names)
if(NOT "libunistring-dev" IN_LIST development_names)
  list(APPEND problems "libtimedmsg-dev does not depend on libunistring-dev")
endif()
foreach(module IN LISTS MODULES)
  execute_process(COMMAND pkg-config --variable=pcfiledir ${module} OUTPUT_VARIABLE dir
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND dpkg-query -S "${dir}/${module}.pc" OUTPUT_VARIABLE owner
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "[:,].*" "" owner "${owner}")
  if(NOT owner OR NOT owner IN_LIST development_names)
    list(APPEND problems "libtimedmsg-dev does not depend on '${owner}', which has ${module}.pc "
      "(Depends: ${development_depends})")
  endif()
endforeach()
foreach(relation Replaces Breaks)
  field(${development} ${relation} value)
  if(NOT value MATCHES "^timedmsg \\(<< 0\\.2")
    list(APPEND problems "libtimedmsg-dev's ${relation} is '${value}', not the 0.1 timedmsg")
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
  message(FATAL_ERROR "${runtime}, ${development}:\n  ${problems}")
endif()
message(STATUS "timedmsg ${VERSION}: Depends: ${runtime_depends}; Recommends: ${runtime_recommends}")
message(STATUS "libtimedmsg-dev ${VERSION}: Depends: ${development_depends}")

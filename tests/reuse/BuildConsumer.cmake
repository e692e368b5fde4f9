# Builds a program of its own against the installed package alone, as an outside
# programmer would:
#   cmake -DSOURCE=<project> -DBINARY=<dir> -DPREFIX=<install prefix> -DMODE=cmake
#         -DCXX=... -DFLAGS=... -DLINK_FLAGS=... -DGENERATOR=... -DBUILD_TYPE=...
#         -DBUILD_TYPE_FLAGS=... -DPC_DIR=<prefix's pkgconfig dir> -P BuildConsumer.cmake
# MODE=cmake configures and builds the project's CMakeLists.txt with find_package(TimedMsg).
# MODE=pkgconfig compiles SOURCE/<each of SOURCES, main.cpp by default> into BINARY/PROGRAM
#   with the flags that a plain pkg-config --cflags --libs MODULES gives, after embedding each
#   of FORMS with the step that pkg-config's embed_forms variable names.
# FLAGS are the compiler's, LINK_FLAGS the linker's (the sanitizers of the build, say);
# BUILD_TYPE_FLAGS those CMake adds for BUILD_TYPE, for the pkg-config build.
file(REMOVE_RECURSE "${BINARY}")
file(MAKE_DIRECTORY "${BINARY}")
set(warnings -Wall -Wextra -Wpedantic -Werror)

if(MODE STREQUAL "cmake")
  list(JOIN warnings " " warning_flags)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}"
            "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
            "-DCMAKE_CXX_FLAGS=${FLAGS} ${warning_flags}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
            "-DCMAKE_PREFIX_PATH=${PREFIX}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" COMMAND_ERROR_IS_FATAL ANY)
elseif(MODE STREQUAL "pkgconfig")
  find_program(PKG_CONFIG NAMES pkg-config pkgconf REQUIRED)
  # Only the package's own .pc files, and the system's for its dependencies.
  set(ENV{PKG_CONFIG_PATH} "${PC_DIR}")
  separate_arguments(modules UNIX_COMMAND "${MODULES}")
  execute_process(COMMAND "${PKG_CONFIG}" --cflags --libs ${modules}
    OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  message(STATUS "pkg-config --cflags --libs ${MODULES}: ${pc_flags}")
  separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
  separate_arguments(flags UNIX_COMMAND "${FLAGS} ${BUILD_TYPE_FLAGS} ${LINK_FLAGS}")
  separate_arguments(forms UNIX_COMMAND "${FORMS}")
  if(forms)
    execute_process(COMMAND "${PKG_CONFIG}" --variable=embed_forms timedmsg
      OUTPUT_VARIABLE embed OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    foreach(form IN LISTS forms)
      execute_process(COMMAND "${CMAKE_COMMAND}" "-DINPUT=${SOURCE}/${form}"
        "-DOUTPUT=${BINARY}/${form}.inc" -P "${embed}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
  if(NOT SOURCES)
    set(SOURCES main.cpp)
  endif()
  separate_arguments(sources UNIX_COMMAND "${SOURCES}")
  list(TRANSFORM sources PREPEND "${SOURCE}/")
  execute_process(
    COMMAND "${CXX}" -std=c++20 ${warnings} ${flags} -I "${BINARY}" ${sources}
            -o "${BINARY}/${PROGRAM}" ${pc_flags}
    COMMAND_ERROR_IS_FATAL ANY)
else()
  message(FATAL_ERROR "MODE is cmake or pkgconfig, not '${MODE}'")
endif()

# timedmsg_library(name [LINKED_WHOLE] SOURCES ... HEADERS ... PUBLIC_DEPS ... PRIVATE_DEPS ...):
# a static library of the project, built with its warnings, installed and exported as
# TimedMsg::name (libtimedmsg_<name>.a).
#
# HEADERS are the library's public headers, installed under include/timedmsg/<folder>. A
# header that is not listed is internal: it stays in the build, and an installed header
# must not include it (tests/reuse compiles the installed headers against the prefix alone).
#
# LINKED_WHOLE: the library's classes register themselves from static initialisers, which
# a linker drops from an archive when the program names none of the class in code (a form
# definition may still name it). TimedMsg::name then links the whole archive into every
# program, in the build and through the installed package alike; the archive itself is
# the target `name`, so that the library's own CMake file still adds to it.
function(timedmsg_library name)
  cmake_parse_arguments(ARG "LINKED_WHOLE" "" "SOURCES;HEADERS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/timedmsg>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS}
    $<BUILD_INTERFACE:timedmsg_warnings>)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME timedmsg_${name}
    POSITION_INDEPENDENT_CODE ON)
  foreach(h IN LISTS ARG_HEADERS)
    get_filename_component(sub ${h} DIRECTORY)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
    install(FILES ${h} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/timedmsg/${rel})
  endforeach()
  install(TARGETS ${name} EXPORT TimedMsgTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  # An install with --strip (the .deb's) drops the archive's debug information, most of its
  # size, and keeps its symbols; CMake itself strips only programs and shared libraries.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${name}>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

  if(ARG_LINKED_WHOLE)
    set_target_properties(${name} PROPERTIES EXPORT_NAME ${name}_archive)
    # Named by its alias, the one name that holds in the build and in the exported file.
    add_library(TimedMsg::${name}_archive ALIAS ${name})
    add_library(${name}_whole INTERFACE)
    target_link_libraries(${name}_whole INTERFACE
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,TimedMsg::${name}_archive>")
    set_target_properties(${name}_whole PROPERTIES EXPORT_NAME ${name})
    install(TARGETS ${name}_whole EXPORT TimedMsgTargets)
    add_library(TimedMsg::${name} ALIAS ${name}_whole)
  else()
    set_target_properties(${name} PROPERTIES EXPORT_NAME ${name})
    add_library(TimedMsg::${name} ALIAS ${name})
  endif()
endfunction()

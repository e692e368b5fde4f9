# The installed package: the CMake package (find_package(TimedMsg) gives TimedMsg::core,
# ::ui, ..., TimedMsg::TimedMsg and timedmsg_embed_forms()), and timedmsg.pc for pkg-config.
include(CMakePackageConfigHelpers)

# Everything a program that shows forms on X11 needs, in one name.
add_library(timedmsg_everything INTERFACE)
target_link_libraries(timedmsg_everything INTERFACE
  TimedMsg::timedmsg TimedMsg::labels TimedMsg::ui TimedMsg::graphics TimedMsg::core
  TimedMsg::platform_x11)
set_target_properties(timedmsg_everything PROPERTIES EXPORT_NAME TimedMsg)
add_library(TimedMsg::TimedMsg ALIAS timedmsg_everything)
install(TARGETS timedmsg_everything EXPORT TimedMsgTargets)

set(TIMEDMSG_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TimedMsg)
install(EXPORT TimedMsgTargets NAMESPACE TimedMsg:: DESTINATION ${TIMEDMSG_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TimedMsgConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TimedMsgConfig.cmake
  INSTALL_DESTINATION ${TIMEDMSG_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TimedMsgConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/TimedMsgConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/TimedMsgConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/TimedMsgDependencies.cmake
  ${CMAKE_CURRENT_LIST_DIR}/EmbedForms.cmake
  DESTINATION ${TIMEDMSG_CMAKE_DIR})

# timedmsg.pc finds its prefix from where it lies, so the package may be installed anywhere.
# The component libraries are linked whole for the same reason as TimedMsg::timedmsg.
set(TIMEDMSG_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH TIMEDMSG_PC_TO_PREFIX /${TIMEDMSG_PC_DIR} /)
string(REGEX REPLACE "/$" "" TIMEDMSG_PC_TO_PREFIX "${TIMEDMSG_PC_TO_PREFIX}")
# Only static libraries ship, so what they link goes in Requires: a plain pkg-config --libs
# links. A module whose header alone the libraries use stays private.
set(TIMEDMSG_PC_LINKED ${TIMEDMSG_PKGCONFIG_MODULES})
list(REMOVE_ITEM TIMEDMSG_PC_LINKED ${TIMEDMSG_PKGCONFIG_HEADER_ONLY})
list(JOIN TIMEDMSG_PC_LINKED " " TIMEDMSG_PC_REQUIRES)
list(JOIN TIMEDMSG_PKGCONFIG_HEADER_ONLY " " TIMEDMSG_PC_REQUIRES_PRIVATE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/timedmsg.pc.in ${CMAKE_CURRENT_BINARY_DIR}/timedmsg.pc
  @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/timedmsg.pc DESTINATION ${TIMEDMSG_PC_DIR})

# timedmsg-headless.pc: the offscreen display, for a program's own tests.
configure_file(${CMAKE_CURRENT_LIST_DIR}/timedmsg-headless.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/timedmsg-headless.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/timedmsg-headless.pc DESTINATION ${TIMEDMSG_PC_DIR})

# What a programmer starts from, beside the package: the README, the components' reference and
# the examples' sources, to copy out and build against the installed package. They belong to
# the development package and lie in its folder, as Debian has it.
set(TIMEDMSG_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/libtimedmsg-dev)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${TIMEDMSG_DOC_DIR})
file(GLOB TIMEDMSG_DOCS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md
  ${PROJECT_SOURCE_DIR}/docs/*.png)
install(FILES ${TIMEDMSG_DOCS} DESTINATION ${TIMEDMSG_DOC_DIR}/docs)
foreach(example hello-timedmsg own-form)
  # Only the sources: not a build tree someone made inside the example.
  set(dir ${PROJECT_SOURCE_DIR}/examples/${example})
  file(GLOB files CONFIGURE_DEPENDS ${dir}/CMakeLists.txt ${dir}/*.cpp ${dir}/*.h ${dir}/*.dfm)
  install(FILES ${files} DESTINATION ${TIMEDMSG_DOC_DIR}/examples/${example})
endforeach()

# Each package's copyright and changelog, in its own folder of share/doc.
foreach(package timedmsg libtimedmsg-dev)
  set(component development)
  if(package STREQUAL "timedmsg")
    set(component runtime)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  timedmsg_install_gzipped(${PROJECT_SOURCE_DIR}/cmake/debian/changelog
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# The installed CMake package: find_package(TimedMsg) gives TimedMsg::core, ::ui, ...
include(CMakePackageConfigHelpers)
install(EXPORT TimedMsgTargets NAMESPACE TimedMsg:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TimedMsg)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/TimedMsgConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/TimedMsgConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TimedMsg)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/TimedMsgConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/TimedMsgConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/TimedMsgConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/TimedMsg)

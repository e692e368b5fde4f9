# timedmsg_library(name SOURCES ... HEADERS ... PUBLIC_DEPS ... PRIVATE_DEPS ...): a static
# library of the project, built with its warnings, installed and exported as TimedMsg::name,
# with its headers installed under include/timedmsg/<folder>.
function(timedmsg_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(TimedMsg::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/timedmsg>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS}
    $<BUILD_INTERFACE:timedmsg_warnings>)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME timedmsg_${name} EXPORT_NAME ${name}
    POSITION_INDEPENDENT_CODE ON)
  foreach(h IN LISTS ARG_HEADERS)
    get_filename_component(sub ${h} DIRECTORY)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
    install(FILES ${h} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/timedmsg/${rel})
  endforeach()
  install(TARGETS ${name} EXPORT TimedMsgTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

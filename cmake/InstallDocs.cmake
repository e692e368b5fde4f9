# timedmsg_install_gzipped(FILE DESTINATION COMPONENT [RENAME name]): installs FILE
# compressed as Debian wants manual pages and changelogs, gzip -9n (no name, no time
# stamp, so the same file gives the same bytes), as <name or FILE's name>.gz.
function(timedmsg_install_gzipped file)
  cmake_parse_arguments(ARG "" "DESTINATION;COMPONENT;RENAME" "" ${ARGN})
  get_filename_component(name ${file} NAME)
  if(ARG_RENAME)
    set(name ${ARG_RENAME})
  endif()
  string(MAKE_C_IDENTIFIER "${ARG_DESTINATION}/${name}" key)
  set(out ${PROJECT_BINARY_DIR}/gzipped/${key}/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gzipped/${key}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/Gzip.cmake VERBATIM)
  add_custom_target(gzip_${key} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${ARG_DESTINATION} COMPONENT ${ARG_COMPONENT})
endfunction()

# The README's pictures, docs/{mainform,dialog1,dialog2}.png, drawn by formview:
#   cmake -DFORMVIEW=<formview> -DDOCS=<docs dir> -DGOLDEN=<golden dir> -P DocsPictures.cmake
# With TIMEDMSG_UPDATE_GOLDEN set (the same switch that rewrites the golden images) it
# writes them; otherwise each must be its golden image, byte for byte, so that the README
# never shows an old look.
set(pictures mainform dialog1 dialog2)
set(mainform_args --class TForm1)
set(dialog1_args --class TForm1 --dialog Timedmsg1)
set(dialog2_args --class TForm1 --dialog Timedmsg2)

set(update "$ENV{TIMEDMSG_UPDATE_GOLDEN}")
if(NOT update STREQUAL "" AND NOT update STREQUAL "0")
  foreach(name IN LISTS pictures)
    execute_process(COMMAND "${FORMVIEW}" ${${name}_args} -o "${DOCS}/${name}.png"
      COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "wrote ${DOCS}/${name}.png")
  endforeach()
  return()
endif()

set(stale "")
foreach(name IN LISTS pictures)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DOCS}/${name}.png"
    "${GOLDEN}/${name}.png" RESULT_VARIABLE different)
  if(different)
    list(APPEND stale "docs/${name}.png")
  endif()
endforeach()
if(stale)
  list(JOIN stale ", " stale)
  message(FATAL_ERROR "${stale}: not the golden images; rewrite both with "
    "TIMEDMSG_UPDATE_GOLDEN=1 ctest --preset default -R '^Golden\\.'")
endif()

# cmake -DPREFIX=<install prefix> -DCXX=<compiler> -DOUT=<dir> -P InstalledHeaders.cmake:
# compiles every installed header in one unit against the prefix alone, with the warnings
# a careful program builds with. Fails when a public header includes an internal one (it
# is not installed) or warns.
file(GLOB_RECURSE headers RELATIVE "${PREFIX}/include/timedmsg" "${PREFIX}/include/timedmsg/*.h")
if(NOT headers)
  message(FATAL_ERROR "no headers installed under ${PREFIX}/include/timedmsg")
endif()
set(unit "")
foreach(header IN LISTS headers)
  string(APPEND unit "#include \"${header}\"\n")
endforeach()
file(MAKE_DIRECTORY "${OUT}")
file(WRITE "${OUT}/all_headers.cpp" "${unit}")
execute_process(
  COMMAND "${CXX}" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
          -I "${PREFIX}/include/timedmsg" "${OUT}/all_headers.cpp"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed headers do not compile on their own")
endif()
list(LENGTH headers count)
message(STATUS "${count} installed headers compile against the prefix alone")

# cmake -DPREFIX=<install prefix> -DCXX=<compiler> -DOUT=<dir> -P InstalledHeaders.cmake:
# compiles every installed header in one unit against the prefix alone, with the warnings
# a careful program builds with. Fails when a public header includes an internal one (it
# is not installed) or warns, and when a program could make the key to the library's own
# protocol (a member taking a ui::LibraryKey would then be callable from outside).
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

# The same headers with a key made as a program would make one: this must not compile.
file(WRITE "${OUT}/library_key.cpp" "${unit}ui::LibraryKey key{};\n")
execute_process(
  COMMAND "${CXX}" -std=c++20 -fsyntax-only -I "${PREFIX}/include/timedmsg"
          "${OUT}/library_key.cpp"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(status EQUAL 0)
  message(FATAL_ERROR "a program can make a ui::LibraryKey from the installed headers")
endif()
if(NOT errors MATCHES "LibraryKey")
  message(FATAL_ERROR "the unit making a ui::LibraryKey failed for another reason:\n${errors}")
endif()
message(STATUS "the installed headers give a program no ui::LibraryKey")

# cmake -DNM=nm -DPROGRAMS="a;b" -P NoStreamsOrLocales.cmake: fails naming each program
# that defines or calls the start-up of the standard streams or a locale's constructor.
cmake_minimum_required(VERSION 3.25)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${NM} -C ${program} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} cannot read ${program}")
  endif()
  string(REPLACE ";" "," symbols "${symbols}")
  string(REPLACE "\n" ";" symbols "${symbols}")
  list(FILTER symbols INCLUDE REGEX
    "std::ios_base::Init|std::ios_base_library_init|std::locale::locale")
  if(symbols)
    list(JOIN symbols "\n  " lines)
    message(SEND_ERROR "${program} builds streams or a locale at start-up:\n  ${lines}")
  endif()
endforeach()

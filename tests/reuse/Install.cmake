# cmake -DBUILD=<build tree> -DPREFIX=<dir> -P Install.cmake: a fresh install into PREFIX,
# as a user without root installs.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

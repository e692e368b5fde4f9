# Warnings for the project's own targets; errors when CI is set.
add_library(timedmsg_warnings INTERFACE)
target_compile_options(timedmsg_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  target_compile_options(timedmsg_warnings INTERFACE -Werror)
endif()

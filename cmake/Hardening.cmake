# Optimised builds are hardened as Debian builds its packages (dpkg-buildflags): fortified
# string and memory calls, the stack protector, and read-only relocations bound at start-up
# (relro, bind-now); programs are position independent, as the compiler makes them here.
# Debug and sanitizer builds are left alone: fortify needs the optimiser, and the
# sanitizers check more than it does.
option(TIMEDMSG_HARDEN "Harden optimised builds" ON)
if(TIMEDMSG_HARDEN AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(optimised "$<NOT:$<CONFIG:Debug>>")
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
    "$<${optimised}:-fstack-protector-strong>")
  add_link_options("$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
  unset(optimised)
endif()

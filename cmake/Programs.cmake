# timedmsg_program(target): an installed program of the project carries the C++ run-time
# inside it (libstdc++ and libgcc linked statically, the run-time's unused sections
# dropped) in an optimised build. Every library it loads besides is C; the shared
# libstdc++ cost each start-up its relocations and the whole run 1.6 MB of resident pages,
# of which a program uses a small part. Debug and sanitizer builds keep the shared one,
# whose allocator the sanitizers replace.
option(TIMEDMSG_STATIC_CXX_RUNTIME
  "Link the C++ run-time into the programs in optimised builds" ON)
function(timedmsg_program target)
  if(TIMEDMSG_STATIC_CXX_RUNTIME AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
     AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-static-libstdc++;-static-libgcc;LINKER:--gc-sections>)
  endif()
endfunction()

# Optimised builds are optimised for size: a start-up touches most of a program's code once
# and little of it often, so its resident pages count for more than its speed (-Os: peak RSS
# 0.45 MB less for the command and the demo, start-up and CPU alike within the noise). Each
# function and object in a section of its own lets --gc-sections drop the unused ones.
option(TIMEDMSG_OPTIMIZE_SIZE "Optimise for size in optimised builds" ON)
if(TIMEDMSG_OPTIMIZE_SIZE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-Os;-ffunction-sections;-fdata-sections>")
endif()

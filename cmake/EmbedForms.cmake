# Embeds form definitions into the program at build time.
#
#   include(EmbedForms)
#   timedmsg_embed_forms(<target> Themsg.dfm ...)
#
# Each definition becomes <binary dir>/forms/<file>.inc, a C++ fragment that registers
# the definition's text under the class name of its root object (the first
# "object Name: TClass" line). The form's unit includes it once, beside its code:
#
#   #include "Themsg.dfm.inc"
#
# so that a form class and its definition are always linked into a program together.
# The fragment is regenerated whenever the definition changes.

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: cmake -DINPUT=<file.dfm> -DOUTPUT=<file.inc> -P EmbedForms.cmake
  file(READ "${INPUT}" text)
  if(text STREQUAL "")
    message(FATAL_ERROR "${INPUT}: the form definition is empty")
  endif()
  if(NOT text MATCHES "^[ \t\r\n]*(object|inherited|inline)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*:[ \t]*([A-Za-z_][A-Za-z0-9_]*)")
    message(FATAL_ERROR
      "${INPUT}: a form definition starts with 'object Name: TClass'; the class name is missing")
  endif()
  set(class "${CMAKE_MATCH_2}")
  get_filename_component(source "${INPUT}" NAME)

  file(READ "${INPUT}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")

  file(WRITE "${OUTPUT}.tmp"
"// Generated from ${source} by cmake/EmbedForms.cmake; edit the definition, not this file.
#include <string_view>

#include \"core/streaming.h\"

namespace {

constexpr unsigned char kFormDefinitionOf${class}[] = {
    ${bytes}
};

[[maybe_unused]] const bool kFormDefinitionOf${class}Registered = [] {
  core::RegisterFormDefinition(
      \"${class}\",
      std::string_view(reinterpret_cast<const char*>(kFormDefinitionOf${class}),
                       sizeof(kFormDefinitionOf${class})),
      \"${source}\");
  return true;
}();

}  // namespace
")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
  return()
endif()

set(_TIMEDMSG_EMBED_FORMS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}" CACHE INTERNAL "")

function(timedmsg_embed_forms target)
  set(outdir "${CMAKE_CURRENT_BINARY_DIR}/forms")
  set(outputs "")
  foreach(definition IN LISTS ARGN)
    get_filename_component(input "${definition}" ABSOLUTE)
    get_filename_component(name "${definition}" NAME)
    set(output "${outdir}/${name}.inc")
    add_custom_command(OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" "-DINPUT=${input}" "-DOUTPUT=${output}"
              -P "${_TIMEDMSG_EMBED_FORMS_SCRIPT}"
      DEPENDS "${input}" "${_TIMEDMSG_EMBED_FORMS_SCRIPT}"
      COMMENT "Embedding the form definition ${name}"
      VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  # Listed as sources so that they are made before the target's units compile.
  target_sources(${target} PRIVATE ${outputs})
  target_include_directories(${target} PRIVATE "${outdir}")
endfunction()

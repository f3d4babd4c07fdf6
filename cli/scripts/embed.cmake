# Turns the completion script templates into one C++ header of constant data,
# so the program prints them without reading any file at run time.
# Usage: cmake -DOUTPUT=header -DSCRIPTS="name=path;..." -P embed.cmake
# Each name becomes `inline constexpr std::string_view name`, holding the
# file's bytes exactly.

set(delimiter "bexil_script")
set(text "// Generated at build time from cli/scripts/ by embed.cmake: edit the\n")
string(APPEND text "// scripts there, not this file.\n")
string(APPEND text "#ifndef BEXIL_CLI_COMPLETION_TEMPLATES_H_\n#define BEXIL_CLI_COMPLETION_TEMPLATES_H_\n\n")
string(APPEND text "#include <string_view>\n\nnamespace cli {\n")
foreach(entry IN LISTS SCRIPTS)
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} name)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${entry}" ${at} -1 path)
  file(READ "${path}" content)
  # A raw string literal ends at the first ")delimiter\"": the text must not
  # hold one.
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} contains \")${delimiter}\"\", which would end its C++ literal")
  endif()
  string(APPEND text "\ninline constexpr std::string_view ${name} = R\"${delimiter}(${content})${delimiter}\";\n")
endforeach()
string(APPEND text "\n}  // namespace cli\n\n#endif  // BEXIL_CLI_COMPLETION_TEMPLATES_H_\n")

file(WRITE "${OUTPUT}" "${text}")

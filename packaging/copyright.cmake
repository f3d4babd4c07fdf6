# bexil_write_copyright(LICENSE OUTPUT): writes the licence file LICENSE as
# the machine-readable copyright file that Debian puts in
# /usr/share/doc/PACKAGE/copyright. One paragraph covers every file: LICENSE
# holds the MIT licence under its copyright line, which Debian calls Expat.
function(bexil_write_copyright license output)
  file(STRINGS ${license} lines)
  set(holder)
  set(body)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
      set(holder "${CMAKE_MATCH_1}")
    elseif(holder AND (body OR NOT line STREQUAL ""))
      if(line STREQUAL "")
        string(APPEND body " .\n")
      else()
        string(APPEND body " ${line}\n")
      endif()
    endif()
  endforeach()
  if(NOT holder OR NOT body)
    message(FATAL_ERROR "${license} has no \"Copyright (c) ...\" line followed by the licence")
  endif()
  file(WRITE ${output}.part
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: bexil\n"
       "\n"
       "Files: *\n"
       "Copyright: ${holder}\n"
       "License: Expat\n"
       "${body}")
  file(COPY_FILE ${output}.part ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.part)
endfunction()

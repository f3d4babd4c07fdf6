# Run by CPack on the staged package tree before it builds the .deb:
# - Debian's zsh reads packaged completion functions from
#   /usr/share/zsh/vendor-completions, not from the site-functions directory
#   that installs from source use, so the package carries _bexil there;
# - the binary, already stripped, also loses the compiler's version notes
#   (.comment, .note), as Debian strips its own.
# CPack itself stamps every file and archive member with SOURCE_DATE_EPOCH
# when that is set, as build-deb does.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(from "${usr}/${CPACK_BEXIL_ZSH_COMPLETION_DIR}")
set(to "${usr}/share/zsh/vendor-completions")
if(EXISTS "${from}/_bexil" AND NOT from STREQUAL to)
  file(MAKE_DIRECTORY "${to}")
  file(RENAME "${from}/_bexil" "${to}/_bexil")
  # Leave no empty directories behind in the package.
  while(NOT from STREQUAL usr)
    file(GLOB left "${from}/*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${from}")
    get_filename_component(from "${from}" DIRECTORY)
  endwhile()
endif()

execute_process(COMMAND "${CPACK_BEXIL_STRIP}" --remove-section=.comment --remove-section=.note
                        "${usr}/bin/bexil"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CPACK_BEXIL_STRIP} failed on ${usr}/bin/bexil (${status})")
endif()

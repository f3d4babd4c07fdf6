# Runs at install time, before any file is copied: adds to RECORD each
# directory that the install is about to create (every missing directory on
# the way to each destination in DESTINATIONS, relative to the prefix or
# absolute, below DESTDIR when that is set). Earlier installs' entries stay,
# so that an install over an earlier one keeps what that one made. The
# uninstall removes exactly these when they are empty, and no directory that
# was there before.
set(made)
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" made)
endif()
foreach(destination IN LISTS DESTINATIONS)
  if(IS_ABSOLUTE "${destination}")
    set(path "${destination}")
  else()
    set(path "${CMAKE_INSTALL_PREFIX}/${destination}")
  endif()
  cmake_path(SET path NORMALIZE "${path}")
  string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
  while(NOT path STREQUAL "/" AND NOT EXISTS "$ENV{DESTDIR}${path}")
    list(APPEND made "$ENV{DESTDIR}${path}")
    cmake_path(GET path PARENT_PATH path)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
list(JOIN made "\n" lines)
file(WRITE "${RECORD}" "${lines}\n")

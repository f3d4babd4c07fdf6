# Removes what the last `cmake --install` of a build tree put in place: the
# files in its install_manifest.txt, then each directory that installs
# created (install_directories.txt) once it is empty, deepest first. Files
# someone else put into those directories stay, and so do the directories.
# The manifest leaves DESTDIR out, so a staged install is removed with the
# same DESTDIR in the environment; the directories are recorded as made.
#
#   [DESTDIR=DIR] cmake -DBUILD_DIR=DIR -P uninstall.cmake    (the target `uninstall`)
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(record "${BUILD_DIR}/install_directories.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${manifest} does not exist")
endif()

file(STRINGS "${manifest}" files)
foreach(file IN LISTS files)
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(FATAL_ERROR "Could not remove ${file}: run the uninstall as the user who installed")
    endif()
  endif()
endforeach()

set(directories)
if(EXISTS "${record}")
  file(STRINGS "${record}" directories)
endif()
# In reverse order a directory comes before its parents.
list(SORT directories ORDER DESCENDING)
foreach(directory IN LISTS directories)
  if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}")
    file(GLOB entries LIST_DIRECTORIES true "${directory}/*")
    if(entries STREQUAL "")
      message(STATUS "Removing the empty directory: ${directory}")
      file(REMOVE_RECURSE "${directory}")
    endif()
  endif()
endforeach()
file(REMOVE "${manifest}" "${record}")

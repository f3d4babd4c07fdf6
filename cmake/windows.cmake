# The Windows build (the windows preset, cross-built with mingw-w64).
#
# No binary SQLite exists for this tool chain, so tools/setup-windows
# compiles one, once per machine (cmake/sqlite-windows), from the
# single-file source it makes from Debian's source package of the same
# version the Linux build links (and so with the same error texts), with
# the options Debian's own build uses.
set(BEXIL_SQLITE_DIR "" CACHE PATH
    "Folder holding sqlite3.h and libsqlite3.a built for Windows (tools/setup-windows prints it)")
if(NOT EXISTS "${BEXIL_SQLITE_DIR}/libsqlite3.a")
  message(FATAL_ERROR "No libsqlite3.a in BEXIL_SQLITE_DIR='${BEXIL_SQLITE_DIR}': run tools/setup-windows")
endif()
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${BEXIL_SQLITE_DIR}/libsqlite3.a
                                                 INTERFACE_INCLUDE_DIRECTORIES ${BEXIL_SQLITE_DIR})

# Every program is linked statically (SQLite, the C and C++ runtimes, the
# thread library), so that bexil.exe and the tests need no DLL beside the
# system's own. The stack protector's runtime comes from libssp; the
# loader's protections are a relocatable image at a random address
# (64-bit), and no code run from data pages.
add_link_options(-static)
if(BEXIL_HARDENING)
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat -Wl,--high-entropy-va)
  link_libraries(ssp)
endif()

# A build that depends only on its sources: no link time in the image
# header, no build folder in the debugging names.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

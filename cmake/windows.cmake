# The Windows build (the windows preset, cross-built with mingw-w64).
#
# No binary SQLite exists for this tool chain, so SQLite is compiled here
# from its single-file source, made by tools/setup-windows from Debian's
# source package of the same version the Linux build links (and so with the
# same error texts), with the options Debian's own build uses.
set(BEXIL_SQLITE_SOURCE_DIR "" CACHE PATH "Folder holding sqlite3.c and sqlite3.h (tools/setup-windows prints it)")
if(NOT EXISTS "${BEXIL_SQLITE_SOURCE_DIR}/sqlite3.c")
  message(FATAL_ERROR "No sqlite3.c in BEXIL_SQLITE_SOURCE_DIR='${BEXIL_SQLITE_SOURCE_DIR}': run tools/setup-windows")
endif()
enable_language(C)
add_library(bexil_sqlite3 STATIC ${BEXIL_SQLITE_SOURCE_DIR}/sqlite3.c)
target_include_directories(bexil_sqlite3 SYSTEM PUBLIC ${BEXIL_SQLITE_SOURCE_DIR})
# Debian's options (debian/rules of the source package), with HAVE_USLEEP
# that its configure step finds; SQLITE_THREADSAFE=1 opens connections
# serialized, as on Linux.
target_compile_definitions(bexil_sqlite3 PRIVATE
  HAVE_USLEEP=1 SQLITE_SECURE_DELETE SQLITE_ENABLE_COLUMN_METADATA
  SQLITE_ENABLE_FTS3 SQLITE_ENABLE_FTS3_PARENTHESIS SQLITE_ENABLE_RTREE=1 SQLITE_SOUNDEX=1
  SQLITE_ENABLE_UNLOCK_NOTIFY SQLITE_OMIT_LOOKASIDE=1 SQLITE_ENABLE_DBSTAT_VTAB
  SQLITE_ALLOW_ROWID_IN_VIEW SQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 SQLITE_ENABLE_LOAD_EXTENSION
  SQLITE_ENABLE_JSON1 SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_THREADSAFE=1
  SQLITE_ENABLE_FTS3_TOKENIZER=1 SQLITE_USE_URI=1 SQLITE_MAX_SCHEMA_RETRY=25
  SQLITE_ENABLE_PREUPDATE_HOOK SQLITE_ENABLE_SESSION SQLITE_ENABLE_STMTVTAB
  SQLITE_MAX_VARIABLE_NUMBER=250000)
# SQLite's own code is not held to the project's warnings (most of which
# are for C++ anyway), but keeps the hardening.
set_property(TARGET bexil_sqlite3 PROPERTY COMPILE_OPTIONS -w -O2 -fno-strict-aliasing)
if(BEXIL_HARDENING)
  target_compile_options(bexil_sqlite3 PRIVATE -fstack-protector-strong)
endif()
add_library(SQLite::SQLite3 ALIAS bexil_sqlite3)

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

// What SQLite's library gets when it asks the statically linked bexil to load
// a shared library.
//
// SQLite can load extensions, so its library calls dlopen. In a static
// binary the C library's dlopen needs, at run time, the shared libraries of
// exactly the C library release that was linked in, and the linker warns
// about that at every link of a program that calls it. bexil never loads an
// extension, so the static link routes SQLite's call here instead (ld's
// --wrap=dlopen, set in this folder's CMakeLists.txt): it loads nothing, so
// the warning has no cause left. A shared build uses the system's loader and
// not this file.

// The replacement of dlopen, under the name the linker gives it; C linkage,
// like dlopen's. Always fails: nothing is loaded, and SQLite reports it.
extern "C" void* __wrap_dlopen(const char*, int) noexcept;

void* __wrap_dlopen(const char*, int) noexcept { return nullptr; }

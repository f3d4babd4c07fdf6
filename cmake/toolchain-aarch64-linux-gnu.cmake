# Cross build for Linux on 64-bit Arm with Debian's cross tool chain
# (crossbuild-essential-arm64) and the arm64 libraries of the multiarch
# archive (libsqlite3-dev:arm64); tools/setup-arm64 installs both. The
# built programs run under qemu's user-mode emulator, which CTest puts in
# front of every test binary.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries (SQLite) come from the arm64 multiarch directories; programs
# (python3, the shells, cpack) are the build machine's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The test programs are linked dynamically; the emulator finds their loader
# and libraries where the arm64 packages put them (/lib/aarch64-linux-gnu).
find_program(BEXIL_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BEXIL_QEMU_AARCH64})

# Cross build for 64-bit ARM phones (arm64-v8a) with Debian's aarch64-linux-gnu
# compilers; ctest runs every test under qemu user-mode emulation.
set(TOWNHEIST_TARGET_TRIPLE aarch64-linux-gnu)
set(TOWNHEIST_TARGET_EMULATOR qemu-aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# Cross build for 32-bit ARM phones (armeabi-v7a class processors) with Debian's
# arm-linux-gnueabihf compilers; ctest runs every test under qemu user-mode emulation.
set(TOWNHEIST_TARGET_TRIPLE arm-linux-gnueabihf)
set(TOWNHEIST_TARGET_EMULATOR qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

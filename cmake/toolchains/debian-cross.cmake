# Shared part of the Debian multiarch cross toolchains. The including file sets
# TOWNHEIST_TARGET_TRIPLE, TOWNHEIST_TARGET_EMULATOR and CMAKE_SYSTEM_PROCESSOR.
#
# Libraries for the target come from Debian's packages of that architecture
# (`apt-get install librecast-dev:armhf`), which install under /usr/lib/<triple>;
# the compiler's own runtime lives under /usr/<triple>. Headers are shared in
# /usr/include. Programs (code generators, the emulator) are the build machine's.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${TOWNHEIST_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TOWNHEIST_TARGET_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TOWNHEIST_TARGET_TRIPLE})

set(CMAKE_FIND_ROOT_PATH /usr/${TOWNHEIST_TARGET_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The root "/" above is there for /usr/lib/<triple> and /usr/include; keep the build
# machine's own libraries out of every search.
list(APPEND CMAKE_IGNORE_PATH
  /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu
  /usr/lib/x86_64-linux-gnu/cmake /usr/local/lib)
# Search the target's multiarch folder in find_library even though it is not under a
# find root of its own.
list(APPEND CMAKE_LIBRARY_PATH /usr/lib/${TOWNHEIST_TARGET_TRIPLE})

# Every test program, and gtest's test discovery, runs through the emulator with the
# target's runtime libraries: the cross compiler's C library, which matches the dynamic
# loader under /usr/<triple>. Without the library path the loader would take the C
# library of the target architecture's Debian packages (libc6:armhf, which the target's
# librecast brings along) from /lib/<triple>, a different build, and a program would
# crash or hang as soon as it starts a thread.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TOWNHEIST_TARGET_EMULATOR} -L /usr/${TOWNHEIST_TARGET_TRIPLE}
  -E LD_LIBRARY_PATH=/usr/${TOWNHEIST_TARGET_TRIPLE}/lib)

# GCC notes an ABI change of GCC 7.1 in how some aggregates are passed on ARM; it is
# information only and concerns code mixing objects from before and after 7.1.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
set(CMAKE_C_FLAGS_INIT "-Wno-psabi")

# Cross-build for 64-bit ARM Linux (Raspberry Pi 4 and 5, ARM servers and laptops, Android) with Debian's
# cross compiler (package g++-aarch64-linux-gnu):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-aarch64.cmake -DCMAKE_BUILD_TYPE=Release
# The programs are linked statically: one file runs on any 64-bit ARM Linux, whatever its C library (Android's
# is not glibc). The tests run under qemu's user-mode emulator (package qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ORLEM_ARM64_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${ORLEM_ARM64_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ORLEM_ARM64_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${ORLEM_ARM64_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs (and the discovery of the tests in them) run under qemu's user-mode emulator. The programs are
# static, so it needs no ARM loader or libraries.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ORLEM_QEMU_AARCH64 qemu-aarch64)
  if(ORLEM_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ORLEM_QEMU_AARCH64}")
  endif()
endif()

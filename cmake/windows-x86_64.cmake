# Cross-build for 64-bit Windows with Debian's mingw-w64 compilers (package g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x86_64.cmake -DCMAKE_BUILD_TYPE=Release
# The programs are linked statically, so they need no DLL beyond the system's. The tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORLEM_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix flavour: its runtime has the threads and clocks that the C++ standard library needs.
set(CMAKE_C_COMPILER ${ORLEM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORLEM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORLEM_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORLEM_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and the thread library go into each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs (and the discovery of the tests in them) run under wine through scripts/wine-test.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test")
endif()

# How every target is compiled and linked: warnings, the processor's popcount, link-time optimisation, a fixed
# load address, and the optional builds (sanitizers, this machine's processor, profile-guided optimisation).

add_compile_options(-Wall -Wextra)
# Counting set squares is on the evaluation's path: use the processor's instruction, not a library loop.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  add_compile_options(-mpopcnt)
endif()

# The search calls across subsystem libraries on every node: let the linker inline those calls.
include(CheckIPOSupported)
check_ipo_supported(RESULT ipo_supported OUTPUT ipo_output LANGUAGES CXX)
if(ipo_supported AND CMAKE_BUILD_TYPE STREQUAL "Release")
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
endif()
# A position-independent executable reaches every table through an extra address computation, and the
# evaluation and move generation index tables on every node: the Linux programs are linked at a fixed address
# (about 4 % on the bench). Other systems keep their own default (macOS on ARM allows no other).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-fno-pie)
  add_link_options(-no-pie)
endif()
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web-compile.cmake)
endif()
if(ORLEM_NATIVE)
  add_compile_options(-march=native)
endif()
# GCC records one file per object in the directory. Clang (emscripten's compiler too) records raw files that
# llvm-profdata merges into ORLEM_PGO_DIR/orlem.profdata (scripts/pgo-profile does it); a clang record is keyed by
# function and so serves another target of the same source: the web build is compiled from a native run's record.
if(ORLEM_PGO STREQUAL "GENERATE" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fprofile-instr-generate=${ORLEM_PGO_DIR}/orlem-%p.profraw)
  add_link_options(-fprofile-instr-generate=${ORLEM_PGO_DIR}/orlem-%p.profraw)
elseif(ORLEM_PGO STREQUAL "GENERATE")
  add_compile_options(-fprofile-generate=${ORLEM_PGO_DIR} -fprofile-update=single)
  add_link_options(-fprofile-generate=${ORLEM_PGO_DIR})
elseif(ORLEM_PGO STREQUAL "USE" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # As for GCC below; and routines that differ between targets (the platform's own file, the width of size_t)
  # find their record changed and are compiled without it.
  add_compile_options(-fprofile-instr-use=${ORLEM_PGO_DIR}/orlem.profdata -Wno-profile-instr-unprofiled
                      -Wno-profile-instr-out-of-date)
elseif(ORLEM_PGO STREQUAL "USE")
  # The profile covers the engine's hot paths, not every routine of every test program.
  add_compile_options(-fprofile-use=${ORLEM_PGO_DIR} -fprofile-correction -Wno-missing-profile)
  add_link_options(-fprofile-use=${ORLEM_PGO_DIR})
elseif(NOT ORLEM_PGO STREQUAL "")
  message(FATAL_ERROR "ORLEM_PGO must be empty, GENERATE or USE, not '${ORLEM_PGO}'")
endif()
if(ORLEM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

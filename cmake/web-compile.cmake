# WebAssembly compile settings, read before any target is made.

# The evaluation keeps both colours' figures side by side in 128-bit vectors: WebAssembly's SIMD carries them.
add_compile_options(-msimd128)

# Debian's emscripten runs its JavaScript tools with the node on the PATH, which finds Debian's acorn only
# through NODE_PATH: every compile and link step gets it.
set(ORLEM_NODE_MODULES "/usr/share/nodejs" CACHE PATH "Where the JavaScript tools of emscripten find acorn")
set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=${ORLEM_NODE_MODULES}")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=${ORLEM_NODE_MODULES}")

# The search calls across subsystem libraries on every node: let the linker inline those calls. CMake does not
# offer its own link-time optimisation for emscripten, whose compiler and linker take -flto as they stand.
# A call costs more in WebAssembly than natively: the code the browser or Node makes of it keeps no value in a
# register across a call, and Node's compiler inlines no WebAssembly function of its own accord. So the linker
# inlines beyond its default threshold (225): at 1000 the bench takes about 5 % less time under Node, at 300 and
# at 3000 less is gained.
set(ORLEM_WEB_INLINE_THRESHOLD 1000)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-flto)
  add_link_options(-flto "SHELL:-Wl,-mllvm,-inline-threshold=${ORLEM_WEB_INLINE_THRESHOLD}")
endif()

# The WebAssembly build, for a browser and for Node (README, "In a browser"). Every program is an ES module.
#   orlem-engine.js   the engine, its WebAssembly inside, as a factory (the module's default export) for a worker
#   orlem-engine-reduced.js   the same, fed by messages, for browsers without SharedArrayBuffer (below)
#   orlem-worker.js   the worker that runs it, in a browser or under Node; orlem-channel.js, its input ring
#   orlem.js          the engine as a command: node orlem.js speaks UCI on standard input and output
#   orlem-bench.js, orlem-perft.js   the tools, run with node
#   orlem-version.js  the project's version, for the page
# The page's bundle takes its engine files from here; web/manifest.json names them, and the sources copied here.

# Shared by every program: one file each (the WebAssembly inlined, so that no loader has to fetch a file path,
# which Node 18 and later cannot), a real exit with its status, and a memory that grows up to the 4 GiB
# WebAssembly can address, so that the largest hash table can be asked for; malloc then reports a failure
# instead of aborting, and the table keeps its old size. The file system is linked in although nothing opens a
# file: through its devices the output reaches the host byte for byte (the engine's worker sets Module.stdout);
# without it the runtime decodes each line as UTF-8 and drops its line feed.
set(web_link_options
  -sSINGLE_FILE=1
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=4GB
  -sABORTING_MALLOC=0
  -sFORCE_FILESYSTEM=1)

# Emscripten's runtime under Node reads files with require and __dirname, which an ES module lacks: this piece,
# put before the output and outside it, gives it both.
set(web_node_runtime "${CMAKE_SOURCE_DIR}/web/engine/node-runtime.js")

# An engine for a worker: the program target, written as output_name.js, a factory module. Options after
# OPTIONS are its own link options; the scripts after PRE_JS go before its code, inside the module.
function(orlem_web_engine target output_name)
  cmake_parse_arguments(PARSE_ARGV 2 engine "" "" "OPTIONS;PRE_JS")
  set(pre_js "")
  foreach(script IN LISTS engine_PRE_JS)
    list(APPEND pre_js "SHELL:--pre-js ${script}")
  endforeach()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output_name})
  target_link_options(${target} PRIVATE ${web_link_options}
    -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=OrlemEngine -sENVIRONMENT=web,worker,node
    ${engine_OPTIONS} ${pre_js} "SHELL:--extern-pre-js ${web_node_runtime}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${engine_PRE_JS} "${web_node_runtime}")
endfunction()

orlem_web_engine(orlem orlem-engine)
foreach(tool ${tool_sources})
  get_filename_component(tool ${tool} NAME_WE)
  target_link_options(orlem-${tool} PRIVATE ${web_link_options} -sENVIRONMENT=node
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/engine/tool-input.js" "SHELL:--extern-pre-js ${web_node_runtime}")
  set_property(TARGET orlem-${tool} APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/engine/tool-input.js" "${web_node_runtime}")
endforeach()

# The engine's pieces written in JavaScript, as the manifest names them; and Node is told that the .js files here
# are ES modules.
file(READ "${CMAKE_SOURCE_DIR}/web/manifest.json" web_manifest)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/manifest.json")
string(JSON web_engine_count LENGTH "${web_manifest}" engine)
math(EXPR web_engine_last "${web_engine_count} - 1")
foreach(index RANGE ${web_engine_last})
  string(JSON web_piece MEMBER "${web_manifest}" engine ${index})
  string(JSON web_source GET "${web_manifest}" engine "${web_piece}")
  string(REPLACE "{root}" "${CMAKE_SOURCE_DIR}" web_source "${web_source}")
  configure_file("${web_source}" "${CMAKE_BINARY_DIR}/${web_piece}" COPYONLY)
endforeach()
file(WRITE "${CMAKE_BINARY_DIR}/package.json" "{ \"type\": \"module\" }\n")
# The page names the engine with the project's version, which it reads from here.
file(WRITE "${CMAKE_BINARY_DIR}/orlem-version.js" "export const VERSION = '${PROJECT_VERSION}';\n")

# Tests under Node: the search's signature, the engine's own tests (tests/wasm), and, when ORLEM_E2E_TESTS names
# the end-to-end test program of a native tree, that same program driving this engine through its command.
find_program(ORLEM_NODE node REQUIRED)
set(ORLEM_E2E_TESTS "" CACHE FILEPATH "A native tree's test_e2e, to run against the WebAssembly engine")
orlem_wrapper("${CMAKE_BINARY_DIR}/orlem-bench" "${ORLEM_NODE}" orlem-bench)
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_test(NAME bench_signature COMMAND "${CMAKE_SOURCE_DIR}/scripts/bench-check" 9 "${CMAKE_BINARY_DIR}/orlem-bench")
endif()
add_test(NAME wasm_engine COMMAND "${ORLEM_NODE}" --test "${CMAKE_SOURCE_DIR}/tests/wasm/")
set_tests_properties(wasm_engine PROPERTIES
  ENVIRONMENT "ORLEM_WEB_BUILD=${CMAKE_BINARY_DIR};ORLEM_SHARED_DATA=${ORLEM_SHARED_DATA}")
if(ORLEM_E2E_TESTS)
  add_test(NAME e2e COMMAND "${ORLEM_E2E_TESTS}")
  set_tests_properties(e2e PROPERTIES ENVIRONMENT "ORLEM_TEST_ENGINE=${CMAKE_BINARY_DIR}/orlem.js")
endif()

# The engine for browsers without SharedArrayBuffer (the page's reduced mode): the same program, whose read of an
# empty input suspends it until the page posts the next lines (Asyncify, web/engine/message-input.js). Only the
# command loop's read can suspend; the search looks at its input without reading an empty one, so it is left
# uninstrumented and runs at the full engine's speed.
orlem_engine(orlem-reduced)
orlem_web_engine(orlem-reduced orlem-engine-reduced
  OPTIONS -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['Host_Read']" -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_REMOVE=['Poll_Input*']"
  PRE_JS "${CMAKE_SOURCE_DIR}/web/engine/message-input.js")

# The WebAssembly build, for a browser and for Node (README, "In a browser").
#   orlem-engine.js   the engine, its WebAssembly inside, as a factory (OrlemEngine) for a worker to start
#   orlem-worker.js   the worker that runs it, in a browser or under Node; orlem-channel.js, its input ring
#   orlem.js          the engine as a command: node orlem.js speaks UCI on standard input and output
#   orlem-bench.js, orlem-perft.js   the tools, run with node

# Shared by every program: one file each (the WebAssembly inlined, so that no loader has to fetch a file path,
# which Node 18 and later cannot), a real exit with its status, and a memory that grows up to the 4 GiB
# WebAssembly can address, so that the largest hash table can be asked for; malloc then reports a failure
# instead of aborting, and the table keeps its old size.
set(web_link_options
  -sSINGLE_FILE=1
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=4GB
  -sABORTING_MALLOC=0)

# The engine's output reaches the worker byte for byte through a device of the file system (Module.stdout); the
# engine opens no file, and without the file system the runtime would decode each line as UTF-8 and drop its line
# feed.
set_target_properties(orlem PROPERTIES OUTPUT_NAME orlem-engine)
target_link_options(orlem PRIVATE ${web_link_options}
  -sMODULARIZE=1 -sEXPORT_NAME=OrlemEngine -sENVIRONMENT=web,worker,node -sFORCE_FILESYSTEM=1)
foreach(tool ${tool_sources})
  get_filename_component(tool ${tool} NAME_WE)
  target_link_options(orlem-${tool} PRIVATE ${web_link_options} -sENVIRONMENT=node -sNODERAWFS=1)
endforeach()

foreach(piece channel worker)
  configure_file("${CMAKE_SOURCE_DIR}/web/engine/${piece}.js" "${CMAKE_BINARY_DIR}/orlem-${piece}.js" COPYONLY)
endforeach()
configure_file("${CMAKE_SOURCE_DIR}/web/engine/cli.js" "${CMAKE_BINARY_DIR}/orlem.js" COPYONLY)

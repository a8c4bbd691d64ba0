// The platform layer in WebAssembly. The engine runs in a worker thread of its own (a Web Worker in a browser, a
// worker thread under Node), and its host writes the input lines into a shared byte ring; see web/engine/. A read
// blocks on that ring with Atomics.wait, and the look during a search only reads its two positions. Output goes
// through the C library to the host's per-byte writer, which passes each line on as soon as it is complete.
#include "platform/platform.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t OUTPUT_BUFFER = 65536;

// The host puts its reader of the ring at Module.orlemInput before the engine starts.
EM_JS(int, Host_Read, (char* buffer, int capacity), { return Module.orlemInput.read(HEAPU8, buffer, capacity); });
EM_JS(int, Host_Ready, (), { return Module.orlemInput.ready() ? 1 : 0; });
EM_JS(void, Host_Wait, (int milliseconds), { Module.orlemInput.wait(milliseconds); });

}  // namespace

void Set_Up_Streams() { std::setvbuf(stdout, nullptr, _IOLBF, OUTPUT_BUFFER); }

int Read_Input(char* buffer, int capacity) { return Host_Read(buffer, capacity); }

bool Input_Ready() { return Host_Ready() != 0; }

void Wait_For_Input(int milliseconds) { Host_Wait(milliseconds); }

// No larger pages are asked for: plain zeroed memory.
void* Allocate_Table_Memory(size_t bytes) { return std::calloc(bytes, 1); }

void Release_Table_Memory(void* memory) { std::free(memory); }

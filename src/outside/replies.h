// The fixed replies, written the same whether the command loop answers or the input poll during a search.
#pragma once

// "isready": "readyok" and the empty line after it, flushed at once.
void Reply_Ready();

// "quit": the table is released, everything written is flushed, and the process ends with status 1.
[[noreturn]] void Quit_Engine();

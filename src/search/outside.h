// Everything the search uses from outside itself, and nothing more: a look at the input during the search, the
// wait for "stop" before an open-ended search answers, and the lines it writes. The front end implements it
// (src/outside: input.cpp, poll.cpp, output.cpp, replies.cpp, the library orlem_outside below the search),
// so the search links to that and never to the command loop. It is the one header of the search the front end
// reads, so everything it hands over is a value of a lower layer: the lines it reports are movegen/line.h's.
// The clock is the search's own (control.h).
#pragma once

#include <cstdint>

#include "movegen/line.h"
#include "movegen/move.h"

// What one look at the input found.
enum class Input_Event : uint8_t {
    Idle,     // nothing waited
    Handled,  // a line the front end answered ("isready") or kept for the command loop after the search
    Stop,     // "stop"
    Ended,    // the input has ended (or a line was too long): no "stop" can come any more
};

// Reads one line into line (a LINE_BUFFER) when input waits; returns at once when none does. "quit" ends the
// process there and then.
Input_Event Poll_Input(char* line);

// Writes out what is pending, then handles input as Poll_Input does, resting between looks, until "stop" or
// the end of input.
void Wait_For_Stop(char* line);

// The lines of a search: the root move about to be searched, the best line after a root move, the line after
// an iteration (true when it reports a mate), and the answer.
void Print_Currmove(const Move_List* list, uint8_t number, uint8_t index, uint8_t depth);
void Print_Root_Info(int32_t score, uint8_t depth, const PV_Record* record, uint8_t colour, uint64_t nodes);
bool Print_Iteration_Info(uint64_t nps, uint8_t depth, const PV_Record* record, int32_t score, uint8_t colour_move,
                          uint64_t nodes);
void Print_Bestmove(Move m);
// Sends on a line held back: the root report waits for the next line, so the root calls this when its moves end.
void Flush_Lines();
// A fixed text (a warning, a self-test's error report, "bestmove (none)"), written as given and flushed.
void Print_Text(const char* text);

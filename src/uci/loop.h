// The process entry: reads command lines and dispatches them.
#pragma once

#include "board/board.h"

int Command_Loop();
void Dispatch_Command(const char* line, Board* bitboard);

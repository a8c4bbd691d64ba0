// The legal moves of a position in coordinate text, to check an engine's answer against.
#pragma once

#include <set>
#include <string>

#include "board/board.h"
#include "makemove/perft.h"
#include "outside/output.h"
#include "uci/position.h"

// The legal moves of the position a "position" line sets up, in coordinate text.
inline std::set<std::string> Legal_Moves(const std::string& position_line) {
    static Board b;
    Clear_Board(&b);
    Position_Command(&b, position_line.c_str());
    Move_List legal;
    std::set<std::string> texts;
    for (int i = 0, n = Legal_Moves(&b, &legal); i < n; ++i) {
        char text[8];
        Move_Text(legal.move[i], Suffix::Promotions, text);
        texts.insert(text);
    }
    return texts;
}

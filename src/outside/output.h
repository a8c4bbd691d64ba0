// Every line a search writes (declared by the search's seam, search/outside.h), and move words as coordinate text.
#pragma once

#include <cstdint>

#include "movegen/line.h"
#include "movegen/move.h"
#include "search/outside.h"

// The last root report's score and depth, for the life of the process: the next search's first report is
// compared with the previous search's last.
extern int32_t last_info_score;
extern uint8_t last_info_depth;

// A score beyond this, seen from the side to move, is reported as a mate.
inline constexpr int32_t MATE_THRESHOLD = 900000;

// While silenced, the search's lines are dropped: the bench runs searches for their counts alone.
void Silence_Search_Output(bool silence);

enum class Suffix : uint8_t { None, Promotions, All_But_En_Passant };

// Writes the move's text and a terminating zero into text (at least 6 bytes); returns its length.
int Move_Text(Move m, Suffix suffix, char* text);


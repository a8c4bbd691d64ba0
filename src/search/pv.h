// The principal variation: whole lines from the root, kept by the nodes that lie on it.
#pragma once

#include <cstdint>

#include "movegen/move.h"
#include "search/control.h"

struct PV_Record {
    Move move[MAX_PLY + 1];
    int32_t score_move;
    uint8_t length;
};

// The line of the last node on the principal variation that finished; after an iteration, the root's line
// (the driver puts the last finished iteration's line back when a stop cut the next one short).
extern PV_Record pv;
// The moves of the path being searched, written ply by ply on the principal variation; no reset needed.
extern PV_Record current_line;

void PV_From_Line(uint8_t ply, int32_t score);
void PV_Save(PV_Record* record);
void PV_Restore(const PV_Record* record);

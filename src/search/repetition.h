// Repetition detection against the game so far and the current search path.
#pragma once

#include <cstdint>

bool Is_Repetition(uint8_t ply);

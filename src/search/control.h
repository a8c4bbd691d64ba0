// The search's score range and its clock.
#pragma once

#include <cstdint>

inline constexpr int32_t INFINITE_SCORE = 9999999;
inline constexpr int32_t MATE_SCORE = 1000000;

// Milliseconds of wall time since the process started.
int32_t Clock_Milliseconds();

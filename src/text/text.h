// Reading command and position text: line sizes, comparisons, blanks and decimal numbers, shared by the FEN
// reader, the front end and the fuzz targets.
#pragma once

#include <cstdint>

// Line buffers hold MAX_LINE_LENGTH characters and the terminating zero.
inline constexpr int LINE_BUFFER = 65536;
inline constexpr int MAX_LINE_LENGTH = LINE_BUFFER - 3;

// The two texts are equal, byte for byte.
bool Strings_Equal(const char* a, const char* b);

// The text begins with the word (which may end in a blank, so that only a whole keyword matches).
bool Begins_With(const char* text, const char* word);

// The first character at or after p that is not a blank (a space).
const char* Skip_Blanks(const char* p);

// How a decimal number is fitted to the field it fills.
enum class Decimal_Width : uint8_t {
    // Any white space before the number; the low 16 bits of the number, as an unsigned value.
    Bits_16,
    // A token of a blank-separated line: tabs (and blanks) before the number; digits after the value reaches
    // 10^12 are passed over, so the value never leaves 64 bits.
    Bits_64,
};

// The number at text: leading white space as the width says, an optional sign, decimal digits up to the first
// other character; no digits give 0.
int64_t Read_Decimal(const char* text, Decimal_Width width);

// The text readers shared by the FEN reader, the front end and the fuzz targets.
#include <gtest/gtest.h>

#include <cstdint>

#include "text/text.h"

namespace {

// The 16-bit width wraps modulo 65536 (65537 gives 1, -1 gives 65535) after skipping all six C
// white-space characters and one sign. The 64-bit width keeps at most thirteen digits
// (10000000000001 gives 1000000000000) and skips a tab but not a carriage return. A sign must
// touch its digits, and the first non-digit ends the number.
TEST(Read_Decimal, FitsTheNumberToItsWidth) {
    struct Row {
        const char* text;
        Decimal_Width width;
        int64_t value;
    };
    // Literals such as "\xA0" "12" are split because a hex escape would otherwise take the
    // following hex digits into the same byte.
    const Row rows[] = {
        {"32", Decimal_Width::Bits_16, 32},
        {" \t\r\n\v\f+2 megabytes", Decimal_Width::Bits_16, 2},
        {"65537", Decimal_Width::Bits_16, 1},
        {"-1", Decimal_Width::Bits_16, 65535},
        {"-65536", Decimal_Width::Bits_16, 0},
        {"123456789012345678901234567890", Decimal_Width::Bits_16, 2770},
        {"abc", Decimal_Width::Bits_16, 0},
        {"", Decimal_Width::Bits_16, 0},
        {"- 5", Decimal_Width::Bits_16, 0},
        {"5000", Decimal_Width::Bits_64, 5000},
        {"\t-250x", Decimal_Width::Bits_64, -250},
        {"\r5", Decimal_Width::Bits_64, 0},
        {"65537", Decimal_Width::Bits_64, 65537},
        {"999999999999", Decimal_Width::Bits_64, 999999999999},
        {"10000000000001", Decimal_Width::Bits_64, 1000000000000},
        {"99999999999999999999999", Decimal_Width::Bits_64, 9999999999999},
        {"-99999999999999999999999", Decimal_Width::Bits_64, -9999999999999},
        // Bytes above 127 are neither white space nor digits, whether char is signed (x86-64) or not (ARM).
        {"\xA0" "12", Decimal_Width::Bits_16, 0},
        {"\x89" "12", Decimal_Width::Bits_16, 0},
        {"7\xB5" "3", Decimal_Width::Bits_64, 7},
        {"\xFF" "5", Decimal_Width::Bits_64, 0},
    };
    // The row's own text labels any failure.
    for (const Row& r : rows) EXPECT_EQ(Read_Decimal(r.text, r.width), r.value) << r.text;
}

// Skip_Blanks returns the text past its leading spaces. Begins_With needs the whole prefix present
// in the text, and Strings_Equal rejects any extra trailing byte.
TEST(Text, BlanksAndWords) {
    EXPECT_STREQ(Skip_Blanks("   e2e4 "), "e2e4 ");
    EXPECT_STREQ(Skip_Blanks("\te2e4"), "\te2e4");  // only spaces are blanks
    EXPECT_STREQ(Skip_Blanks(""), "");
    EXPECT_TRUE(Begins_With("position startpos", "position "));
    EXPECT_FALSE(Begins_With("positions", "position "));
    EXPECT_TRUE(Begins_With("go", "go"));
    EXPECT_FALSE(Begins_With("g", "go"));
    EXPECT_TRUE(Strings_Equal("isready", "isready"));
    EXPECT_FALSE(Strings_Equal("isready ", "isready"));
    // A byte above 127, whether after the word or before it, must neither compare equal nor let
    // the prefix match.
    EXPECT_FALSE(Strings_Equal("isready\xE0", "isready"));
    EXPECT_FALSE(Begins_With("\xE0go", "go"));
}

}  // namespace

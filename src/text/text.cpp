// Reading command and position text: comparisons, blanks and decimal numbers.
#include "text/text.h"

#include <cstring>

namespace {

// How far a width lets a number grow, and which white space comes before it.
struct Width_Rule {
    uint64_t mask;         // bits the value keeps
    uint64_t ceiling;      // digits after the value reaches this are passed over
    bool any_white_space;  // else blanks and tabs only
};

constexpr uint64_t LOW_16_BITS = 0xFFFF;
constexpr uint64_t ALL_BITS = ~uint64_t{0};
constexpr uint64_t NO_CEILING = ~uint64_t{0};
constexpr uint64_t CEILING_64 = 1000000000000ULL;

constexpr Width_Rule Rule_Of(Decimal_Width width) {
    return width == Decimal_Width::Bits_16 ? Width_Rule{LOW_16_BITS, NO_CEILING, true}
                                           : Width_Rule{ALL_BITS, CEILING_64, false};
}

// Blank, tab, line feed, vertical tab, form feed, carriage return.
bool Is_White_Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Strings_Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool Begins_With(const char* text, const char* word) { return std::strncmp(text, word, std::strlen(word)) == 0; }

const char* Skip_Blanks(const char* p) {
    while (*p == ' ') ++p;
    return p;
}

int64_t Read_Decimal(const char* text, Decimal_Width width) {
    const Width_Rule rule = Rule_Of(width);
    while (rule.any_white_space ? Is_White_Space(*text) : (*text == ' ' || *text == '\t')) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    uint64_t value = 0;
    for (; Is_Digit(*text); ++text)
        if (value < rule.ceiling) value = (value * 10 + static_cast<uint64_t>(*text - '0')) & rule.mask;
    return static_cast<int64_t>((negative ? 0 - value : value) & rule.mask);
}

// The "go" command: its parameters, and the search.
#include "uci/go.h"

#include <cstring>

#include "search/driver.h"
#include "search/limits.h"
#include "text/text.h"

namespace {

// A writable copy of the line, because tokenizing writes zeros into it; Parse_Go overwrites it on
// every call, and the tokens point into it.
char go_buffer[LINE_BUFFER];

// Splits the copy of the line into blank-separated tokens in place.
int Split_Tokens(char* text, char** tokens, int capacity) {
    // Tokens are pointers into text, and the count stops at capacity, so "go depth 6" gives three
    // tokens: "go", "depth" and "6".
    int count = 0;
    char* p = text;
    while (count < capacity) {
        while (*p == ' ') ++p;
        if (*p == 0) break;
        tokens[count++] = p;
        while (*p != 0 && *p != ' ') ++p;
        // A token that ends the text leaves the terminating zero alone; otherwise the blank after
        // it becomes the token's end.
        if (*p == 0) break;
        *p++ = 0;
    }
    return count;
}

}  // namespace

Go_Parameters Parse_Go(const char* line) {
    std::strncpy(go_buffer, line, sizeof go_buffer - 1);
    // strncpy leaves no terminator when the line fills the buffer, so the last byte is set by
    // hand.
    go_buffer[sizeof go_buffer - 1] = 0;
    // Each token needs a character and a blank after it, so half the buffer's size bounds the
    // token count.
    static char* tokens[sizeof go_buffer / 2];
    const int count = Split_Tokens(go_buffer, tokens, sizeof go_buffer / 2);

    Go_Parameters go;
    // Index 0 is the command word itself.
    for (int i = 1; i < count; ++i) {
        const char* word = tokens[i];
        if (Strings_Equal(word, "infinite")) {
            go.infinite = 1;
            continue;
        }
        // A keyword with no value after it counts as absent.
        if (i + 1 >= count) break;
        const char* value = tokens[i + 1];
        // The value is read before the keyword is known; "wtime 60000" gives 60.0 seconds, and an
        // unknown keyword leaves its following token to be tried as a keyword.
        const int64_t number = Read_Decimal(value, Decimal_Width::Bits_64);
        // The casts keep only the low 8 bits of depth and movestogo.
        if (Strings_Equal(word, "depth")) go.depth = static_cast<uint8_t>(number);
        else if (Strings_Equal(word, "movestogo")) go.movestogo = static_cast<uint8_t>(number);
        else if (Strings_Equal(word, "wtime")) go.wtime = number / 1000.0;
        else if (Strings_Equal(word, "btime")) go.btime = number / 1000.0;
        else if (Strings_Equal(word, "winc")) go.winc = number / 1000.0;
        else if (Strings_Equal(word, "binc")) go.binc = number / 1000.0;
        else if (Strings_Equal(word, "movetime")) go.movetime = number / 1000.0;
        else if (Strings_Equal(word, "nodes")) go.nodes = number > 0 ? static_cast<uint64_t>(number) : 1;
        else continue;
        // Only a recognised keyword reaches this line; an unknown one took the continue above.
        ++i;  // the value is consumed
    }
    return go;
}

void Go_Command(Board* bitboard, const char* line) {
    Iterative_Deepening(bitboard, Parse_Go(line));
}

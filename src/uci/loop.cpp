// The command loop and the dispatcher of the UCI commands.
#include "uci/loop.h"

#include <cstdio>
#include <cstring>

#include "hash/table.h"
#include "makemove/zobrist.h"
#include "outside/input.h"
#include "outside/replies.h"
#include "platform/platform.h"
#include "search/begin.h"
#include "text/text.h"
#include "uci/go.h"
#include "uci/position.h"

namespace {

// "uci": identification, fresh keys, a fresh table, then the acknowledgement.
void Uci_Command() {
    std::fputs("id name Orlem_m2_4_Beta_21_03_2009\n", stdout);
    std::fputs("id author Tolvardi Pelund\n", stdout);
    std::printf("option name Hash type spin default %u min %u max %u\n", unsigned{HASH_DEFAULT_MEGABYTES},
                unsigned{HASH_MIN_MEGABYTES}, unsigned{HASH_MAX_MEGABYTES});
    Init_Zobrist_Keys();
    Hash_Create();
    Begin_Game();
    std::fputs("uciok\n", stdout);
}

// "setoption": only the table size is an option; any line carrying "Hash value " sets it.
void Setoption_Command(const char* line) {
    const char* found = std::strstr(line, "Hash value ");
    if (found == nullptr) return;
    const char* number = found + std::strlen("Hash value ");
    const auto megabytes = static_cast<uint16_t>(Read_Decimal(number, Decimal_Width::Bits_16));
    if (megabytes == 0) return;
    Prepare_Engine();
    Hash_Resize(megabytes);
    Hash_Clear();
}

}  // namespace

void Dispatch_Command(const char* line, Board* bitboard) {
    if (Strings_Equal(line, "uci")) {
        Uci_Command();
    } else if (Begins_With(line, "setoption ")) {
        Setoption_Command(line);
    } else if (Strings_Equal(line, "isready")) {
        Reply_Ready();
    } else if (Begins_With(line, "position ")) {
        Prepare_Engine();
        Position_Command(bitboard, line);
    } else if (Begins_With(line, "go")) {
        Prepare_Engine();
        Go_Command(bitboard, line);
    } else if (Strings_Equal(line, "quit")) {
        Quit_Engine();
    } else if (Strings_Equal(line, "ucinewgame")) {
        Prepare_Engine();
        Begin_Game();
    } else if (Begins_With(line, "debug ") || Strings_Equal(line, "ponderhit") || Strings_Equal(line, "stop")) {
        // accepted and ignored
    } else {
        std::fputs("WARNING ! Unknown command\n", stdout);
    }
}

int Command_Loop() {
    Board board;
    Clear_Board(&board);
    Set_Up_Streams();
    static char line[LINE_BUFFER];
    for (;;) {
        // Lines a search read but left for the loop come before anything still unread.
        while (Next_Deferred_Line(line)) Dispatch_Command(line, &board);
        if (Read_Line(line) != Read_Status::Line) return 0;
        Dispatch_Command(line, &board);
    }
}

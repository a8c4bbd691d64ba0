// Input during a search through each kind of standard input a Windows engine meets: the pipes of a GUI and a
// file. The search looks at its input without waiting, answers "isready", stops on "stop", ends on "quit", keeps
// every other line for after its answer, and ends an unlimited search when the input ends.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "makemove/perft.h"
#include "outside/output.h"
#include "uci/position.h"
#include "windows/engine_process.h"
#include "engine_text.h"
#include "legal_texts.h"

namespace {

// Generous: the machine is shared, and the engine runs under an emulator in CI.
constexpr int DEADLINE_MS = 60000;

const std::string MIDDLEGAME = "position fen r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13";
const std::string NEXT = "position startpos moves e2e4";

// A scratch file holding text, removed when the test is done with it.
struct Scratch_File {
    std::string path;
    explicit Scratch_File(const std::string& text) {
        char folder[MAX_PATH], name[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "orl", 0, name);
        path = name;
        std::ofstream(path, std::ios::binary) << text;
    }
    ~Scratch_File() { DeleteFileA(path.c_str()); }
};

// "isready" is answered during the search, "stop" ends it, and the lines sent with the stop are carried out
// after its answer.
TEST(Windows_Pipes, LinesDuringAnInfiniteSearchAreAnsweredOrKept) {
    const Engine_Result r = Run_Engine({{"uci\n" + MIDDLEGAME + "\ngo infinite\n"},
                                        {"isready\n", 300},
                                        {"stop\n" + NEXT + "\ngo depth 3\n", 0, "readyok"},
                                        {"quit\n", 0, "bestmove"}},
                                       {.timeout_ms = DEADLINE_MS, .close_input = false});
    EXPECT_FALSE(r.timed_out);
    const size_t ready = r.output.find("readyok\n\n");
    ASSERT_NE(ready, std::string::npos) << r.output;
    EXPECT_LT(ready, r.output.find("bestmove"));
    const std::vector<std::string> moves = Bestmoves(r.output);
    ASSERT_GE(moves.size(), 1u);
    EXPECT_TRUE(Legal_Moves(MIDDLEGAME).count(moves[0])) << moves[0];
    // The quit follows the first answer: the search of the kept "go" may not have answered before it.
    if (moves.size() > 1) {
        EXPECT_TRUE(Legal_Moves(NEXT).count(moves[1])) << moves[1];
    }
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, "");
}

TEST(Windows_Pipes, QuitDuringASearchEndsAtOnceWithoutAnAnswer) {
    const Engine_Result r = Run_Engine({{"uci\n" + MIDDLEGAME + "\ngo infinite\n"}, {"quit\n", 300}},
                                       {.timeout_ms = DEADLINE_MS, .close_input = false});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_TRUE(Bestmoves(r.output).empty());
}

// The clock ends a search by itself, with the input still open; the closed pipe of a GUI that has gone ends an
// unlimited search.
TEST(Windows_Pipes, SearchesThatEndByThemselves) {
    const struct {
        const char* name;
        std::string go;
        bool keep_input_open;
    } cases[] = {
        {"movetime", "go movetime 300\n", true},
        {"clock", "go wtime 1000 btime 1000 winc 0 binc 0\n", true},
        {"broken pipe during an infinite search", "go infinite\n", false},
    };
    for (const auto& c : cases) {
        std::vector<Input_Piece> pieces = {{"uci\n" + MIDDLEGAME + "\n" + c.go}};
        if (c.keep_input_open) pieces.push_back({"quit\n", 0, "bestmove"});
        const Engine_Result r = Run_Engine(pieces, {.timeout_ms = DEADLINE_MS, .close_input = !c.keep_input_open});
        EXPECT_FALSE(r.timed_out) << c.name;
        ASSERT_EQ(Bestmoves(r.output).size(), 1u) << c.name;
        EXPECT_TRUE(Legal_Moves(MIDDLEGAME).count(Bestmoves(r.output)[0])) << c.name;
        EXPECT_EQ(r.exit_status, c.keep_input_open ? 1 : 0) << c.name;
    }
}

// A file is read as on any system: the search's polls read the lines after its "go", answer "isready", stop on
// "stop" and keep the rest; an unlimited search ends at the end of the file.
TEST(Windows_File_Input, ReadAsOnAnySystem) {
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> answers_in;  // the position each answer must be legal in
        bool ready_before_first_answer;
    } cases[] = {
        {"lines after an infinite search", "uci\n" + MIDDLEGAME + "\ngo infinite\nisready\nstop\n" + NEXT + "\ngo depth 2\n",
         {MIDDLEGAME, NEXT}, true},
        {"end of the file during an infinite search", "uci\n" + MIDDLEGAME + "\ngo infinite\n", {MIDDLEGAME}, false},
        {"a whole session", "uci\n" + NEXT + "\ngo depth 3\nisready\n", {NEXT}, false},
    };
    for (const auto& c : cases) {
        const Scratch_File file(c.input);
        const Engine_Result r = Run_Engine(std::vector<Input_Piece>{}, {.timeout_ms = DEADLINE_MS, .input_file = file.path});
        EXPECT_FALSE(r.timed_out) << c.name;
        EXPECT_EQ(r.exit_status, 0) << c.name;
        const std::vector<std::string> moves = Bestmoves(r.output);
        ASSERT_EQ(moves.size(), c.answers_in.size()) << c.name << "\n" << r.output;
        for (size_t i = 0; i < moves.size(); ++i) EXPECT_TRUE(Legal_Moves(c.answers_in[i]).count(moves[i])) << c.name;
        const bool asked = c.input.find("isready") != std::string::npos;
        EXPECT_EQ(r.output.find("readyok\n\n") != std::string::npos, asked) << c.name;
        if (c.ready_before_first_answer) {
            EXPECT_LT(r.output.find("readyok"), r.output.find("bestmove")) << c.name;
        }
    }
}

}  // namespace

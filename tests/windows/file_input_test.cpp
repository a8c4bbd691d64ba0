// Input during a search from a file, which a Windows engine looks at otherwise than a pipe (the pipes of a GUI run
// the end-to-end tests, tests/e2e): every poll reads a line, answers "isready", stops on "stop", keeps every
// other line for after its answer, and an unlimited search ends when the file does.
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

// Searches as a GUI runs them: answers, stops, quits, lines sent during a search, limits and odd positions.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "engine_runner.h"
#include "engine_text.h"
#include "legal_texts.h"
#include "makemove/perft.h"
#include "outside/output.h"
#include "protocol_replies.h"
#include "text/text.h"
#include "uci/position.h"

namespace {

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = 0; (at = text.find(piece, at)) != std::string::npos; at += piece.size()) ++n;
    return n;
}

const std::string MIDDLEGAME = "position fen r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 0 13";
const std::string NEXT = "position startpos moves e2e4";
// Written at the end of the second iteration: the search is running. Lines meant for a running search wait for
// it, so that on a busy machine they cannot reach the engine before its search has begun.
const std::string SEARCHING = " depth 2 seldepth ";

TEST(Search_Session, StopEndsAnInfiniteSearchWithALegalMove) {
    const Engine_Result r = Run_Engine(
        {{"uci\n" + MIDDLEGAME + "\ngo infinite\n"}, {"stop\n", 0, SEARCHING}, {"quit\n", 0, "bestmove"}},
        {.close_input = false});
    EXPECT_FALSE(r.timed_out);
    const std::vector<std::string> moves = Bestmoves(r.output);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(Legal_Moves(MIDDLEGAME).count(moves[0])) << moves[0];
    EXPECT_EQ(r.exit_status, 1);
}

TEST(Search_Session, StopInTheSameWriteAsGoIsSeenByTheFirstPoll) {
    const Engine_Result r = Run_Engine({{"uci\n" + MIDDLEGAME + "\ngo infinite\nstop\n"}, {"quit\n", 0, "bestmove"}},
                                       {.timeout_ms = 30000, .close_input = false});
    EXPECT_FALSE(r.timed_out);
    ASSERT_EQ(Bestmoves(r.output).size(), 1u);
    EXPECT_TRUE(Legal_Moves(MIDDLEGAME).count(Bestmoves(r.output)[0]));
}

TEST(Search_Session, QuitDuringASearchEndsAtOnceWithoutAnAnswer) {
    const Engine_Result r = Run_Engine({{"uci\n" + MIDDLEGAME + "\ngo infinite\n"}, {"quit\n", 0, SEARCHING}},
                                       {.close_input = false});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(Bestmoves(r.output).size(), 0u);
}

// During a search "isready" is answered at once and every other line is kept: after "stop" and the answer the
// kept lines are carried out in order, then the lines after "stop". A command that sets the engine up
// ("ucinewgame", "setoption", even a second "uci") then leaves it answering the next search byte for byte as a
// fresh engine given the same commands. Each line goes with the "stop" that follows it, so that the search reads
// both (one line a look, every 50000 nodes or so at the horizon: seconds in a sanitizer build).
TEST(Search_Session, LinesDuringASearchAreAnsweredOrKept) {
    const struct {
        const char* name;
        std::string line;  // sent during the search, before "stop"
        int readies;       // the whole lines "readyok" and the empty line written during the search
        bool as_fresh;     // the next search starts from a new table, as a fresh engine's does
    } cases[] = {
        {"isready", "isready\n", 1, false},
        {"ucinewgame", "ucinewgame\n", 0, true},
        {"setoption Hash", "setoption name Hash value 2\n", 0, true},
        {"uci", "uci\n", 0, true},
    };
    const std::string next_search = NEXT + "\ngo depth 5\n";
    constexpr size_t DURING_SEARCH_PIECE = 1;
    for (const auto& c : cases) {
        const Engine_Result r = Run_Engine(
            {{"uci\n" + MIDDLEGAME + "\ngo infinite\n"}, {c.line + "stop\n" + next_search, 0, SEARCHING}});
        EXPECT_FALSE(r.timed_out) << c.name;
        EXPECT_EQ(r.exit_status, 0) << c.name;
        EXPECT_EQ(r.errors, "") << c.name;
        const std::vector<std::string> moves = Bestmoves(r.output);
        ASSERT_EQ(moves.size(), 2u) << c.name << "\n" << r.output;
        EXPECT_TRUE(Legal_Moves(MIDDLEGAME).count(moves[0])) << c.name << ": " << moves[0];
        EXPECT_TRUE(Legal_Moves(NEXT).count(moves[1])) << c.name << ": " << moves[1];

        // Until the answer: the reply to "isready", and nothing of a kept line.
        ASSERT_GT(r.output_before_piece.size(), DURING_SEARCH_PIECE) << c.name;
        const size_t line_start = r.output_before_piece[DURING_SEARCH_PIECE] - 1;  // from the line feed before it
        const size_t answer = r.output.find("bestmove ");
        const std::string during = r.output.substr(line_start, answer - line_start);
        EXPECT_EQ(Count(during, "\n" + READY), c.readies) << c.name << "\n" << during;
        EXPECT_EQ(Count(during, "readyok"), c.readies) << c.name;
        EXPECT_EQ(during.find("uciok"), std::string::npos) << c.name;
        if (c.as_fresh) {
            const Engine_Result fresh = Run_Engine("uci\n" + c.line + next_search);
            const std::string after_answer = r.output.substr(r.output.find('\n', answer) + 1);
            const std::string expected = Mask_Nps(fresh.output.substr(UCI_REPLY.size()));
            EXPECT_EQ(Mask_Nps(after_answer), expected) << c.name << ": " << First_Difference(Mask_Nps(after_answer), expected);
        }
    }
}

// A line longer than the line buffer ends the input, during a search as outside one: the search answers as at the
// end of input (an unlimited one at once, a timed one when its time is up), nothing after that line is read, and
// the engine ends with status 0.
TEST(Search_Session, AnOverlongLineDuringASearchEndsTheInput) {
    const std::string overlong(MAX_LINE_LENGTH + 1, 'x');
    for (const char* go : {"go infinite\n", "go movetime 1000\n"}) {
        const Engine_Result r = Run_Engine({{"uci\n" + MIDDLEGAME + "\n" + go}, {overlong + "\nisready\nquit\n", 0, SEARCHING}},
                                           {.close_input = false});
        EXPECT_FALSE(r.timed_out) << go;
        EXPECT_EQ(r.errors, "") << go;
        const std::vector<std::string> moves = Bestmoves(r.output);
        ASSERT_EQ(moves.size(), 1u) << go << r.output;
        EXPECT_TRUE(Legal_Moves(MIDDLEGAME).count(moves[0])) << go << moves[0];
        EXPECT_EQ(r.output.find("readyok"), std::string::npos) << go;
        EXPECT_EQ(r.exit_status, 0) << go;
    }
}

// Time and nodes end a search by themselves; the end of input ends one that has no limit. The time runs from
// "go", sent once the engine has answered "uci", to the engine's end. The end of input is seen at the search's
// next look at its input, some 50000 nodes at the horizon later: seconds in a sanitizer build on a busy machine.
TEST(Search_Session, SearchesThatEndByThemselves) {
    constexpr int END_OF_INPUT_SEEN_MS = 30000;
    struct Case {
        const char* name;
        std::string go;
        bool keep_input_open;
        int within_ms;
    } cases[] = {
        {"movetime", "go movetime 200\n", true, 2000},
        {"clock", "go wtime 800 btime 800 winc 0 binc 0\n", true, 3000},
        {"zero clock", "go wtime 0 btime 5000\n", true, 2000},
        {"nodes", "go nodes 20000\n", true, 10000},
        {"end of input during an infinite search", "go infinite\n", false, END_OF_INPUT_SEEN_MS},
        {"end of input during a bare go", "go\n", false, END_OF_INPUT_SEEN_MS},
    };
    constexpr size_t GO_PIECE = 1;
    for (const Case& c : cases) {
        std::vector<Input_Piece> pieces = {{"uci\n" + MIDDLEGAME + "\n"}, {c.go, 0, "uciok"}};
        if (c.keep_input_open) pieces.push_back({"quit\n", 0, "bestmove"});
        const Engine_Result r = Run_Engine(pieces, {.close_input = !c.keep_input_open});
        EXPECT_FALSE(r.timed_out) << c.name;
        ASSERT_GT(r.piece_started_ms.size(), GO_PIECE) << c.name;
        EXPECT_LT(r.ended_ms - r.piece_started_ms[GO_PIECE], c.within_ms) << c.name;
        ASSERT_EQ(Bestmoves(r.output).size(), 1u) << c.name;
        EXPECT_TRUE(Legal_Moves(MIDDLEGAME).count(Bestmoves(r.output)[0])) << c.name;
    }
}

// "go infinite" and a bare "go" end only on "stop": a search that is over by itself (a mate, the deepest
// iteration, nothing to search) holds its answer, and meanwhile answers "isready" and keeps other lines, as
// during a search. "quit" ends it without an answer; the end of input counts as "stop".
TEST(Search_Session, AnOpenEndedSearchHoldsItsAnswerUntilStop) {
    const std::string mate_in_one = "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
    const std::string stalemate = "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
    struct Search_Case {
        const char* name;
        std::string setup;
        std::string last_line;  // a piece of the last line the search writes before its answer
        std::string bestmove;
    } searches[] = {
        {"go infinite, mate in one", mate_in_one + "\ngo infinite\n", "info  nps", "a1a8"},
        {"bare go, mate in one", mate_in_one + "\ngo\n", "info  nps", "a1a8"},
        {"go infinite, deepest iteration", stalemate + "\ngo infinite\n", " depth 50 ", "(none)"},
        {"bare go, deepest iteration", stalemate + "\ngo\n", " depth 50 ", "(none)"},
        {"go infinite, no king", "position fen 8/8/8/8/8/8/8/4K2R w K - 0 1\ngo infinite\n", "WARNING ! no king",
         "(none)"},
    };
    enum class Ending { Stop, Quit, End_Of_Input };
    const struct {
        const char* name;
        Ending ending;
    } endings[] = {{"stop", Ending::Stop}, {"quit", Ending::Quit}, {"end of input", Ending::End_Of_Input}};
    constexpr size_t ENDING_PIECE = 3;

    for (const Search_Case& c : searches) {
        for (const auto& e : endings) {
            const std::string name = std::string(c.name) + ", " + e.name;
            // The lines after the search's end wait for what comes before them; the ending comes a while later,
            // time enough for an engine that does not hold its answer to give it.
            std::vector<Input_Piece> pieces = {
                {"uci\n" + c.setup},
                {"isready\n", 0, c.last_line},
                {NEXT + "\ngo depth 1\n", 0, "readyok\n"},
                {e.ending == Ending::Stop ? "stop\n" : e.ending == Ending::Quit ? "quit\n" : "", 300, "readyok\n"},
            };
            // A depth 1 search never polls, so this "quit" is read after the kept search has answered.
            if (e.ending == Ending::Stop) pieces.push_back({"quit\n", 0, "bestmove"});
            const Engine_Result r =
                Run_Engine(pieces, {.timeout_ms = 20000, .close_input = e.ending == Ending::End_Of_Input});
            EXPECT_FALSE(r.timed_out) << name;
            EXPECT_EQ(r.errors, "") << name;
            ASSERT_GT(r.output_before_piece.size(), ENDING_PIECE) << name << "\n" << r.output;
            EXPECT_EQ(r.output.substr(0, r.output_before_piece[ENDING_PIECE]).find("bestmove"), std::string::npos)
                << name << "\n" << r.output;

            const size_t last_line = r.output.find(c.last_line);
            ASSERT_NE(last_line, std::string::npos) << name << "\n" << r.output;
            const std::string after = r.output.substr(r.output.find('\n', last_line) + 1);
            if (e.ending == Ending::Quit) {
                EXPECT_EQ(after, READY) << name;
                EXPECT_EQ(r.exit_status, 1) << name;
                continue;
            }
            // The held answer, then the kept lines carried out.
            const std::string answer = READY + "bestmove " + c.bestmove + "\n";
            EXPECT_EQ(after.substr(0, answer.size()), answer) << name << "\n" << r.output;
            const std::vector<std::string> moves = Bestmoves(r.output);
            ASSERT_EQ(moves.size(), 2u) << name << "\n" << r.output;
            EXPECT_TRUE(Legal_Moves(NEXT).count(moves[1])) << name << ": " << moves[1];
            EXPECT_EQ(r.exit_status, e.ending == Ending::Stop ? 1 : 0) << name;
        }
    }
}

TEST(Search_Session, AnswersWithoutASearchableMove) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected_in_output;
        std::string bestmove;
    } cases[] = {
        {"checkmated", "position fen R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1\ngo depth 5\n",
         "info  nps # depth 1 seldepth 0 score mate 0 nodes 0 pv \n", "(none)"},
        {"stalemate", "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo depth 3\n", " depth 3 seldepth 0 score cp 0 nodes 0 pv \n",
         "(none)"},
        {"no king", "position fen 8/8/8/8/8/8/8/4K2R w K - 0 1\ngo depth 3\n", "WARNING ! no king on the board\n", "(none)"},
        {"go before any position", "go depth 2\n", "WARNING ! no king on the board\n", "(none)"},
        {"depth 0 answers the first legal move", "position startpos\ngo depth 0\n", "", "b1a3"},
    };
    for (const Case& c : cases) {
        const Engine_Result r = Run_Engine("uci\n" + c.input, {.timeout_ms = 30000});
        const std::string output = Mask_Nps(r.output);
        EXPECT_NE(output.find(c.expected_in_output), std::string::npos) << c.name << "\n" << output;
        ASSERT_EQ(Bestmoves(r.output).size(), 1u) << c.name;
        EXPECT_EQ(Bestmoves(r.output)[0], c.bestmove) << c.name;
        EXPECT_EQ(r.exit_status, 0) << c.name;
    }
}

TEST(Search_Session, DepthSixtyStopsAfterFifty) {
    const Engine_Result r = Run_Engine("uci\nposition fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo depth 60\n", {.timeout_ms = 30000});
    EXPECT_EQ(Count(r.output, "info  nps"), 50);
    EXPECT_NE(r.output.find(" depth 50 "), std::string::npos);
    EXPECT_EQ(r.output.find(" depth 51 "), std::string::npos);
}

// A mate for the side to move is reported as its line's length, and the search ends with that iteration.
TEST(Search_Session, MateInTwoFoundAtDepthThree) {
    const std::string position = "position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1";
    const Engine_Result r = Run_Engine("uci\n" + position + "\ngo depth 10\n", {.timeout_ms = 30000});
    const size_t line = r.output.find(" depth 3 seldepth 3 score mate 3 ");
    ASSERT_NE(line, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(" depth 4 "), std::string::npos);
    // Playing the reported line leaves black mated.
    const size_t pv = r.output.find(" pv ", line) + 4;
    const std::string moves = r.output.substr(pv, r.output.find('\n', pv) - pv);
    EXPECT_TRUE(Legal_Moves(position + " moves " + moves).empty()) << moves;
    EXPECT_EQ(Bestmoves(r.output)[0], moves.substr(0, 4));
}

TEST(Search_Session, SameInputSameOutput) {
    const std::string input = "uci\nposition startpos moves e2e4 c7c5 g1f3\ngo depth 6\nposition startpos moves d2d4\ngo depth 5\n";
    const Engine_Result first = Run_Engine(input, {.timeout_ms = 60000});
    const Engine_Result second = Run_Engine(input, {.timeout_ms = 60000});
    EXPECT_EQ(Bestmoves(first.output).size(), 2u);
    EXPECT_EQ(Mask_Nps(first.output), Mask_Nps(second.output));
}

// Seven queens a side make a capture tree of seconds even at depth 1: the clock still ends the search, with the
// first legal move when not even one root move could be searched. The time runs from "go", once the engine has
// answered "uci": starting the process (under an emulator, say) is not the search's.
TEST(Search_Session, TheClockHoldsOnAnExplodingCaptureTree) {
    const std::string position = "position fen QQQQQQQ/qq$Kqqqqq/qrbq1k1r/p b - - 0 1";
    for (const char* go : {"go movetime 100\n", "go wtime 400 btime 400\n"}) {
        const Engine_Result r = Run_Engine({{"uci\n" + position + "\n"}, {go, 0, "uciok"}, {"quit\n", 0, "bestmove"}},
                                           {.timeout_ms = 30000, .close_input = false});
        ASSERT_EQ(r.piece_started_ms.size(), 3u) << go << r.output;
        const int64_t ms = r.piece_started_ms[2] - r.piece_started_ms[1];
        EXPECT_LT(ms, 1000) << go;
        ASSERT_EQ(Bestmoves(r.output).size(), 1u) << go;
        EXPECT_TRUE(Legal_Moves(position).count(Bestmoves(r.output)[0])) << go;
    }
}

// Positions far from the usual: more than 218 moves, nine queens, a side to move with a long list of checks.
TEST(Search_Session, CrowdedPositionsGetALegalAnswer) {
    const std::string positions[] = {
        "position fen R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
        "position fen 4k3/4p3/8/8/8/8/1QQQQQQ1/QQ2K2Q w - - 0 1",
        "position fen 3qk3/8/8/8/8/8/8/3QK3 w - - 0 1 moves d1d8 e8d8",
    };
    for (const std::string& position : positions) {
        const Engine_Result r = Run_Engine("uci\n" + position + "\ngo depth 3\n", {.timeout_ms = 60000});
        EXPECT_FALSE(r.timed_out) << position;
        EXPECT_EQ(r.errors, "") << position;
        const std::vector<std::string> moves = Bestmoves(r.output);
        ASSERT_EQ(moves.size(), 1u) << position;
        EXPECT_TRUE(Legal_Moves(position).count(moves[0])) << position << ": " << moves[0];
    }
}

}  // namespace

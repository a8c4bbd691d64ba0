// The search's output lines and the text of move words, byte for byte.
#include "outside/output.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

// Compose_Move takes the destination square before the origin (a1 = 0, so 52 is e7 and 60 is e8);
// the last argument is nonzero only for the capturing kinds.
constexpr Move PROMOTE_KNIGHT = Compose_Move(1, 60, 52, KIND_PROMOTE_KNIGHT, 0);       // e7e8n
constexpr Move PROMOTE_QUEEN = Compose_Move(1, 60, 52, KIND_PROMOTE_QUEEN, 0);         // e7e8q
constexpr Move TAKE_PROMOTE_ROOK = Compose_Move(1, 2, 11, KIND_CAPTURE_PROMOTE_ROOK, 4);  // d2c1r
constexpr Move TAKE_PROMOTE_KNIGHT = Compose_Move(1, 56, 49, KIND_CAPTURE_PROMOTE_KNIGHT, 4);  // b7a8n
constexpr Move EN_PASSANT = Compose_Move(1, 43, 36, KIND_EN_PASSANT, 1);               // e5d6
constexpr Move CASTLE = Compose_Move(6, 6, 4, KIND_CASTLE_SHORT, 0);                    // e1g1
constexpr Move CAPTURE = Compose_Move(5, 63, 0, KIND_CAPTURE, 3);                       // a1h8
constexpr Move KING_STEP = Compose_Move(6, 27, 18, KIND_QUIET, 0);                      // c3d4

// The record is value-initialized, so length starts at 0 and grows by one per move, and unused
// slots stay zero.
PV_Record Line_Of(std::initializer_list<Move> moves, int32_t score) {
    PV_Record record{};
    for (Move m : moves) record.move[record.length++] = m;
    record.score_move = score;
    return record;
}

// Each row gives the text under the three suffix modes: None always gives the bare four
// characters; Promotions adds the piece letter to promotions alone; All_But_En_Passant also adds a
// space to castling, plain captures and the zero word, while en passant stays bare.
TEST(MoveText, SuffixVariants) {
    struct Row { Move move; const char* none; const char* promotions; const char* all_but_en_passant; };
    const Row rows[] = {
        {PROMOTE_KNIGHT, "e7e8", "e7e8n", "e7e8n"},
        {PROMOTE_QUEEN, "e7e8", "e7e8q", "e7e8q"},
        {TAKE_PROMOTE_ROOK, "d2c1", "d2c1r", "d2c1r"},
        {TAKE_PROMOTE_KNIGHT, "b7a8", "b7a8n", "b7a8n"},
        {EN_PASSANT, "e5d6", "e5d6", "e5d6"},
        {CASTLE, "e1g1", "e1g1", "e1g1 "},
        {CAPTURE, "a1h8", "a1h8", "a1h8 "},
        {0, "a1a1", "a1a1", "a1a1 "},  // the empty word
    };
    for (const Row& r : rows) {
        // Six bytes hold four square characters, at most one suffix character and the terminator.
        char text[6];
        EXPECT_EQ(Move_Text(r.move, Suffix::None, text), 4);
        EXPECT_STREQ(text, r.none);
        Move_Text(r.move, Suffix::Promotions, text);
        EXPECT_STREQ(text, r.promotions);
        const int length = Move_Text(r.move, Suffix::All_But_En_Passant, text);
        EXPECT_STREQ(text, r.all_but_en_passant);
        // The returned length counts the suffix, so "a1h8 " gives 5.
        EXPECT_EQ(length, static_cast<int>(std::string(r.all_but_en_passant).size()));
    }
}

// The rows run in order against the shared last_info_score and last_info_depth, so each
// expectation depends on the row before. The score sign follows the side: -35 with colour 0 prints
// cp 35. 997000 prints mate 3 and 996000 for black prints mate -4. Nodes print as 32 signed bits,
// so 2^32 + 5 prints 5.
TEST(RootInfo, LinesFollowTheLastScoreAndDepthWritten) {
    struct Row {
        const char* what;
        int32_t score;
        uint8_t depth;
        PV_Record record;
        uint8_t colour;
        uint64_t nodes;
        std::string expected;
    };
    // This line's score of 1197 matches the first three rows, so none of them reaches the ERROR
    // LINE branch that the last row shows.
    const PV_Record promotion = Line_Of({PROMOTE_QUEEN, KING_STEP}, 1197);
    const Row rows[] = {
        {"first line", 1197, 2, promotion, 1, 8,
         "info  depth 2 seldepth 2 score cp 1197 nodes 8 pv e7e8q c3d4  \n"},
        {"same score and depth", 1197, 2, promotion, 1, 9, "\n"},
        {"same score, new depth", 1197, 3, promotion, 1, 20,
         "\ninfo  depth 3 seldepth 2 score cp 1197 nodes 20 pv e7e8q c3d4  \n"},
        {"black to move, en passant and a knight promotion", -35, 3,
         Line_Of({EN_PASSANT, PROMOTE_KNIGHT}, -35), 0, 21,
         "info  depth 3 seldepth 2 score cp 35 nodes 21 pv e5d6 e7e8n \n"},
        {"mate for the side to move", 997000, 3, Line_Of({CAPTURE, KING_STEP, CASTLE}, 997000), 1, 100,
         "info  depth 3 seldepth 3 score mate 3 nodes 100 pv a1h8  c3d4  e1g1  \n"},
        {"mate against black to move", 996000, 4, Line_Of({CAPTURE, KING_STEP, CASTLE, CAPTURE}, 996000), 0, 5,
         "info  depth 4 seldepth 4 score mate -4 nodes 5 pv a1h8  c3d4  e1g1  a1h8  \n"},
        {"mated at the root", -1000000, 1, Line_Of({}, -1000000), 1, 0,
         "info  depth 1 seldepth 0 score mate 0 nodes 0 pv \n"},
        {"threshold is centipawns", 900000, 1, Line_Of({CAPTURE}, 900000), 1, 1,
         "info  depth 1 seldepth 1 score cp 900000 nodes 1 pv a1h8  \n"},
        {"minus the threshold", -900000, 1, Line_Of({CAPTURE}, -900000), 1, 1,
         "info  depth 1 seldepth 1 score cp -900000 nodes 1 pv a1h8  \n"},
        {"nodes in 32 signed bits", 12, 2, Line_Of({CAPTURE}, 12), 1, (uint64_t{1} << 32) + 5,
         "info  depth 2 seldepth 1 score cp 12 nodes 5 pv a1h8  \n"},
        {"nodes past 2^31", 13, 2, Line_Of({CAPTURE}, 13), 1, uint64_t{1} << 31,
         "info  depth 2 seldepth 1 score cp 13 nodes -2147483648 pv a1h8  \n"},
        {"line of another score", 50, 2, Line_Of({CAPTURE}, 40), 1, 7,
         "info  depth 2 seldepth 1 score cp 50 nodes 7\nERROR LINE \n value = 50\n"
         " p_PV_best_point.score_move = 40\n**********************\n  \n\n"},
    };
    // Starting from zero makes the first row count as new; a row with score 0 at depth 0 would
    // print only the newline.
    last_info_score = 0;
    last_info_depth = 0;
    for (const Row& r : rows) {
        testing::internal::CaptureStdout();
        Print_Root_Info(r.score, r.depth, &r.record, r.colour, r.nodes);
        // Root reports are held back, so without this flush the captured text would miss the row's
        // line.
        Flush_Lines();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.expected) << r.what;
        // The globals take each row's score and depth, even for the repeated row that prints no
        // report.
        EXPECT_EQ(last_info_score, r.score) << r.what;
        EXPECT_EQ(last_info_depth, r.depth) << r.what;
    }
}

// Score 0 at depth 0 equals the reset state, so the call counts as a repeat and sends only the
// newline.
TEST(RootInfo, ScoreZeroAtDepthZeroMatchesTheStartingState) {
    last_info_score = 0;
    last_info_depth = 0;
    const PV_Record line = Line_Of({KING_STEP}, 0);
    testing::internal::CaptureStdout();
    Print_Root_Info(0, 0, &line, 1, 3);
    Flush_Lines();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
}

TEST(SearchLines, CurrmoveIterationAndBestmove) {
    Move_List list{};
    list.move[0] = CASTLE;
    list.move[1] = PROMOTE_KNIGHT;
    list.move_count = 2;
    testing::internal::CaptureStdout();
    // The arguments after the list are the move number, the list index and the depth; currmove
    // prints the bare four characters, so e7e8n appears as e7e8.
    Print_Currmove(&list, 2, 1, 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "info currmove e7e8 currmovenumber 2 depth 7\n");

    const PV_Record line = Line_Of({PROMOTE_KNIGHT, EN_PASSANT, CASTLE}, 1198);
    testing::internal::CaptureStdout();
    // Iteration lines print moves with their promotion letters and no trailing spaces. This
    // centipawn score returns false.
    EXPECT_FALSE(Print_Iteration_Info(800, 3, &line, 1198, 1, 53));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "info  nps 800 depth 3 seldepth 3 score cp 1198 nodes 53 pv e7e8n e5d6 e1g1 \n");

    const PV_Record mated = Line_Of({CASTLE, KING_STEP}, 998000);
    testing::internal::CaptureStdout();
    // nps also prints in 32 bits, so 2^32 + 6600 shows as 6600. With colour 0, 998000 prints mate
    // -2, and this call returns true.
    EXPECT_TRUE(Print_Iteration_Info((uint64_t{1} << 32) + 6600, 2, &mated, 998000, 0, 66));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "info  nps 6600 depth 2 seldepth 2 score mate -2 nodes 66 pv e1g1 c3d4 \n");

    testing::internal::CaptureStdout();
    Print_Bestmove(PROMOTE_KNIGHT);
    Print_Bestmove(CASTLE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bestmove e7e8n\nbestmove e1g1\n");
}

// Standard output sent to a scratch file, which is read back without flushing anything: what the file holds is
// what has left the engine.
class Sent_Output {
public:
    // stdout is flushed before descriptor 1 is redirected so that text buffered earlier does not
    // land in the file. If fopen fails, nothing is redirected and Open reports false.
    Sent_Output() : file_(std::fopen(PATH, "w+b")) {
        std::fflush(stdout);
        if (file_ == nullptr) return;
        saved_ = dup(1);
        dup2(fileno(file_), 1);
    }
    ~Sent_Output() {
        // The flush comes before the restore so that leftover buffered text goes to the file, not
        // the terminal.
        std::fflush(stdout);
        if (file_ == nullptr) return;
        dup2(saved_, 1);
        close(saved_);
        std::fclose(file_);
        std::remove(PATH);
    }
    bool Open() const { return file_ != nullptr; }
    // Reading through the file's own stream after a seek sees exactly the bytes written to
    // descriptor 1; stdout is not flushed, so its buffered text does not count.
    std::string Text() {
        std::fseek(file_, 0, SEEK_SET);
        std::string text;
        char buffer[256];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, got);
        return text;
    }

private:
    // The path is relative to the working directory, and the destructor removes the file.
    static constexpr const char* PATH = "sent_output.txt";
    std::FILE* file_;
    int saved_;
};

// A root report is held back until the next line of the search, and then leaves before it; at the end of the
// root moves it is sent on by itself, and a fixed text never overtakes it.
TEST(SearchLines, RootReportLeavesBeforeTheNextLine) {
    last_info_score = 0;
    last_info_depth = 0;
    Move_List list{};
    list.move[0] = PROMOTE_KNIGHT;
    list.move_count = 1;
    const PV_Record line = Line_Of({CAPTURE}, 35);
    const std::string report = "info  depth 3 seldepth 1 score cp 35 nodes 21 pv a1h8  ";
    Sent_Output sent;
    ASSERT_TRUE(sent.Open());

    Print_Root_Info(35, 3, &line, 1, 21);
    // A root report alone sends nothing yet.
    EXPECT_EQ(sent.Text(), "");
    // The next search line pushes the held report out ahead of itself.
    Print_Currmove(&list, 2, 0, 3);
    const std::string both = sent.Text();
    const size_t at_report = both.find(report), at_currmove = both.find("info currmove e7e8 currmovenumber 2 depth 3");
    EXPECT_NE(at_report, std::string::npos) << both;
    EXPECT_NE(at_currmove, std::string::npos) << both;
    EXPECT_LT(at_report, at_currmove) << both;

    Print_Root_Info(35, 4, &line, 1, 22);
    // With no later line, Flush_Lines sends the held report by itself.
    Flush_Lines();
    EXPECT_NE(sent.Text().find("depth 4 seldepth 1 score cp 35 nodes 22"), std::string::npos);

    const PV_Record better = Line_Of({CAPTURE}, 36);
    Print_Root_Info(36, 4, &better, 1, 23);
    // A fixed text also pushes out the held report before it, so the better score comes first.
    Print_Text("bestmove (none)\n");
    const std::string last = sent.Text();
    EXPECT_LT(last.find("score cp 36"), last.find("bestmove (none)")) << last;
    EXPECT_NE(last.find("bestmove (none)"), std::string::npos) << last;
}

}  // namespace

// Whole sessions replayed against their recorded output, byte for byte but for the speed figure, through the
// system's pipes as a GUI starts the engine (on Windows too, where lines must still end in a line feed alone).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_runner.h"
#include "engine_text.h"
#include "transcripts.h"

namespace {

namespace fs = std::filesystem;

TEST(Mask_Nps, MasksOnlyTheSpeedFigure) {
    EXPECT_EQ(Mask_Nps("info nodes 120 nps 5300 time 3\nnps 7\nnps x"), "info nodes 120 nps # time 3\nnps #\nnps #x");
}

TEST(Transcripts, DirectoryHoldsSessions) { EXPECT_FALSE(Transcript_Names().empty()) << TRANSCRIPTS; }

class Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Transcript, OutputMatchesTheRecord) {
    const fs::path base = TRANSCRIPTS / GetParam();
    const std::string expected = Read_File(fs::path(base).replace_extension(".out"));
    ASSERT_FALSE(expected.empty());
    const Engine_Result r = Run_Engine(Read_File(fs::path(base).replace_extension(".in")), {.timeout_ms = 600000});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.errors, "");
    const std::string actual = Mask_Nps(r.output);
    EXPECT_TRUE(actual == Mask_Nps(expected)) << First_Difference(actual, Mask_Nps(expected));
}

INSTANTIATE_TEST_SUITE_P(Shared, Transcript, testing::ValuesIn(Transcript_Names()), Transcript_Test_Name);

}  // namespace

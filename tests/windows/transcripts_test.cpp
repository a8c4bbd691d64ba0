// The recorded sessions replayed through Windows pipes, as a GUI starts the engine: the same bytes as on any
// other system but for the speed figure. Lines end in a line feed alone, so line ends are compared too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "windows/engine_process.h"
#include "engine_text.h"
#include "transcripts.h"

namespace {

namespace fs = std::filesystem;

TEST(Windows_Transcripts, DirectoryHoldsSessions) { EXPECT_FALSE(Transcript_Names().empty()) << TRANSCRIPTS; }

class Windows_Transcript : public testing::TestWithParam<std::string> {};

TEST_P(Windows_Transcript, OutputMatchesTheRecord) {
    const fs::path base = TRANSCRIPTS / GetParam();
    const std::string expected = Mask_Nps(Read_File(fs::path(base).replace_extension(".out")));
    ASSERT_FALSE(expected.empty());
    const Engine_Result r = Run_Engine(Read_File(fs::path(base).replace_extension(".in")), {.timeout_ms = 600000});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.errors, "");
    const std::string actual = Mask_Nps(r.output);
    EXPECT_TRUE(actual == expected) << First_Difference(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Shared, Windows_Transcript, testing::ValuesIn(Transcript_Names()), Transcript_Test_Name);

}  // namespace

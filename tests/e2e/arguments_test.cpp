// The engine's command-line arguments: what each prints, the exit statuses, and the bench's last line, which
// engine-testing frameworks read.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/engine_pipe.h"

namespace {

Engine_Result Run_With(const std::string& program, const std::vector<std::string>& arguments) {
    Engine_Run_Options options;
    options.engine = program;
    options.arguments = arguments;
    return Run_Engine(std::vector<Input_Piece>{}, options);
}

// The report without the lines that hold times, which differ from one run to the next.
std::string Untimed_Lines(const std::string& report) {
    std::istringstream lines(report);
    std::string kept, line;
    while (std::getline(lines, line)) {
        if (line.rfind("Time:", 0) == 0 || line.rfind("NPS:", 0) == 0 || line.rfind("Visited per second:", 0) == 0) {
            continue;
        }
        kept += line + "\n";
    }
    return kept;
}

TEST(Engine_Arguments, VersionIsTheBuildsVersion) {
    const Engine_Result run = Run_With(ORLEM_ENGINE, {"--version"});
    EXPECT_EQ(run.output, std::string("orlem ") + ORLEM_VERSION + "\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_status, 0);
}

TEST(Engine_Arguments, HelpNamesEveryArgument) {
    const Engine_Result run = Run_With(ORLEM_ENGINE, {"--help"});
    EXPECT_EQ(run.output.rfind("Usage: orlem ", 0), 0u) << run.output;
    for (const char* named : {"bench [DEPTH]", "--help", "--version", ORLEM_VERSION}) {
        EXPECT_NE(run.output.find(named), std::string::npos) << named;
    }
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_status, 0);
}

// Anything else is refused before the engine does anything: a message naming the argument on standard error,
// nothing on standard output, exit status 2.
TEST(Engine_Arguments, RefusesWhatItDoesNotKnow) {
    struct Refused_Case {
        std::vector<std::string> arguments;
        std::string named;  // the argument the message quotes
    };
    const Refused_Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"-h"}, "-h"},
        {{"uci"}, "uci"},
        {{""}, ""},
        {{"bench", "0"}, "0"},
        {{"bench", "51"}, "51"},
        {{"bench", "-9"}, "-9"},
        {{"bench", "9x"}, "9x"},
        {{"bench", "nine"}, "nine"},
        {{"bench", "9", "extra"}, "extra"},
        {{"--version", "--help"}, "--help"},
        {{"--help", "bench"}, "bench"},
    };
    for (const Refused_Case& c : cases) {
        const Engine_Result run = Run_With(ORLEM_ENGINE, c.arguments);
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(run.exit_status, 2) << shown;
        EXPECT_EQ(run.output, "") << shown;
        EXPECT_EQ(run.errors.rfind("orlem: ", 0), 0u) << shown << ": " << run.errors;
        EXPECT_NE(run.errors.find("'" + c.named + "'"), std::string::npos) << shown << ": " << run.errors;
    }
}

// "orlem bench" is orlem-bench's report followed by one line with the node total and the speed. A small depth
// keeps the test short in the sanitizer build; the signature depth is checked by bench_signature_engine.
TEST(Engine_Arguments, BenchIsTheToolsBenchAndEndsWithNodesAndSpeed) {
    const Engine_Result engine = Run_With(ORLEM_ENGINE, {"bench", "3"});
    const Engine_Result tool = Run_With(ORLEM_BENCH, {"3"});
    ASSERT_EQ(engine.exit_status, 0) << engine.errors;
    ASSERT_EQ(tool.exit_status, 0) << tool.errors;

    const size_t last_line = engine.output.rfind('\n', engine.output.size() - 2) + 1;
    EXPECT_EQ(Untimed_Lines(engine.output.substr(0, last_line)), Untimed_Lines(tool.output));

    std::smatch nodes_line;
    const std::string last = engine.output.substr(last_line);
    ASSERT_TRUE(std::regex_match(last, nodes_line, std::regex("([0-9]+) nodes ([0-9]+) nps\n"))) << last;
    EXPECT_NE(tool.output.find("\nNodes: " + nodes_line[1].str() + "\n"), std::string::npos) << last;
    EXPECT_GT(std::stoull(nodes_line[2].str()), 0u);
}

}  // namespace

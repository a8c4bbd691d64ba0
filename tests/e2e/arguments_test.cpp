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

// The report without the figures that hold times, which differ from one run to the next: the timed lines are
// left out, and the engine's last line keeps its node total only.
std::string Untimed_Lines(const std::string& report) {
    std::istringstream lines(report);
    std::string kept, line;
    while (std::getline(lines, line)) {
        if (line.rfind("Time:", 0) == 0 || line.rfind("NPS:", 0) == 0 || line.rfind("Visited per second:", 0) == 0) {
            continue;
        }
        kept += std::regex_replace(line, std::regex("^([0-9]+ nodes) [0-9]+ nps$"), "$1") + "\n";
    }
    return kept;
}

TEST(Engine_Arguments, VersionIsTheBuildsVersion) {
    const Engine_Result run = Run_With(Engine_Under_Test(), {"--version"});
    EXPECT_EQ(run.output, std::string("orlem ") + ORLEM_VERSION + "\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_status, 0);
}

TEST(Engine_Arguments, HelpNamesEveryArgument) {
    const Engine_Result run = Run_With(Engine_Under_Test(), {"--help"});
    EXPECT_EQ(run.output.rfind("Usage: orlem ", 0), 0u) << run.output;
    for (const char* named : {"bench [DEPTH [HASH_MB]]", "--help", "--version", ORLEM_VERSION}) {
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
        {{"bench", "9", "0"}, "0"},
        {{"bench", "9", "1025"}, "1025"},
        {{"bench", "9", "16MB"}, "16MB"},
        {{"bench", "9", "-1"}, "-1"},
        {{"bench", "9", "16", "extra"}, "extra"},
        {{"--version", "--help"}, "--help"},
        {{"--help", "bench"}, "bench"},
    };
    for (const Refused_Case& c : cases) {
        const Engine_Result run = Run_With(Engine_Under_Test(), c.arguments);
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
    const Engine_Result engine = Run_With(Engine_Under_Test(), {"bench", "3"});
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

// The table size is the bench's second number: at the default size the report is the one without it, and at
// another size the table, not the search, differs, so a depth whose tree overflows the default table searches a
// different number of nodes.
TEST(Engine_Arguments, BenchTableSizeIsTheSecondNumber) {
    const Engine_Result plain = Run_With(Engine_Under_Test(), {"bench", "3"});
    const Engine_Result default_size = Run_With(Engine_Under_Test(), {"bench", "3", "1"});
    const Engine_Result larger = Run_With(Engine_Under_Test(), {"bench", "3", "16"});
    for (const Engine_Result* run : {&plain, &default_size, &larger}) ASSERT_EQ(run->exit_status, 0) << run->errors;
    EXPECT_EQ(Untimed_Lines(default_size.output), Untimed_Lines(plain.output));

    const auto nodes_of = [](const std::string& report) {
        std::smatch nodes_line;
        return std::regex_search(report, nodes_line, std::regex("\nNodes: ([0-9]+)\n")) ? nodes_line[1].str() : "";
    };
    ASSERT_NE(nodes_of(plain.output), "") << plain.output;
    ASSERT_NE(nodes_of(larger.output), "") << larger.output;
    EXPECT_NE(nodes_of(larger.output), nodes_of(plain.output));
}

}  // namespace

// The engine's command-line arguments: the bench, the help text and the version.
#include "cli/arguments.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "bench/bench.h"
#include "platform/platform.h"

namespace {

// The exit status of a command line that cannot be carried out, as for other command-line programs.
constexpr int EXIT_USAGE = 2;

void Print_Help(const char* version) {
    std::printf(
        "Usage: orlem [bench [DEPTH] | --help | --version]\n"
        "\n"
        "Orlem %s, a chess engine that speaks UCI. With no argument it reads UCI commands on\n"
        "standard input and answers on standard output, as a chess GUI expects.\n"
        "\n"
        "  bench [DEPTH]  search the bench positions to DEPTH (%d to %d, default %d), then print\n"
        "                 the node total and the speed; the last line reads \"N nodes S nps\"\n"
        "  --help         print this text\n"
        "  --version      print the version\n",
        version, BENCH_MIN_DEPTH, BENCH_MAX_DEPTH, BENCH_DEFAULT_DEPTH);
}

// Says on standard error what is wrong with an argument.
int Refuse(const char* problem, const char* argument) {
    std::fprintf(stderr, "orlem: %s '%s' (orlem --help lists the arguments)\n", problem, argument);
    return EXIT_USAGE;
}

// The whole text as a bench depth; false for anything else, a number out of range included.
bool Read_Depth(const char* text, int* depth) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, *depth);
    return error == std::errc() && stop == end && *depth >= BENCH_MIN_DEPTH && *depth <= BENCH_MAX_DEPTH;
}

// "bench [DEPTH]": the bench's report, then the line that testing frameworks read.
int Bench_Argument(int argc, const char* const* argv) {
    int depth = BENCH_DEFAULT_DEPTH;
    if (argc > 2 && !Read_Depth(argv[2], &depth)) {
        std::fprintf(stderr, "orlem: the bench depth is a whole number from %d to %d, not '%s'\n", BENCH_MIN_DEPTH,
                     BENCH_MAX_DEPTH, argv[2]);
        return EXIT_USAGE;
    }
    if (argc > 3) return Refuse("unexpected argument", argv[3]);
    const Bench_Totals totals = Run_Bench(depth);
    std::printf("%llu nodes %llu nps\n", static_cast<unsigned long long>(totals.nodes),
                static_cast<unsigned long long>(Bench_Speed(totals)));
    return 0;
}

}  // namespace

int Run_Arguments(int argc, const char* const* argv, const char* version) {
    Set_Up_Streams();  // as the command loop writes: lines end in a line feed on every system
    const std::string_view first = argv[1];
    if (first == "bench") return Bench_Argument(argc, argv);
    if (first != "--help" && first != "--version") return Refuse("unknown argument", argv[1]);
    if (argc > 2) return Refuse("unexpected argument", argv[2]);
    if (first == "--help") {
        Print_Help(version);
    } else {
        std::printf("orlem %s\n", version);
    }
    return 0;
}

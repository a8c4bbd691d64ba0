// The engine's command-line arguments: the bench, the help text and the version.
#include "cli/arguments.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "bench/bench.h"
#include "hash/table.h"
#include "platform/platform.h"

namespace {

// The exit status of a command line that cannot be carried out, as for other command-line programs.
constexpr int EXIT_USAGE = 2;

void Print_Help(const char* version) {
    std::printf(
        "Usage: orlem [bench [DEPTH [HASH_MB]] | --help | --version]\n"
        "\n"
        "Orlem %s, a chess engine that speaks UCI. With no argument it reads UCI commands on\n"
        "standard input and answers on standard output, as a chess GUI expects.\n"
        "\n"
        "  bench [DEPTH [HASH_MB]]\n"
        "                 search the bench positions to DEPTH (%d to %d, default %d) with a table of\n"
        "                 HASH_MB megabytes (%u to %u, default %u), then print the node total and the\n"
        "                 speed; the last line reads \"N nodes S nps\"\n"
        "  --help         print this text\n"
        "  --version      print the version\n",
        version, BENCH_MIN_DEPTH, BENCH_MAX_DEPTH, BENCH_DEFAULT_DEPTH, unsigned{HASH_MIN_MEGABYTES},
        unsigned{HASH_MAX_MEGABYTES}, unsigned{HASH_DEFAULT_MEGABYTES});
}

// Says on standard error what is wrong with an argument.
int Refuse(const char* problem, const char* argument) {
    std::fprintf(stderr, "orlem: %s '%s' (orlem --help lists the arguments)\n", problem, argument);
    return EXIT_USAGE;
}

// The whole text as a number from least to most; false for anything else, a number out of range included.
bool Read_Whole_Number(const char* text, int least, int most, int* number) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, *number);
    return error == std::errc() && stop == end && *number >= least && *number <= most;
}

// Says on standard error which of the bench's numbers is wrong and what it may be.
int Refuse_Number(const char* what, int least, int most, const char* argument) {
    std::fprintf(stderr, "orlem: the bench %s is a whole number from %d to %d, not '%s'\n", what, least, most,
                 argument);
    return EXIT_USAGE;
}

// "bench [DEPTH [HASH_MB]]": the bench's report, then the line that testing frameworks read.
int Bench_Argument(int argc, const char* const* argv) {
    int depth = BENCH_DEFAULT_DEPTH;
    if (argc > 2 && !Read_Whole_Number(argv[2], BENCH_MIN_DEPTH, BENCH_MAX_DEPTH, &depth))
        return Refuse_Number("depth", BENCH_MIN_DEPTH, BENCH_MAX_DEPTH, argv[2]);
    int megabytes = HASH_DEFAULT_MEGABYTES;
    if (argc > 3 && !Read_Whole_Number(argv[3], HASH_MIN_MEGABYTES, HASH_MAX_MEGABYTES, &megabytes))
        return Refuse_Number("table size in megabytes", HASH_MIN_MEGABYTES, HASH_MAX_MEGABYTES, argv[3]);
    if (argc > 4) return Refuse("unexpected argument", argv[4]);
    const Bench_Totals totals = Run_Bench(depth, static_cast<uint16_t>(megabytes));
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

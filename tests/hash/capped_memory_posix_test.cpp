// The transposition table where memory runs short: a resize that cannot be had (POSIX: the address space is
// capped in a child process).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "hash/table.h"

namespace {

#if !defined(__SANITIZE_ADDRESS__)
constexpr rlim_t ROOM_BYTES = rlim_t{256} << 20;

// Caps this process's address space a little above what it uses; false when that cannot be done.
bool Cap_Address_Space() {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) return false;
    std::fclose(statm);
    const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + ROOM_BYTES;
    const rlimit limit{cap, cap};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// Whether a capped address space refuses a mapping larger than its room. qemu's user-mode emulator, for one,
// accepts the cap but does not apply it to the program it runs (the cap would bind the emulator itself).
bool Address_Space_Cap_Holds() {
    const pid_t child = fork();
    if (child == 0) {
        const bool refused = Cap_Address_Space() && mmap(nullptr, 4 * ROOM_BYTES, PROT_READ | PROT_WRITE,
                                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED;
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In a child process: caps the address space, so that 1024 MB cannot be had, then asks for it and for a size
// that fits. Exits 0 when the table behaved.
[[noreturn]] void Resize_With_Capped_Memory(const char* output_path) {
    if (std::freopen(output_path, "wb", stdout) == nullptr) std::exit(2);
    if (!Cap_Address_Space()) std::exit(4);
    Hash_Create();
    const uint64_t old_mask = hash_mask;
    Hash_Resize(1024);
    if (hash_table == nullptr || hash_mask != old_mask) std::exit(5);
    hash_table[hash_mask + 1].move_slot.key_check = 1;  // the spare buckets are there too
    Hash_Resize(16);
    if (hash_table == nullptr || hash_mask != Hash_Bucket_Count(16) - 1) std::exit(6);
    std::fflush(stdout);
    std::exit(0);
}
#endif

// A size whose memory cannot be had leaves a table of the old size in place, and says so; a later size that fits
// is taken.
TEST(HashResize, ASizeThatCannotBeHadKeepsTheOldSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own mappings do not fit under a capped address space";
#else
    if (!Address_Space_Cap_Holds()) GTEST_SKIP() << "this system does not apply an address-space cap";
    const std::string path = testing::TempDir() + "hash_resize_no_memory";
    EXPECT_EXIT(Resize_With_Capped_Memory(path.c_str()), testing::ExitedWithCode(0), "");
    std::ifstream in(path, std::ios::binary);
    const std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(out, "info string Hash 1024 MB could not be allocated; the table keeps 1 MB\n");
    std::remove(path.c_str());
#endif
}

}  // namespace

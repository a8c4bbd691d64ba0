// The platform layer on POSIX systems: standard input is descriptor 0, and poll() looks at it without waiting.
#include "platform/platform.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t OUTPUT_BUFFER = 65536;
constexpr int STANDARD_INPUT = 0;
// The size of the large pages Linux gives on x86-64 and, with 4 KB base pages, on ARM64.
constexpr size_t LARGE_PAGE_BYTES = size_t{2} << 20;

// Looks at standard input, waiting at most the given time (0: not at all) for it to become readable.
bool Poll_Standard_Input(int milliseconds) {
    pollfd descriptor{STANDARD_INPUT, POLLIN, 0};
    if (poll(&descriptor, 1, milliseconds) <= 0) return false;
    // A hang-up, an error or a closed descriptor also counts: the next read returns at once.
    return (descriptor.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace


void Set_Up_Streams() { std::setvbuf(stdout, nullptr, _IOLBF, OUTPUT_BUFFER); }

int Read_Input(char* buffer, int capacity) {
    for (;;) {
        const ssize_t got = read(STANDARD_INPUT, buffer, static_cast<size_t>(capacity));
        if (got > 0) return static_cast<int>(got);
        if (got < 0 && errno == EINTR) continue;
        return 0;  // end of input, or a read error: nothing more will come
    }
}

bool Input_Ready() { return Poll_Standard_Input(0); }

void Wait_For_Input(int milliseconds) { Poll_Standard_Input(milliseconds); }

void* Allocate_Table_Memory(size_t bytes) {
    // Where the system can be asked for large pages (Linux), a table of at least one is aligned to them and asks.
    // Elsewhere, and for a smaller table, plain zeroed memory.
#ifdef MADV_HUGEPAGE
    if (bytes >= LARGE_PAGE_BYTES) {
        const size_t rounded = (bytes + LARGE_PAGE_BYTES - 1) / LARGE_PAGE_BYTES * LARGE_PAGE_BYTES;
        void* memory = nullptr;
        if (posix_memalign(&memory, LARGE_PAGE_BYTES, rounded) != 0) return nullptr;
        madvise(memory, rounded, MADV_HUGEPAGE);  // a request only: small pages still work if it is refused
        std::memset(memory, 0, bytes);
        return memory;
    }
#endif
    return std::calloc(bytes, 1);
}

void Release_Table_Memory(void* memory) { std::free(memory); }

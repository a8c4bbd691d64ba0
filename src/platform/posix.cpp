// The platform layer on POSIX systems: standard input is descriptor 0, and poll() looks at it without waiting.
#include "platform/platform.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr size_t OUTPUT_BUFFER = 65536;
constexpr int STANDARD_INPUT = 0;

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

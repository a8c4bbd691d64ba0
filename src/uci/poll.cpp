// The search's only contact with the outside world: input and the clock, checked at its horizon.
#include "uci/poll.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "search/colour_calls.h"
#include "search/control.h"
#include "search/limits.h"
#include "text/text.h"
#include "uci/input.h"
#include "uci/replies.h"

namespace {

constexpr uint16_t POLL_INTERVAL = 50000;
// A finished search that waits for "stop" looks at its input this often, and sleeps in between.
constexpr std::chrono::milliseconds IDLE_POLL_INTERVAL{5};

// Reads a waiting line: "quit" ends the process, "stop" the search, "isready" is answered at once,
// and anything else is kept for the command loop after the search. False when no input was waiting.
bool Poll_Input() {
    if (Input_Waiting() == 0) return false;
    char* line = search_control.input_line;
    if (Read_Line(line) != Read_Status::Line) {
        // With no limit of its own, a search that can no longer receive "stop" ends now.
        if (search_guard.open_ended) search_control.stop = 1;
        return true;
    }
    if (Strings_Equal(line, "quit")) Quit_Engine();
    if (Strings_Equal(line, "stop")) {
        search_control.stop = 1;
    } else if (Strings_Equal(line, "isready")) {
        Reply_Ready();
    } else {
        Defer_Line(line);
    }
    return true;
}

template <Colour Us>
int32_t Leaf(Board* b, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    if (search_control.poll_count > POLL_INTERVAL) {
        Poll_Input();
        search_control.poll_count = 0;
    }
    ++search_control.poll_count;
    return Quiescence<Us>(b, alpha, beta, ply, pv_node);
}

}  // namespace

void Wait_For_Stop() {
    if (!search_guard.open_ended) return;
    std::fflush(stdout);
    while (search_control.stop == 0)
        if (!Poll_Input()) std::this_thread::sleep_for(IDLE_POLL_INTERVAL);
}

int32_t Leaf_Poll_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    return Leaf<WHITE>(bitboard, alpha, beta, ply, pv_node);
}

int32_t Leaf_Poll_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    return Leaf<BLACK>(bitboard, alpha, beta, ply, pv_node);
}

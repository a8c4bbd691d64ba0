// The search's looks at its input: at the horizon while it runs, and before an open-ended search answers.
#include "search/input_poll.h"

#include "search/colour_calls.h"
#include "search/outside.h"
#include "search/state.h"

namespace {

constexpr uint16_t POLL_INTERVAL = 50000;

// One look at the input, and what it means for the search.
void Look_At_Input() {
    const Input_Event event = Poll_Input(search_control.input_line);
    if (event == Input_Event::Stop) search_control.stop = 1;
    // With no limit of its own, a search that can no longer receive "stop" ends now.
    if (event == Input_Event::Ended && search_guard.open_ended) search_control.stop = 1;
}

template <Colour Us>
int32_t Leaf(Board* b, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    Horizon_Poll();
    return Quiescence<Us>(b, alpha, beta, ply, pv_node);
}

}  // namespace

void Horizon_Poll() {
    if (search_control.poll_count > POLL_INTERVAL) {
        Look_At_Input();
        search_control.poll_count = 0;
    }
    ++search_control.poll_count;
}

int32_t Leaf_Poll_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    return Leaf<WHITE>(bitboard, alpha, beta, ply, pv_node);
}

int32_t Leaf_Poll_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    return Leaf<BLACK>(bitboard, alpha, beta, ply, pv_node);
}

void Hold_Answer_Until_Stop() {
    if (!search_guard.open_ended || search_control.stop == 1) return;
    Wait_For_Stop(search_control.input_line);
    search_control.stop = 1;
}

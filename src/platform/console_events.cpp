// The console's test of waiting input.
#include "platform/console_events.h"

namespace {

// Fewer queued events than this are never input.
constexpr uint32_t LEAST_INPUT_EVENTS = 2;

bool Ends_Line(const Console_Event& event) {
    return event.key_down && (event.character == '\r' || event.character == '\n');
}

}  // namespace

bool Console_Line_Waiting(const Console_Event* events, uint32_t count) {
    if (count < LEAST_INPUT_EVENTS) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (Ends_Line(events[i])) return true;
    return false;
}

// The console's test of waiting input: a line is there to read only once its Enter key has been pressed.
#include "platform/console_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Events of keys typed in order: each key pressed, then released; "\r" is the Enter key.
std::vector<Console_Event> Typed(const std::string& keys) {
    std::vector<Console_Event> events;
    for (const char key : keys) {
        events.push_back({true, key});
        events.push_back({false, key});
    }
    return events;
}

TEST(Console_Line_Waiting, OnlyAWholeLineCounts) {
    const Console_Event focus_change{false, 0};
    const Console_Event enter_pressed{true, '\r'};
    const Console_Event enter_released{false, '\r'};
    const struct {
        const char* what;
        std::vector<Console_Event> events;
        bool waiting;
    } rows[] = {
        {"nothing queued", {}, false},
        {"one event alone, even the Enter key", {enter_pressed}, false},
        {"a focus change and a released key", {focus_change, enter_released}, false},
        {"a word without its Enter", Typed("stop"), false},
        {"a key still held down", {{true, 's'}, {true, 't'}}, false},
        {"a whole line", Typed("stop\r"), true},
        {"Enter alone: the empty line", Typed("\r"), true},
        {"Enter pressed, not yet released, after other events", {focus_change, enter_pressed}, true},
        {"a line feed typed as Ctrl+Enter", Typed("isready\n"), true},
        {"a whole line and the start of the next", Typed("isready\rst"), true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Console_Line_Waiting(row.events.data(), static_cast<uint32_t>(row.events.size())), row.waiting)
            << row.what;
}

}  // namespace

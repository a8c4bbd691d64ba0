// The console's test of waiting input, apart from the console calls so that it can be tested on any system.
#pragma once

#include <cstdint>

// One queued console input event, as far as the test looks at it.
struct Console_Event {
    bool key_down;   // a key event of a key being pressed
    char character;  // the character that key types; 0 for none and for events other than keys
};

// True when the queued events hold a line that a read can take without waiting: two events or more (one alone,
// such as a released key or a change of focus, is not input) and, among them, the Enter key pressed, since a
// console read returns only once its line is complete.
bool Console_Line_Waiting(const Console_Event* events, uint32_t count);

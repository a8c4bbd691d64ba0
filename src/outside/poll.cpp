// The front end's side of the search's looks at its input (search/outside.h): a line read while the search runs
// is answered, kept for later, or turned into an event for the search.
#include <cstdio>

#include "outside/input.h"
#include "outside/replies.h"
#include "platform/platform.h"
#include "search/outside.h"
#include "text/text.h"

namespace {

// A finished search that waits for "stop" looks at its input at least this often, and waits for it in between.
constexpr int IDLE_POLL_MILLISECONDS = 5;

}  // namespace

// "quit" ends the process, "stop" stops the search, "isready" is answered at once, and anything else is kept for
// the command loop after the search.
Input_Event Poll_Input(char* line) {
    if (Input_Waiting() == 0) return Input_Event::Idle;
    if (Read_Line(line) != Read_Status::Line) return Input_Event::Ended;
    if (Strings_Equal(line, "quit")) Quit_Engine();
    if (Strings_Equal(line, "stop")) return Input_Event::Stop;
    if (Strings_Equal(line, "isready")) Reply_Ready(); else Defer_Line(line);
    return Input_Event::Handled;
}

void Wait_For_Stop(char* line) {
    Flush_Lines();
    std::fflush(stdout);
    for (;;) {
        const Input_Event event = Poll_Input(line);
        if (event == Input_Event::Stop || event == Input_Event::Ended) return;
        if (event == Input_Event::Idle) Wait_For_Input(IDLE_POLL_MILLISECONDS);
    }
}

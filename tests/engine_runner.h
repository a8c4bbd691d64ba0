// The runner of the engine as a child process for the tests that drive it as a GUI does: POSIX pipes, or on
// Windows the anonymous pipes of CreatePipe. Both give Run_Engine, Input_Piece, Engine_Run_Options and
// Engine_Result with the same fields, so one test body runs through either.
#pragma once

#ifdef _WIN32
#include "windows/engine_process.h"
#else
#include "e2e/engine_pipe.h"
#endif

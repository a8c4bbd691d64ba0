// The engine's command-line arguments. With none the engine runs its command loop; the arguments are for
// people and for engine-testing frameworks, which run "ENGINE bench" and read its last lines.
#pragma once

// Carries out the arguments after the program's name (argc > 1) and returns the process's exit status: 0 when
// done, 2 for an argument it does not know. version is the release's number, as "1.0.0".
int Run_Arguments(int argc, const char* const* argv, const char* version);

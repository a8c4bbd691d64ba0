// The engine: the command loop, or what its command-line arguments ask for.
#include "cli/arguments.h"
#include "uci/loop.h"

int main(int argc, char** argv) { return argc > 1 ? Run_Arguments(argc, argv, ORLEM_VERSION) : Command_Loop(); }

/*
 * Hands the platform RunGames, which never returns: quitting goes through DosTerminate.
 */
#include "platform/platform.h"
#include "runner/runner.h"

int main(int argc, char** argv) { return pc::RunProgram("runner", argc, argv, runner::RunGames); }

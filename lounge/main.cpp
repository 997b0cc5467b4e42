// The lounge level program.
#include "lounge/lounge_program.h"
#include "platform/platform.h"

int main(int argc, char** argv) { return pc::RunProgram("lounge", argc, argv, lounge::RunLoungeLevel); }

// The street level program.
#include "platform/platform.h"
#include "streets/street_program.h"

int main(int argc, char** argv) { return pc::RunProgram("streets", argc, argv, streets::RunStreetLevel); }

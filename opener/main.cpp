/*
 * Runs the opener under the platform layer, passing on its arguments.
 */
#include "opener/opener.h"
#include "platform/platform.h"

int main(int argc, char** argv) { return pc::RunProgram("opener", argc, argv, opener::RunOpener); }

/*
 * Starts the foundry level by handing RunFoundryLevel to pc::RunProgram.
 */
#include "foundry/foundry_program.h"
#include "platform/platform.h"

int main(int argc, char** argv) { return pc::RunProgram("foundry", argc, argv, foundry::RunFoundryLevel); }

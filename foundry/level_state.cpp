/*
 * Keeps the level's one shared record; resetting rebuilds its defaults.
 */
#include "foundry/level_state.h"

LevelState foundry;

void ResetLevelState() { foundry = LevelState{}; }

#include "foundry/level_state.h"

LevelState level;

void ResetLevelState() { level = LevelState{}; }

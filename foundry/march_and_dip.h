// The time-limit march along the bottom of the screen, the dip that
// swallows the hero and lets him climb out elsewhere, and the finale.
#pragma once

#include <cstdint>

#include "foundry/walk_map.h"

namespace foundry {

constexpr int16_t MARCH_LIMIT_X = 152;
// Where the hero comes up (his x is the entry minus 8); -1 none.
constexpr int16_t DipXTable[ROOMS] = {96, 264, 304, 104, 144, -1, 64, 64, 8, 72, -1};

void UpdateTimeLimitMarch();
void UpdateDip();

}  // namespace foundry

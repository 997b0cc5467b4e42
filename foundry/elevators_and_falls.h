// The Up input (elevators, room specials, pick-ups), the elevators, the
// two falls and the pit fall with its strike.
#pragma once

#include <cstdint>

#include "foundry/walk_map.h"

namespace foundry {

// 1 an up elevator (entered below), -1 a down elevator, 0 none.
constexpr int8_t ElevatorDirection[ROOMS] = {1, -1, 0, 1, -1, 0, -1, 1, 0, -1, 1};
constexpr int8_t HoleFallSteps[18] = {2, 3, 4, 7, 7, 10, 11, 12, 14, 16, -4, -3, -2, -1, 0, 1, 2, 3};
constexpr uint8_t PitFallPictures[5] = {17, 39, 40, 41, 42};

void HandleUpKey();
void UpdateElevator();
void UpdateFall();
void FallIntoPit();
// A fall that cuts a hide short ends it as the hide's own end would, so
// the hero can be caught again.
void EndHideCutShort();

}  // namespace foundry

// The room creatures: patrol, amusement, stun and the balloon flight, the
// catch and its box tests, and what leaving a room does to its creature.
#pragma once

#include <cstdint>

namespace foundry {

void UpdateRoomCreature();
void CheckCreatureCatch();
bool TestCreatureTouch(int16_t a_x, int16_t b_x, int16_t a_y, int16_t b_y);
bool TestOverlapWide(int16_t a_x, int16_t b_x, int16_t a_y, int16_t b_y);
// a is the 24-pixel box, b the 8-pixel one.
bool TestOverlapNarrow(int16_t a_x, int16_t b_x, int16_t a_y, int16_t b_y);
// The room-leave rule for the room being left.
void ResetCreatureOnLeave(uint16_t room);
// Its second half alone: a creature flying away is gone for good.
void EndCreatureFlight();

}  // namespace foundry

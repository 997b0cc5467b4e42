// The rider's controls: speed, lane changes, the two jump arcs (street
// jumps and jumps from a ledge) with their landings, and riding on a ledge.
#pragma once

#include <cstdint>

#include "common/sprite.h"
#include "streets/street_state.h"

namespace streets {

constexpr int JUMP_ARC_STEPS = 27;
constexpr int DROP_ARC_STEPS = 28;
constexpr int LANE_CHANGE_STEPS = 8;
constexpr uint16_t LAST_ARC_STEP = 25;

extern const JumpStep jump_arc[JUMP_ARC_STEPS];
extern const JumpStep drop_arc[DROP_ARC_STEPS];
extern const int16_t lane_steps_down[LANE_CHANGE_STEPS];
extern const int16_t lane_steps_up[LANE_CHANGE_STEPS];

void SlowRider();
void SpeedUpRider();
void StartLaneChangeNear();
void StartLaneChangeFar();
void StepLaneChange();
void UpdateRiderJump();
void PoseRiderOnLedge();
void PoseHoldOnLedge();

// Height in rows of rider picture p.
int16_t RiderPictureHeight(uint16_t p);
// Draws `sprite` with the size of `picture` (BlitRiderToStreet).
void BlitRiderPicture(SpriteRecord& sprite, const PictureEntry& picture);

}  // namespace streets

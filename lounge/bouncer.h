// The bouncer: a patrol back and forth along the bottom of the club on a
// duty schedule, the grab when the hero passes the first step of table 5
// or 6 near him, the throw animation, and the thrown-out scene that costs
// a strike and leads on to play, to the game-over ending or to time up.
#pragma once

#include <cstdint>

#include "lounge/lounge_state.h"

namespace lounge {

struct ThrowStep {
  int16_t front_frame;
  int16_t back_frame;  // -1: none
  int16_t front_x;
  int16_t front_y;
  int16_t back_x;
  int16_t back_y;
};

extern const uint8_t bouncer_walk_frames[2][8];  // by direction, then point AND 7
extern const ThrowStep throw_path[THROW_PATH_STEPS];

// x of patrol point i.
int16_t PatrolX(int16_t point);

void ScheduleBouncer();
void UpdateBouncer();
// Returns only when play goes on; the endings exit the program.
void RunThrowOutScene();
void StepThrowPath();
void DrawTrashPage();

}  // namespace lounge

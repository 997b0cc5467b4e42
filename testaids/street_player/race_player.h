// A player for the street race who reads the level's state once a frame
// and answers with the keys to hold: up to a top speed in the far lane,
// over to the near lane round a car that stands in the way, and a tap of
// space for whatever must be jumped. The street level's race tests and the
// whole-game tests both play with it.
#pragma once

#include <cstdint>

namespace race {

struct Keys {
  bool right = false;
  bool left = false;
  bool up = false;
  bool down = false;
  bool space = false;
};

class Player {
 public:
  explicit Player(int16_t top_speed);

  // The keys for the frame after the one the level has just worked out.
  Keys Decide();

 private:
  Keys Steer() const;
  bool WantsJump() const;

  int16_t top_speed_;
  bool space_down_ = false;
};

}  // namespace race

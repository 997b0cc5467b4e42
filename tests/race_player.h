// A player for the street race who reads the level's state once a frame
// and answers with the keys to hold: flat out in the far lane, over to the
// near lane round a car that stands in the way, and a tap of space for
// whatever must be jumped.
#pragma once

namespace race {

struct Keys {
  bool right = false;
  bool up = false;
  bool down = false;
  bool space = false;
};

class Player {
 public:
  // The keys for the frame after the one the level has just worked out.
  Keys Decide();

 private:
  Keys Steer() const;
  bool WantsJump() const;

  bool space_down_ = false;
};

}  // namespace race

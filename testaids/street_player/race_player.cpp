#include "testaids/street_player/race_player.h"

#include <algorithm>

#include "streets/street_map.h"
#include "streets/street_state.h"

namespace race {

using namespace streets;

namespace {

bool Crashing() { return street.bump_timer != 0 || street.fall_timer != 0; }
bool Changing() { return street.lane_change_dir != 0; }
const SpriteRecord& Car() { return street.car_sprite; }
bool FarCar() { return street.car_active && street.car_lane == 0; }
int Speed(int least) { return std::max<int>(street.rider_speed, least); }

// A car that stands just ahead in the far lane cannot be jumped from
// there (the rider lands on its roof): go round it in the near lane.
bool BlockedAhead() {
  return FarCar() && street.car_halted && Car().x > street.rider_sprite.x - 24 && Car().x < street.rider_sprite.x + 80;
}

// Whether the rider on the ground in `lane` with the lap at `scroll` would stop or fall.
bool Danger(int scroll, uint8_t lane) {
  auto flags = [&](int x) { return MapFlags(map_words[((scroll + x) % LAP_LENGTH) / 16]); };
  const int x = street.rider_sprite.x;
  if (lane == 0) {
    if (flags(x + 16) & (MAP_WALL | MAP_BLOCK)) return true;
    return ((flags(x + 32) | flags(x - 4)) & MAP_HAZARD_FAR) != 0;
  }
  return ((flags(x + 32) | flags(x - 4)) & MAP_HAZARD_NEAR) != 0;
}
bool Danger(int scroll) { return Danger(scroll, street.rider_lane); }

// Frames until the rider meets what lies ahead in his lane, and whether it is a car.
int FramesToContact(bool* car = nullptr) {
  const int x = street.rider_sprite.x;
  const int s = Speed(1);
  const uint8_t lane = street.rider_lane;
  const uint8_t stops = lane == 0 ? (MAP_HAZARD_FAR | MAP_WALL | MAP_BLOCK) : MAP_HAZARD_NEAR;
  const int reach = lane == 0 ? 16 : 32;  // walls at x + 16, hazards at x + 32
  int frames = 1000;
  for (int d = 0; d < 240; d += 2) {
    if (MapFlags(ReadMapWordAt(static_cast<int16_t>(x + reach + d))) & stops) {
      frames = d / s;
      break;
    }
  }
  if (car) *car = false;
  if (street.car_active && street.car_lane == lane && street.car_dir < 0) {
    const int gap = Car().x - (x - 16) - 68;
    const int closing = street.car_halted ? s : s + CAR_SPEED;
    const int car_frames = std::max(gap, 0) / closing;
    if (gap > -60 && car_frames < frames) {
      frames = car_frames;
      if (car) *car = true;
    }
  }
  return frames;
}

}  // namespace

Player::Player(int16_t top_speed) : top_speed_(top_speed) {}

Keys Player::Decide() {
  Keys keys = Steer();
  // A tap: down for one frame, up the next.
  keys.space = !space_down_ && WantsJump();
  space_down_ = keys.space;
  return keys;
}

Keys Player::Steer() const {
  Keys keys;
  if (Changing() || street.on_ledge) {
    keys.right = true;
    return keys;
  }
  if (street.rider_lane == 1) {
    // Over to the far lane once no car comes there. A lane change takes
    // nine frames in which no jump can start.
    bool far_clear = !FarCar() || Car().x < street.rider_sprite.x - 40;
    const int s = Speed(2);
    for (int k = 1; k <= 14; k++) far_clear = far_clear && !Danger(street.scroll_x + k * s, 0);
    if (far_clear && street.jump_state == JUMP_NONE) {
      keys.up = true;
    } else if (street.rider_speed < 4) {
      keys.right = true;
    }
    return keys;
  }
  if (BlockedAhead() && !Crashing() && street.jump_state == JUMP_NONE) {
    keys.down = true;
    return keys;
  }
  if (Crashing() || (street.jump_state == JUMP_NONE && FramesToContact() < 2)) return keys;
  keys.right = street.rider_speed < top_speed_;
  keys.left = street.rider_speed > top_speed_;
  return keys;
}

// Jump when what comes must be jumped now, or when a jump now clears the
// next danger and comes down clear of the one after.
bool Player::WantsJump() const {
  if (space_down_ || street.jump_state != JUMP_NONE || street.jump_request != JUMP_NONE || Changing() || Crashing() ||
      BlockedAhead()) {
    return false;
  }
  const int s = Speed(1);
  const int p = street.scroll_x;
  bool car = false;
  if (FramesToContact(&car) <= 4 && car) return true;
  // A tap now is airborne from the frame after next.
  for (int k = 2; k <= 5; k++) {
    if (Danger(p + k * s)) return true;
  }
  const int start = p + 3 * s;
  const int landing = start + 25 * s;
  bool clears = false;
  for (int q = start; q < landing; q += 4) clears = clears || Danger(q);
  if (!clears) return false;
  for (int j = 0; j <= 3; j++) {
    if (Danger(landing + j * s)) return false;
  }
  return true;
}

}  // namespace race

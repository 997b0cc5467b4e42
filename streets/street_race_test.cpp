// Whole races on the generated data, to the end of the route: a player in
// the far lane who jumps what lies ahead, riding flat out or holding back.
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/handoff.h"
#include "platform/keyboard.h"
#include "streets/street_map.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::Ride;

constexpr int RACE_FRAMES = 9000;
constexpr int NOT_FINISHED = 99;

class Player {
 public:
  Player(Ride& ride, int16_t top_speed) : ride_(ride), top_speed_(top_speed) {}

  // One frame of play: decide, then let the frame run.
  void Frame() {
    Steer();
    Jump();
    ride_.Frame();
  }

 private:
  bool Crashing() const { return street.bump_timer != 0 || street.fall_timer != 0; }
  bool Changing() const { return street.lane_change_dir != 0; }
  const SpriteRecord& Car() const { return street.car_sprite; }
  bool FarCar() const { return street.car_active && street.car_lane == 0; }

  // A car that stands just ahead in the far lane cannot be jumped from
  // there (the rider starts on its roof): go round it in the near lane.
  bool BlockedAhead() const {
    return FarCar() && street.car_halted && Car().x > street.rider_sprite.x - 24 &&
           Car().x < street.rider_sprite.x + 80;
  }

  void Steer() {
    ride_.Release(KEY_UP);
    ride_.Release(KEY_DOWN);
    ride_.Release(KEY_LEFT);
    ride_.Release(KEY_RIGHT);
    if (Changing() || street.on_ledge) {
      ride_.Hold(KEY_RIGHT);
      return;
    }
    if (street.rider_lane == 1) {
      // Over to the far lane once no car comes there.
      // A lane change takes nine frames in which no jump can start.
      bool far_clear = !FarCar() || Car().x < street.rider_sprite.x - 40;
      const int s = std::max<int>(street.rider_speed, 2);
      for (int k = 1; k <= 14; k++) far_clear = far_clear && !Danger(street.scroll_x + k * s, 0);
      if (far_clear && street.jump_state == JUMP_NONE) {
        ride_.Hold(KEY_UP);
        return;
      }
      if (street.rider_speed < 4) ride_.Hold(KEY_RIGHT);
      return;
    }
    if (BlockedAhead() && !Crashing() && street.jump_state == JUMP_NONE) {
      ride_.Hold(KEY_DOWN);
      return;
    }
    if (Crashing() || (street.jump_state == JUMP_NONE && FramesToContact() < 2)) return;
    if (street.rider_speed < top_speed_) {
      ride_.Hold(KEY_RIGHT);
    } else if (street.rider_speed > top_speed_) {
      ride_.Hold(KEY_LEFT);
    }
  }

  // Frames until the rider meets what lies ahead in his lane, and whether it is a car.
  int FramesToContact(bool* car = nullptr) const {
    const int x = street.rider_sprite.x;
    const int s = std::max<int>(street.rider_speed, 1);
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

  // Whether the rider on the ground with the lap at `scroll` would stop or fall.
  bool Danger(int scroll) const { return Danger(scroll, street.rider_lane); }
  bool Danger(int scroll, uint8_t lane) const {
    auto flags = [&](int x) { return MapFlags(map_words[((scroll + x) % LAP_LENGTH) / 16]); };
    const int x = street.rider_sprite.x;
    if (lane == 0) {
      if (flags(x + 16) & (MAP_WALL | MAP_BLOCK)) return true;
      return ((flags(x + 32) | flags(x - 4)) & MAP_HAZARD_FAR) != 0;
    }
    return ((flags(x + 32) | flags(x - 4)) & MAP_HAZARD_NEAR) != 0;
  }

  // Jump when what comes must be jumped now, or when a jump now clears the
  // next danger and comes down clear of the one after.
  bool ShouldJump() const {
    const int s = std::max<int>(street.rider_speed, 1);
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

  void Jump() {
    if (space_down_) {
      pc::KeyUp(KEY_SPACE, false);
      space_down_ = false;
      return;
    }
    if (street.jump_state != JUMP_NONE || street.jump_request != JUMP_NONE || Changing() || Crashing() ||
        BlockedAhead()) {
      return;
    }
    if (ShouldJump()) {
      pc::KeyDown(KEY_SPACE, false);
      space_down_ = true;
    }
  }

  Ride& ride_;
  int16_t top_speed_;
  bool space_down_ = false;
};

void RaceToTheEnd(Ride& ride, int16_t top_speed) {
  Player player(ride, top_speed);
  for (int f = 0; f < RACE_FRAMES; f++) {
    player.Frame();
  }
  _exit(NOT_FINISHED);
}

uint8_t Block(Ride& ride, int offset) { return ride.machine().ega.plane[0][HANDOFF_OFFSET + offset]; }

TEST(Race, FlatOutTheRiderFinishesAheadOfTheRival) {
  Ride ride;
  street.strike_total = 1;
  EXPECT_EXIT(RaceToTheEnd(ride, SPEED_CAP), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Block(ride, 14), 1);  // race_bonus
  EXPECT_LT(Block(ride, 0), STRIKE_LIMIT);
  EXPECT_EQ(Block(ride, 2), 0);
}

TEST(Race, HoldingBackTheRivalGetsThereFirst) {
  Ride ride;
  EXPECT_EXIT(RaceToTheEnd(ride, 7), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Block(ride, 14), 0);
  EXPECT_LT(Block(ride, 0), STRIKE_LIMIT);
}

}  // namespace
}  // namespace streets

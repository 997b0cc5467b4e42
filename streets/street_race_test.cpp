// Whole races on the generated data, to the end of the route: a player in
// the far lane who jumps what lies ahead, riding flat out or holding back.
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/handoff.h"
#include "platform/keyboard.h"
#include "streets/race_player.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::Ride;

constexpr int RACE_FRAMES = 9000;
constexpr int NOT_FINISHED = 99;

// The shared race player, its keys applied to the ride before each frame.
class Player {
 public:
  Player(Ride& ride, int16_t top_speed) : ride_(ride), player_(top_speed) {}

  void Frame() {
    const race::Keys keys = player_.Decide();
    Set(KEY_RIGHT, keys.right);
    Set(KEY_LEFT, keys.left);
    Set(KEY_UP, keys.up);
    Set(KEY_DOWN, keys.down);
    // Space goes through the keyboard: the level times the press.
    if (keys.space != space_down_) {
      if (keys.space) {
        pc::KeyDown(KEY_SPACE, false);
      } else {
        pc::KeyUp(KEY_SPACE, false);
      }
      space_down_ = keys.space;
    }
    ride_.Frame();
  }

 private:
  void Set(uint8_t key, bool held) {
    if (held) {
      ride_.Hold(key);
    } else {
      ride_.Release(key);
    }
  }

  Ride& ride_;
  race::Player player_;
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

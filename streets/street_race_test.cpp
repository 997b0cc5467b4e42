// Whole races on the generated data, to the end of the route: a player in
// the far lane who jumps what lies ahead, riding flat out or holding back.
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/handlers.h"
#include "common/handoff.h"
#include "platform/ega.h"
#include "platform/keyboard.h"
#include "streets/street_test_support.h"
#include "testaids/street_player/race_player.h"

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
    Set(SCAN_RIGHT, keys.right);
    Set(SCAN_LEFT, keys.left);
    Set(SCAN_UP, keys.up);
    Set(SCAN_DOWN, keys.down);
    // Space goes through the keyboard: the level times the press.
    if (keys.space != space_down_) {
      if (keys.space) {
        pc::KeyDown(SCAN_SPACE, false);
      } else {
        pc::KeyUp(SCAN_SPACE, false);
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

constexpr int FLASHED = 98;
constexpr uint8_t SKY_COLOUR = 11;

// Street columns shown in the last frame (looked at a quarter frame past
// the retrace, when its start and panning are both in place), watched from
// the last segment on: once the street gives way it may only slide off.
int g_street_columns = 320;

void WatchingTick() {
  StreetTickIsr();
  if (street.tick_phase != 1 || street.rider_segments < ROUTE_SEGMENTS - 1) return;
  static uint8_t pixels[200][320];
  pc::ScanOut(pixels);
  int now = 0;
  for (int x = 0; x < 320; x++) {
    now += pixels[2][x] == SKY_COLOUR && pixels[4][x] == SKY_COLOUR && pixels[6][x] == SKY_COLOUR;
  }
  if (now > g_street_columns || g_street_columns - now > 4) _exit(FLASHED);
  g_street_columns = now;
}

uint8_t Block(Ride& ride, int offset) { return ride.machine().ega.plane[0][HANDOFF_OFFSET + offset]; }

TEST(Race, FlatOutTheRiderFinishesAheadOfTheRival) {
  Ride ride;
  street.strike_total = 1;
  EXPECT_EXIT(RaceToTheEnd(ride, SPEED_CAP), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Block(ride, RACE_BONUS_AT), 1);
  EXPECT_LT(Block(ride, STRIKE_COUNT_AT), STRIKE_LIMIT);
  EXPECT_EQ(Block(ride, JOY_CENTRE_X_AT), 0);
}

TEST(Race, HoldingBackTheRivalGetsThereFirst) {
  Ride ride;
  EXPECT_EXIT(RaceToTheEnd(ride, 7), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Block(ride, RACE_BONUS_AT), 0);
  EXPECT_LT(Block(ride, STRIKE_COUNT_AT), STRIKE_LIMIT);
}

// At the finish the shown street stays until the slide to the black page.
TEST(Race, TheFinishSlidesFromTheStreetToBlack) {
  Ride ride;
  pc::SetVector(0x1C, WatchingTick);
  EXPECT_EXIT(RaceToTheEnd(ride, SPEED_CAP), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace streets

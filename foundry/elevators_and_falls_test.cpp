// Up at doors, specials and pick-ups; the elevator rides; the falls
// through the floor and onto it; the pit fall and its strike.
#include "foundry/elevators_and_falls.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/handlers.h"
#include "foundry/bombs_hook_pillars.h"
#include "foundry/foundry_test_support.h"
#include "foundry/hero.h"
#include "platform/machine.h"

namespace foundry {

using test::PutHero;

namespace {

class UpKeyTest : public ::testing::Test {
 protected:
  UpKeyTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 0;
  }
  // Frames of the elevator and the waiting Up until the ride ends; their count.
  int RideFrames() {
    int frames = 0;
    while ((foundry.elevator_wait != 0 || foundry.elevator_ride != 0) && frames < 100) {
      if (foundry.elevator_wait != 0) HandleUpKey();
      UpdateElevator();
      frames++;
    }
    return frames;
  }
};

TEST_F(UpKeyTest, AnUpElevatorIsEnteredBelowOnlyAndTakesNoPickUpAtItsDoor) {
  PutHero(0, 236, UPPER_FLOOR_Y);
  // A pick-up of gag 3 is put within reach: x 236 gives column 30, and column 31 is looked at as
  // well. The door must still win, although it starts no ride from this floor.
  foundry.WalkMap[CellIndex(0, UPPER_ROW, 31)] = 0x8003;
  HandleUpKey();
  EXPECT_EQ(foundry.elevator_wait, 0);
  EXPECT_EQ(foundry.elevator_ride, 0);
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  PutHero(1, 292, LOWER_FLOOR_Y);  // a down elevator's lower door
  HandleUpKey();
  EXPECT_EQ(foundry.elevator_wait, 0);
  EXPECT_EQ(foundry.elevator_ride, 0);
}

TEST_F(UpKeyTest, TheRideUpStartsWhenTheCarShowsFrameFourAndTakesTwentyNineFrames) {
  for (uint16_t frame = 0; frame < 8; frame++) {
    SCOPED_TRACE(frame);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(0, 226, LOWER_FLOOR_Y);  // (226 + 6) / 8 is column 29, next to the door
    foundry.elevator_frame = frame;
    HandleUpKey();
    EXPECT_EQ(foundry.input_locked, 1);
    EXPECT_EQ(foundry.floor_check_off, 1);
    EXPECT_EQ(foundry.elevator_ride, frame == 4 ? 1 : 0);
    int waited = 0;
    while (foundry.elevator_ride == 0 && waited < 20) {
      UpdateElevator();
      HandleUpKey();
      waited++;
    }
    EXPECT_LE(waited, 8);
    EXPECT_EQ(foundry.hero_sprite.x, 236);
    EXPECT_EQ(RideFrames(), 29);
    EXPECT_EQ(foundry.hero_sprite.y, UPPER_FLOOR_Y);
    EXPECT_EQ(foundry.input_locked, 0);
    EXPECT_EQ(foundry.floor_check_off, 0);
  }
}

TEST_F(UpKeyTest, TheRideDownStartsAtFrameOneFromTheUpperFloor) {
  PutHero(1, 292, UPPER_FLOOR_Y);
  foundry.elevator_frame = 5;
  HandleUpKey();
  EXPECT_EQ(foundry.elevator_wait, 2);
  // Going down leaves the floor check switched on, unlike going up.
  EXPECT_EQ(foundry.floor_check_off, 0);
  const int frames = RideFrames();
  EXPECT_EQ(foundry.hero_sprite.y, LOWER_FLOOR_Y);
  EXPECT_EQ(frames, 4 + 29);  // 5 up to 1 while waiting, then the ride
  EXPECT_EQ(foundry.input_locked, 0);
}

// Each room's elevator: where its car stands, which way its pictures run,
// and which floor Up at its door takes the hero from.
TEST_F(UpKeyTest, EachRoomsElevatorStandsAtItsPlaceAndRunsItsWay) {
  struct Case {
    uint16_t room;
    int16_t x;      // -1: no elevator
    int direction;  // 1 up, -1 down
  };
  const Case cases[] = {{0, 240, 1},  {1, 296, -1}, {2, -1, 0}, {3, 16, 1},  {4, 72, -1}, {5, -1, 0},
                        {6, 240, -1}, {7, 288, 1},  {8, -1, 0}, {9, 16, -1}, {10, 72, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(c.room, 150, LOWER_FLOOR_Y);
    foundry.elevator_upper_sprite.x = foundry.elevator_lower_sprite.x = 999;
    foundry.elevator_frame = 3;
    UpdateElevator();
    if (c.x < 0) {
      EXPECT_EQ(foundry.elevator_frame, 3);
      EXPECT_EQ(foundry.elevator_upper_sprite.x, 999);
      continue;
    }
    EXPECT_EQ(foundry.elevator_upper_sprite.x, c.x);
    EXPECT_EQ(foundry.elevator_lower_sprite.x, c.x);
    const int frame = c.direction == 1 ? 2 : 4;
    EXPECT_EQ(foundry.elevator_frame, frame);
    EXPECT_EQ(foundry.elevator_upper_sprite.seg, elevator_pictures[frame]);
    EXPECT_EQ(foundry.elevator_lower_sprite.seg, elevator_pictures[frame]);
    // Up at the door: only on the floor the ride starts from.
    for (int16_t y : {LOWER_FLOOR_Y, UPPER_FLOOR_Y}) {
      foundry.elevator_ride = 0;
      foundry.elevator_wait = 0;
      PutHero(c.room, static_cast<int16_t>(c.x - 4), y);
      foundry.elevator_frame = c.direction == 1 ? 4 : 1;
      HandleUpKey();
      const bool starts = (c.direction == 1) == (y == LOWER_FLOOR_Y);
      EXPECT_EQ(foundry.elevator_ride, starts ? c.direction : 0) << y;
      EXPECT_EQ(foundry.hero_sprite.x, c.x - 4);
    }
  }
}

// A ride moves the hero 3 rows a frame; riding up he shows picture 51 in
// the shaft and faces the player (17) from y 113 up, riding down 51 all the way.
TEST_F(UpKeyTest, ARideStepsThreeRowsAFrameWithItsPictures) {
  for (int ride : {1, -1}) {
    SCOPED_TRACE(ride);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(ride == 1 ? 0 : 1, 100, ride == 1 ? LOWER_FLOOR_Y : UPPER_FLOOR_Y);
    foundry.elevator_ride = static_cast<int8_t>(ride);
    int y = foundry.hero_sprite.y;
    for (int frame = 0; frame < 28; frame++) {
      SCOPED_TRACE(frame);
      UpdateElevator();
      y -= 3 * ride;
      EXPECT_EQ(foundry.hero_sprite.y, y);
      UpdateWalk();
      EXPECT_EQ(foundry.hero_sprite.seg, hero_pictures[ride == 1 && y <= 113 ? 17 : 51]);
    }
    UpdateElevator();
    EXPECT_EQ(foundry.elevator_ride, 0);
    EXPECT_EQ(foundry.hero_sprite.y, ride == 1 ? UPPER_FLOOR_Y : LOWER_FLOOR_Y);
  }
}

TEST_F(UpKeyTest, ThePickUpTakesTheGagUnlessAnActionRuns) {
  PutHero(0, 72, UPPER_FLOOR_Y);  // gag 1 at columns 9-15
  // Any action other than 0 blocks the pick-up, and the selected gag stays as it was.
  foundry.current_action = 7;
  HandleUpKey();
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  foundry.current_action = 0;
  // Another gag is already held, so this shows that a pick-up replaces it and also stops the walk.
  foundry.selected_gag = GAG_REACH;
  foundry.walk_state = 2;
  HandleUpKey();
  EXPECT_EQ(foundry.selected_gag, GAG_DIP_ITEM);
  EXPECT_EQ(foundry.walk_state, 0);
  EXPECT_EQ(foundry.WalkMap[CellIndex(0, UPPER_ROW, 10)], 0x8001);  // it can be taken again
}

TEST_F(UpKeyTest, TheBounceAndTheVehicleStartAtThePickUp) {
  PutHero(4, 216, LOWER_FLOOR_Y);  // gag 5 at columns 26-33
  HandleUpKey();
  EXPECT_EQ(foundry.current_action, GAG_BOUNCE);
  ResetFoundryState();
  BuildWalkRowTable();
  PutHero(0, 48, LOWER_FLOOR_Y);  // gag 11 at columns 5-11
  HandleUpKey();
  EXPECT_EQ(foundry.current_action, GAG_VEHICLE);
}

TEST_F(UpKeyTest, AnUpSpecialRunsTheRoomsEntry) {
  // x 60 plus 6 falls in column 8, the bomb spot itself.
  PutHero(3, 60, UPPER_FLOOR_Y);  // the bomb spot at column 8
  HandleUpKey();
  EXPECT_EQ(foundry.bomb_state, 1);
  EXPECT_EQ(foundry.bomb_room, 3);
  PutHero(10, 288, LOWER_FLOOR_Y);  // room 10's spots do nothing
  // Cleared by hand, since the bomb set in room 3 would otherwise hide whether room 10 left the
  // state alone.
  foundry.bomb_state = 0;
  HandleUpKey();
  EXPECT_EQ(foundry.bomb_state, 0);
  EXPECT_EQ(foundry.hook_state, 0);
}

TEST_F(UpKeyTest, AFallThroughTheFloorLandsInTheEleventhFrameStunnedOrInAPit) {
  for (bool pit : {false, true}) {
    SCOPED_TRACE(pit);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(6, 100, UPPER_FLOOR_Y);
    if (pit) foundry.WalkMap[CellIndex(6, LOWER_ROW, 14)] = CELL_PIT;  // under c + 2
    foundry.fall_state = 1;
    int frames = 0;
    while (foundry.fall_state != 0 && frames < 30) {
      UpdateFall();
      frames++;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(foundry.hero_sprite.y, LOWER_FLOOR_Y);
    EXPECT_EQ(foundry.hero_stunned, pit ? 0 : 1);
    EXPECT_EQ(foundry.pit_timer != NO_PIT_FALL, pit);
  }
}

TEST_F(UpKeyTest, ADropOntoTheUpperFloorSpeedsUpAndLandsStunned) {
  PutHero(6, 100, 39);
  foundry.fall_state = 2;
  // The speed grows by 2 before each move: 39 + 2, + 4, + 6 gives 51, and the fourth call sets the
  // hero back to 50 and stuns him.
  const int16_t ys[] = {41, 45, 51, 50};
  for (int16_t y : ys) {
    UpdateFall();
    EXPECT_EQ(foundry.hero_sprite.y, y);
  }
  EXPECT_EQ(foundry.fall_state, 0);
  EXPECT_EQ(foundry.hero_stunned, 1);
}

TEST_F(UpKeyTest, APitFallWaitsWhileJumpingOrBouncing) {
  foundry.jump_active = 1;
  FallIntoPit();
  EXPECT_EQ(foundry.pit_timer, NO_PIT_FALL);
  // The jump is cleared first, so the second call is stopped by the bounce alone.
  foundry.jump_active = 0;
  foundry.bounce_on = 1;
  FallIntoPit();
  EXPECT_EQ(foundry.pit_timer, NO_PIT_FALL);
}

// The fall through the floor, frame by frame: the hero's y and picture,
// and the hole block under him at his x rounded down to 8, at y 76. From
// higher up the later steps turn him back up before he lands.
TEST_F(UpKeyTest, AFallThroughTheFloorTakesItsStepsFrameByFrame) {
  struct Case {
    int16_t start_y;
    std::vector<int16_t> ys;  // after each frame, up to the landing
  };
  const Case cases[] = {
      {50, {52, 55, 59, 66, 73, 83, 94, 106, 120, 136, 136}},
      {20, {22, 25, 29, 36, 43, 53, 64, 76, 90, 106, 102, 99, 97, 96, 96, 97, 99, 102, 136}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start_y);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(6, 101, c.start_y);
    foundry.fall_state = 1;
    for (size_t frame = 0; frame < c.ys.size(); frame++) {
      SCOPED_TRACE(frame);
      UpdateFall();
      EXPECT_EQ(foundry.hero_sprite.y, c.ys[frame]);
      if (frame + 1 < c.ys.size()) {
        EXPECT_EQ(foundry.hero_sprite.seg, hero_pictures[frame <= 4 ? 51 : 17]);
        EXPECT_EQ(foundry.holeblock_sprite.x, 96);
        EXPECT_EQ(foundry.holeblock_sprite.y, 76);
      }
    }
    EXPECT_EQ(foundry.fall_state, 0);
    EXPECT_EQ(foundry.hero_stunned, 1);
  }
}

// The pit swallows the hero in steps a second apart: 5 rows down each
// time, with the pit pictures in turn.
TEST_F(UpKeyTest, APitFallSinksFiveRowsAStepWithItsPictures) {
  PutHero(0, 296, LOWER_FLOOR_Y);
  tick_count = 1000;
  FallIntoPit();  // arms the timer
  const int16_t ys[] = {141, 146, 151, 156};
  const int pictures[] = {17, 39, 40, 41};
  for (int step = 0; step < 4; step++) {
    SCOPED_TRACE(step);
    tick_count = static_cast<uint16_t>(tick_count + 255);
    FallIntoPit();
    EXPECT_EQ(foundry.pit_step, step);
    tick_count = static_cast<uint16_t>(tick_count + 1);
    FallIntoPit();
    EXPECT_EQ(foundry.pit_step, step + 1);
    EXPECT_EQ(foundry.hero_sprite.y, ys[step]);
    EXPECT_EQ(foundry.hero_sprite.x, 296);
    EXPECT_EQ(foundry.hero_sprite.seg, hero_pictures[pictures[step]]);
  }
}

// The pit fall in the running level: five steps a second apart, the strike
// screens, and the restart at the start of the strip.
class PitFallTest : public test::RunningLevelTest {};

// A step a second, the high byte of the difference read unsigned.
TEST_F(PitFallTest, APitStepWaitsASecondHoweverLongAgoTheLastOneWas) {
  // 255 ticks are one short of a step and 256 just enough. The two large values would be negative
  // as signed numbers and would then never pass the test.
  for (auto [since, steps] : {std::pair{255, 0}, {256, 1}, {0x8000, 1}, {0xFF00, 1}}) {
    SCOPED_TRACE(since);
    foundry.pit_step = 0;
    foundry.pit_timer = static_cast<uint16_t>(tick_count - since);
    FallIntoPit();
    EXPECT_EQ(foundry.pit_step, steps);
  }
}

TEST_F(PitFallTest, FiveStepsThenAStrikeAndARestartAtTheStartOfTheStrip) {
  for (auto [room, x, restart_room] : {std::tuple{0, 272, 0}, {7, 224, 6}}) {
    SCOPED_TRACE(room);
    PutHero(static_cast<uint16_t>(room), static_cast<int16_t>(x), LOWER_FLOOR_Y);
    foundry.selected_gag = GAG_REACH;
    foundry.reversed_walk = 1;
    const int8_t strikes = foundry.strike_total;
    const uint16_t start = tick_count;
    Frames(2, {SCAN_RIGHT});
    ASSERT_NE(foundry.pit_timer, NO_PIT_FALL);
    int frames = 0;
    while (foundry.pit_timer != NO_PIT_FALL && frames < 1000) {
      Frames(1);
      frames++;
    }
    EXPECT_GE(static_cast<uint16_t>(tick_count - start), 5 * 256 + 2 * 2 * 256);
    EXPECT_EQ(foundry.strike_total, strikes + 1);
    EXPECT_EQ(foundry.current_room, restart_room);
    EXPECT_EQ(foundry.hero_sprite.x, 16);
    EXPECT_EQ(foundry.hero_sprite.y, LOWER_FLOOR_Y);
    EXPECT_EQ(foundry.selected_gag, GAG_NONE);
    EXPECT_EQ(foundry.reversed_walk, 0);
    EXPECT_EQ(foundry.input_locked, 0);
    EXPECT_EQ(foundry.hero_sprite.seg, hero_pictures[42]);  // set by the fifth step
    EXPECT_EQ(song_silenced, 0);
    for (int i = 0; i < 17; i++) EXPECT_EQ(pc::TheMachine().ega.attr[i == 16 ? 0x11 : i], NormalPalette[i]) << i;
  }
}

// A pit that swallows a hiding hero ends the hide: afterwards he can be
// caught again.
TEST_F(PitFallTest, APitFallDuringAHideEndsTheHide) {
  PutHero(0, 272, LOWER_FLOOR_Y);
  foundry.selected_gag = GAG_HIDE;
  Frames(1, {SCAN_SPACE});
  ASSERT_EQ(foundry.hidden_state, 1);
  Frames(2, {SCAN_RIGHT});
  ASSERT_NE(foundry.pit_timer, NO_PIT_FALL);
  int frames = 0;
  while (foundry.pit_timer != NO_PIT_FALL && frames < 1000) {
    Frames(1);
    frames++;
  }
  EXPECT_EQ(foundry.hidden_state, 0);
  EXPECT_EQ(foundry.hide_step, 0);
  RoomCreatureRecord& creature = foundry.RoomCreature[2];
  PutHero(2, creature.x, creature.y);
  const int8_t strikes = foundry.strike_total;
  Frames(1);
  EXPECT_EQ(foundry.strike_total, strikes + 1);
  EXPECT_EQ(foundry.current_room, 0);
}

}  // namespace

}  // namespace foundry

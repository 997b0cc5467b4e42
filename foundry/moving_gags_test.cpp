// The boomerang, the bounce and the vehicle: their flights and rides
// through the rooms, what stops them and how they end.
#include "foundry/moving_gags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/handlers.h"
#include "foundry/foundry_state.h"
#include "foundry/foundry_test_support.h"
#include "foundry/gags.h"

namespace foundry {

using test::MapCell;
using test::PutHero;

namespace {

// The lower row of room 6 is emptied so that nothing there stops a flight or a ride; tests add the
// walls, pillars or pits they need. The hero starts at x 100 on the lower floor.
class MovingGagTest : public ::testing::Test {
 protected:
  MovingGagTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 6000;
    for (int c = 0; c < ROOM_COLUMNS; c++) MapCell(6, LOWER_ROW, c) = 0;
    PutHero(6, 100, LOWER_FLOOR_Y);
  }
  // Frames of the action with keys held; the number run until it ended.
  int Run(int limit, std::initializer_list<uint8_t> keys = {}) {
    // The keys stay down for the whole run and are released afterwards. The limit stops an action
    // that does not end, so a result equal to it may mean the action is still going. Ticks advance
    // by 5 per frame, which matters to actions that wait on the clock.
    for (uint8_t k : keys) KeyTable[k] = 0xFF;
    int frames = 0;
    while (foundry.current_action != 0 && frames < limit) {
      UpdateGagInProgress();
      tick_count = static_cast<uint16_t>(tick_count + 5);
      frames++;
    }
    for (uint8_t k : keys) KeyTable[k] = 0;
    return frames;
  }
  // References into the global state, so they show its current values throughout a test. The
  // boomerang has no sprite of its own name; it uses extra_sprite.
  SpriteRecord& hero = foundry.hero_sprite;
  SpriteRecord& boomerang = foundry.extra_sprite;
};

// ---- Boomerang ----

TEST_F(MovingGagTest, TheBoomerangTurnsDipsAndComesBackToStunTheHero) {
  // The throw begins 24 to the right of the hero. The final y of 147 is the floor's 136 plus 8,
  // plus a dip of 3.
  foundry.walk_state = 1;
  foundry.selected_gag = GAG_BOOMERANG;
  HandleUseKey();
  EXPECT_EQ(boomerang.x, 124);
  EXPECT_EQ(Run(100), 15);  // 8 out, 7 back
  EXPECT_EQ(boomerang.y, 136 + 8 + 3);
  EXPECT_EQ(foundry.hero_stunned, 1);
  EXPECT_EQ(foundry.walk_update_off, 1);
  EXPECT_EQ(foundry.delayed_amusement, 0);  // room 6 has no creature
}

// Coming back over both, the boomerang stuns the hero and ends there: the
// creature beside him is not hit.
TEST_F(MovingGagTest, TheBoomerangTestsTheHeroBeforeTheCreature) {
  // The creature is put exactly on the hero and the boomerang set on its way back at speed -2, so
  // a single update finds both in reach. A hit creature would go to state -1; here it has to stay
  // at 0.
  RoomCreatureRecord& creature = foundry.RoomCreature[6];
  creature.x = hero.x;
  creature.y = hero.y;
  creature.state = 0;
  foundry.current_action = GAG_BOOMERANG;
  foundry.boomerang_dir = 1;
  foundry.boomerang_room = 6;
  foundry.boomerang_speed = -2;
  boomerang.x = static_cast<int16_t>(hero.x + 12);
  boomerang.y = static_cast<int16_t>(hero.y + 8);
  UpdateGagInProgress();
  EXPECT_EQ(foundry.current_action, 0);
  EXPECT_EQ(foundry.hero_stunned, 1);
  EXPECT_EQ(creature.state, 0);
}

TEST_F(MovingGagTest, AJumpingHeroLetsTheBoomerangPassOnToAWall) {
  // Columns 0 to 3 cover x 0 to 31. Flying left, the boomerang meets column 3 first, x 24 to 31,
  // and that is where it must be when it ends.
  for (int c = 0; c < 4; c++) MapCell(6, LOWER_ROW, c) = CELL_WALL_F;
  foundry.walk_state = 1;
  foundry.selected_gag = GAG_BOOMERANG;
  HandleUseKey();
  // Stays set during the run, so the hero counts as jumping at the moment the boomerang passes.
  foundry.jump_active = 1;
  Run(100);
  EXPECT_EQ(foundry.hero_stunned, 0);
  EXPECT_EQ(boomerang.x >> 3, 3);  // gone at the wall
}

TEST_F(MovingGagTest, AWallInTheWayEndsTheFlightBeforeTheTurn) {
  // Column 18 covers x 144 to 151. The flight goes 124 + 14 = 138, then + 12 = 150, so the second
  // step lands in the wall. The x is left at 150: the step is not undone.
  MapCell(6, LOWER_ROW, 150 >> 3) = CELL_WALL_E;
  foundry.walk_state = 1;
  foundry.selected_gag = GAG_BOOMERANG;
  HandleUseKey();
  EXPECT_EQ(Run(100), 2);
  EXPECT_EQ(boomerang.x, 150);
}

TEST_F(MovingGagTest, TheBoomerangStunsTheCreatureItMeetsAndTheHeroAmusesItLater) {
  // Two throws: the first meets the creature on the way out, the second finds it out of reach and
  // returns to the hero.
  PutHero(2, 100, LOWER_FLOOR_Y);
  for (int c = 0; c < ROOM_COLUMNS; c++) MapCell(2, LOWER_ROW, c) = 0;
  foundry.RoomCreature[2].x = 170;
  foundry.walk_state = 1;
  foundry.selected_gag = GAG_BOOMERANG;
  HandleUseKey();
  EXPECT_EQ(Run(100), 4);
  // A creature that is hit goes to -1.
  EXPECT_EQ(foundry.RoomCreature[2].state, -1);
  // Coming back to the hero instead, with the creature elsewhere.
  foundry.RoomCreature[2] = {26, 104, 256, LOWER_FLOOR_Y, 4, 0, 250, 0};
  foundry.selected_gag = GAG_BOOMERANG;
  HandleUseKey();
  Run(100);
  EXPECT_EQ(foundry.hero_stunned, 1);
  // The room is kept as a negative number, -3 for room 2; 0 is the value when nothing is pending,
  // as in the room 6 test above.
  EXPECT_EQ(foundry.delayed_amusement, -3);  // room 2, at the end of the next frame
  EXPECT_EQ(foundry.LastGagByRoom[2], GAG_BOOMERANG);
}

TEST_F(MovingGagTest, ABoomerangLeavingTheRoomFliesUnseenAndIsGoneOnceFast) {
  // The throw starts at 304, and 304 + 14 + 12 = 330 is beyond the 320 pixels of a room, so three
  // frames are enough to bring it into room 7. The hero stays behind in room 6.
  hero.x = 280;
  foundry.walk_state = 1;
  foundry.selected_gag = GAG_BOOMERANG;
  HandleUseKey();
  Run(3);
  EXPECT_EQ(foundry.boomerang_room, 7);
  hero.y = UPPER_FLOOR_Y;  // gone upstairs: it flies back past him
  Run(100);
  // Checked because Run also returns at its limit; a 0 here proves that the flight ended by
  // itself.
  EXPECT_EQ(foundry.current_action, 0);
  EXPECT_LE(foundry.boomerang_speed, -26);
}

TEST_F(MovingGagTest, ABoomerangPastTheEndOfTheMapIsGone) {
  PutHero(10, 290, LOWER_FLOOR_Y);
  // Columns 38 and 39 are x 304 to 319, where the boomerang starts. They are emptied so that a
  // wall there cannot be what ends the flight.
  MapCell(10, LOWER_ROW, 38) = MapCell(10, LOWER_ROW, 39) = 0;
  foundry.walk_state = 1;
  foundry.selected_gag = GAG_BOOMERANG;
  HandleUseKey();
  EXPECT_EQ(Run(100), 1);  // 314 + 14: no room 11
}

// ---- Bounce ----

TEST_F(MovingGagTest, TheBounceDriftsRightFasterAfterEachOfTheFirstLandings) {
  // Set before StartBounce, which keeps the drift it finds. Zero makes the later steps easy to
  // follow.
  foundry.bounce_step = 0;
  StartBounce();
  int landings = 0, frames = 0;
  std::vector<int> landing_frames;
  std::vector<int16_t> steps;
  while (landings < 5 && frames < 200) {
    UpdateGagInProgress();
    frames++;
    // Picture 23 is shown in the landing frame, so it serves to count landings.
    if (hero.seg == hero_pictures[23]) {
      landings++;
      landing_frames.push_back(frames);
      steps.push_back(foundry.bounce_step);
    }
  }
  // A bounce of height class h runs through speeds -h to h and takes 2h + 1 frames: 11 for class
  // 5, 13 for class 6. Five landings bring the class from 5 to 10, while the sideways step stops
  // growing at 3.
  EXPECT_EQ(landing_frames[0], 11);
  EXPECT_EQ(landing_frames[1] - landing_frames[0], 13);
  EXPECT_EQ(steps, (std::vector<int16_t>{1, 2, 3, 3, 3}));
  EXPECT_EQ(foundry.bounce_height, 10);
  EXPECT_EQ(foundry.no_catch, 1);
}

// From the seventh landing on the height class stays 11: speeds -11 to 11,
// a bounce of 23 frames rising 66 pixels.
TEST_F(MovingGagTest, TheBounceStopsGrowingAtItsTopHeight) {
  foundry.bounce_step = 0;
  StartBounce();
  std::vector<int> landing_frames;
  int16_t top = LOWER_FLOOR_Y;
  for (int frames = 1; landing_frames.size() < 10 && frames < 400; frames++) {
    UpdateGagInProgress();
    // Tested before the landing is noted, so the highest point is taken from the bounces after the
    // seventh landing.
    if (landing_frames.size() >= 7) top = std::min(top, hero.y);
    if (hero.seg == hero_pictures[23]) landing_frames.push_back(frames);
  }
  // An assertion that stops the test, since the loop below indexes up to the tenth landing.
  ASSERT_EQ(landing_frames.size(), 10u);
  EXPECT_EQ(foundry.bounce_height, 11);
  // The rise of 66 is 11 + 10 + ... + 1, and the speeds -11 to 11 make 23 frames.
  for (size_t k = 7; k < 10; k++) EXPECT_EQ(landing_frames[k] - landing_frames[k - 1], 23) << k;
  EXPECT_EQ(top, LOWER_FLOOR_Y - 66);
}

TEST_F(MovingGagTest, WithBothHeldRightSteers) {
  foundry.bounce_step = 0;
  StartBounce();
  // Steering starts leftward, so a change to 1 must come from the right key and not from what was
  // there before.
  foundry.bounce_steer = -1;
  // The bounce lands when its speed has climbed to the height class, and the drift changes on
  // landing. Setting this avoids flying a whole bounce.
  foundry.bounce_vspeed = foundry.bounce_height;  // lands this frame
  KeyTable[SCAN_LEFT] = KeyTable[SCAN_RIGHT] = 0xFF;
  UpdateGagInProgress();
  KeyTable[SCAN_LEFT] = KeyTable[SCAN_RIGHT] = 0;
  EXPECT_EQ(foundry.bounce_steer, 1);
  EXPECT_EQ(foundry.bounce_step, 1);
}

TEST_F(MovingGagTest, LeftOnceTurnsTheDriftOverTheNextLandings) {
  foundry.bounce_step = 3;
  StartBounce();
  // The key is down for a single frame in mid-air. The steering is remembered after release and
  // moves the step by one at each landing: 3 becomes 2, 1, 0, -1.
  KeyTable[SCAN_LEFT] = 0xFF;
  UpdateGagInProgress();
  KeyTable[SCAN_LEFT] = 0;
  std::vector<int16_t> steps;
  for (int frames = 0; steps.size() < 4 && frames < 200; frames++) {
    UpdateGagInProgress();
    if (hero.seg == hero_pictures[23]) steps.push_back(foundry.bounce_step);
  }
  EXPECT_EQ(steps, (std::vector<int16_t>{2, 1, 0, -1}));
}

TEST_F(MovingGagTest, AWallReversesTheBounceAndItsSteering) {
  foundry.bounce_step = 3;
  StartBounce();
  // Puts him at the start of a full-height bounce, so no landing changes the drift during the
  // three frames.
  foundry.bounce_vspeed = -11;
  foundry.bounce_height = 11;
  // Three steps of 3 would carry the hero from 100 to 109, past the wall's left edge at 104.
  MapCell(6, LOWER_ROW, 13) = CELL_WALL_F;  // x 104
  for (int frames = 0; frames < 3; frames++) UpdateGagInProgress();
  EXPECT_EQ(foundry.bounce_step, -3);
  EXPECT_EQ(foundry.bounce_steer, 0);  // -0: it was right by default
}

TEST_F(MovingGagTest, TheBounceCrossesIntoTheNextRoom) {
  // One step of 3 takes x to 321, which is 1 in the next room. The creature left behind has to go
  // back to state 0, so it is given another value first.
  PutHero(2, 318, LOWER_FLOOR_Y);
  foundry.RoomCreature[2].state = 10;
  foundry.bounce_step = 3;
  StartBounce();
  foundry.bounce_vspeed = -11;
  foundry.bounce_height = 11;
  UpdateGagInProgress();
  EXPECT_EQ(foundry.current_room, 3);
  EXPECT_EQ(hero.x, 1);
  EXPECT_EQ(foundry.RoomCreature[2].state, 0);
}

TEST_F(MovingGagTest, DownEndsTheBounceWithAFallAndAmusesTheCreatureBelow) {
  // He starts above the floor, at y 100, so that ending the bounce has to turn into a fall.
  PutHero(2, 40, 100);
  StartBounce();
  KeyTable[SCAN_DOWN] = 0xFF;
  UpdateGagInProgress();
  KeyTable[SCAN_DOWN] = 0;
  EXPECT_EQ(foundry.current_action, 0);
  EXPECT_EQ(foundry.fall_state, 1);
  EXPECT_EQ(foundry.no_hole_block, 1);
  // The bounce had set this to 1; it must be given back, or it would outlast the action. The gag
  // is also deselected.
  EXPECT_EQ(foundry.no_catch, 0);
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  EXPECT_EQ(foundry.RoomCreature[2].state, AMUSE_STEP);
}

// ---- Vehicle ----

TEST_F(MovingGagTest, TheVehicleSpeedsUpTheWayOfTheLastRideAndLeftTurnsIt) {
  StartVehicle();
  // The speed grows by 2 a frame: 2, 4, 6, together 12, so the vehicle is at 112.
  Run(3);
  EXPECT_EQ(foundry.vehicle_speed, 6);
  EXPECT_EQ(foundry.vehicle_sprite.x, 100 + 2 + 4 + 6);
  // Against the motion the speed also changes by 2 a frame: 4, 2, 0, -2, -4.
  Run(5, {SCAN_LEFT});
  EXPECT_EQ(foundry.vehicle_speed, -4);
  EXPECT_EQ(foundry.vehicle_dir, -1);
  KeyTable[SCAN_X] = 0xFF;
  Run(1);
  KeyTable[SCAN_X] = 0;
  EXPECT_EQ(foundry.current_action, 0);
  EXPECT_EQ(foundry.hero_stunned, 1);
  EXPECT_EQ(hero.x, foundry.vehicle_sprite.x);
  // The direction is kept between rides while the speed starts afresh, so the first step is -2.
  StartVehicle();  // the next ride starts leftward
  Run(1);
  EXPECT_EQ(foundry.vehicle_speed, -2);
}

TEST_F(MovingGagTest, AFastVehicleSticksInAPillarThenDrops) {
  // The three cells cover x 144 to 167. From x 0 the vehicle has room to get above speed 16 before
  // its front arrives.
  MapCell(6, LOWER_ROW, 18) = MapCell(6, LOWER_ROW, 19) = MapCell(6, LOWER_ROW, 20) = CELL_PILLAR;
  hero.x = 0;
  StartVehicle();
  // The wait of 512 ticks takes about 103 frames at 5 ticks each, so 200 frames cover the ride,
  // the wait and the drop.
  Run(200);
  EXPECT_EQ(foundry.current_action, 0);
  EXPECT_EQ(foundry.hero_stunned, 1);
  EXPECT_EQ(hero.x, 144 - 4);  // against pillar 1 at 144
  EXPECT_EQ(hero.y, LOWER_FLOOR_Y);
}

TEST_F(MovingGagTest, ASlowVehiclePassesAPillar) {
  MapCell(6, LOWER_ROW, 18) = MapCell(6, LOWER_ROW, 19) = MapCell(6, LOWER_ROW, 20) = CELL_PILLAR;
  hero.x = 100;  // at 16 or less when its front reaches the pillar
  StartVehicle();
  // Six frames add 2 + 4 + ... + 12 = 42, so x is 142 and the front at 158, well into the pillar.
  // The front passed 144 at speed 10.
  Run(6);
  EXPECT_EQ(foundry.vehicle_crash, 0);
  EXPECT_GT(foundry.vehicle_sprite.x + 16, 144);
}

// From x 0 the front (x + 16) is at 88 at speed 16 and at 106 at speed 18.
TEST_F(MovingGagTest, OnlyAboveSixteenDoesThePillarStopTheVehicle) {
  struct Case {
    int pillar_column;
    bool crash;
  };
  // Eight frames add up to 72 and the ninth to 90, so the front is at 88, the start of column 11,
  // and then at 106, in column 13. One pillar is met at 16 and the other at 18, with nothing else
  // changed.
  for (const Case& c : {Case{11, false}, Case{13, true}}) {
    SCOPED_TRACE(c.pillar_column);
    ResetFoundryState();
    BuildWalkRowTable();
    for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(6, LOWER_ROW, col) = 0;
    MapCell(6, LOWER_ROW, c.pillar_column) = CELL_PILLAR;
    PutHero(6, 0, LOWER_FLOOR_Y);
    StartVehicle();
    Run(9);
    EXPECT_EQ(foundry.vehicle_crash, c.crash ? 2 : 0);
    EXPECT_EQ(foundry.vehicle_sprite.y, c.crash ? LOWER_FLOOR_Y - 28 : LOWER_FLOOR_Y);
  }
}

// Stuck: 28 above the floor for two seconds, then 1 + 2 + ... + 6 down
// and the ride ends; a stamp more than 128 seconds old has passed too.
TEST_F(MovingGagTest, AStuckVehicleWaitsTwoSecondsThenDropsTwentyOne) {
  MapCell(6, LOWER_ROW, 18) = MapCell(6, LOWER_ROW, 19) = MapCell(6, LOWER_ROW, 20) = CELL_PILLAR;
  // The later values make the elapsed time negative if it is read as a signed 16-bit number, and
  // the vehicle would then hang on. The comparison has to be unsigned.
  for (uint16_t late : {uint16_t{512}, uint16_t{0x8000}, uint16_t{0xFF00}}) {
    SCOPED_TRACE(late);
    PutHero(6, 0, LOWER_FLOOR_Y);
    StartVehicle();
    foundry.vehicle_dir = 1;
    while (foundry.vehicle_crash == 0 && foundry.current_action != 0) UpdateGagInProgress();
    ASSERT_EQ(foundry.vehicle_crash, 2);
    const uint16_t crash = tick_count;
    EXPECT_EQ(foundry.vehicle_sprite.y, LOWER_FLOOR_Y - 28);
    // One tick short of two seconds: neither the height nor the drop counter may have changed.
    tick_count = static_cast<uint16_t>(crash + 511);
    UpdateGagInProgress();
    EXPECT_EQ(foundry.vehicle_sprite.y, LOWER_FLOOR_Y - 28);
    EXPECT_EQ(foundry.vehicle_drop, 0);
    tick_count = static_cast<uint16_t>(crash + late);
    std::vector<int16_t> ys;
    while (foundry.current_action != 0 && ys.size() < 10) {
      UpdateGagInProgress();
      ys.push_back(foundry.vehicle_sprite.y);
    }
    const int16_t top = LOWER_FLOOR_Y - 28;
    // The first call after the wait leaves the height as it is; the next six add 1 to 6. That ends
    // 7 above the floor, so the hero's y is set to the floor and not taken from the vehicle.
    EXPECT_EQ(ys, (std::vector<int16_t>{top, top + 1, top + 3, top + 6, top + 10, top + 15, top + 21}));
    EXPECT_EQ(foundry.hero_stunned, 1);
    EXPECT_EQ(hero.y, LOWER_FLOOR_Y);
  }
}

// Stuck, the vehicle is set against a pillar of the room's table: right of
// p + 40 or less to p - 4 (pillars 1, 2, 3), left of p - 10 or more to
// p + 12 (3, 2, 1). Room 7's pillars stand at 88 and 216.
TEST_F(MovingGagTest, AStuckVehicleIsSetAgainstThePillar) {
  struct Case {
    int16_t speed, x, x_after;
  };
  // With pillars at 88 and 216 the limits are exact: going right, 128 is 88 + 40 and gives 84,
  // while 129 goes on to 216 - 4 = 212. Going left, 206 is 216 - 10 and gives 228, while 205 falls
  // to 88 + 12 = 100.
  const Case cases[] = {
      {18, 128, 84},
      {18, 129, 212},
      {-18, 206, 228},
      {-18, 205, 100},
  };
  for (const Case& c : cases) {
    PutHero(7, 0, LOWER_FLOOR_Y);
    foundry.current_action = GAG_VEHICLE;
    foundry.vehicle_crash = 2;
    foundry.vehicle_drop = 0;
    // A fresh stamp keeps the vehicle in its waiting phase, so the update changes its x without
    // starting the drop.
    foundry.gag_start_tick = tick_count;
    foundry.vehicle_speed = c.speed;
    foundry.vehicle_sprite.x = c.x;
    UpdateGagInProgress();
    EXPECT_EQ(foundry.vehicle_sprite.x, c.x_after) << c.speed << " " << c.x;
  }
}

TEST_F(MovingGagTest, TheVehicleEndsOnAWallAndAtTheEndsOfTheStrips) {
  struct Case {
    uint16_t room;
    int16_t x;
    int16_t speed;
    int16_t dir;
    uint16_t room_after;
    int16_t x_after;
    bool ended;
  };
  // From 310 a step of 18 passes 320 and the ride goes on at x 40 of room 4. Beyond room 10 there
  // is no next room: the vehicle is put at 40 in the same room and rides on. The last three cases
  // end the ride at the place given.
  const Case cases[] = {
      {3, 310, 18, 1, 4, 40, false}, {10, 300, 30, 1, 10, 40, false}, {6, 10, -18, -1, 6, 40, true},
      {0, 10, -18, -1, 0, 8, true},  {4, 300, 30, 1, 4, 280, true},  // past room 4's end without a front cell on its
                                                                     // walls
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    ResetFoundryState();
    BuildWalkRowTable();
    for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(c.room, LOWER_ROW, col) = 0;
    PutHero(c.room, c.x, LOWER_FLOOR_Y);
    // The next room's floor is emptied too, so a wall there cannot end the ride on entry. Room 10
    // has no next room to empty.
    if (c.room + 1 < ROOMS) {
      for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(c.room + 1, LOWER_ROW, col) = 0;
    }
    StartVehicle();
    // The update adds 2 in the riding direction before it moves, so the speed is set 2 short: for
    // 18 to the right it starts at 16.
    foundry.vehicle_speed = static_cast<int16_t>(c.speed - 2 * c.dir);
    foundry.vehicle_dir = c.dir;
    Run(1);
    EXPECT_EQ(foundry.current_room, c.room_after);
    EXPECT_EQ(foundry.vehicle_sprite.x, c.x_after);
    EXPECT_EQ(foundry.current_action == 0, c.ended);
  }
  // A wall ahead: the step is undone and the ride ends.
  ResetFoundryState();
  BuildWalkRowTable();
  PutHero(8, 200, LOWER_FLOOR_Y);  // walls from x 256
  StartVehicle();
  Run(100);
  EXPECT_EQ(foundry.hero_stunned, 1);
  // The front must still be left of the walls, which holds because the step into them is taken
  // back.
  EXPECT_LT(hero.x + 16, 256);
}

TEST_F(MovingGagTest, AVehicleStoppedOverAPitDropsTheHeroIn) {
  // Column 14 is the cell two to the right of x 100: 100 >> 3 is 12, plus 2.
  MapCell(6, LOWER_ROW, 14) = CELL_PIT;
  StartVehicle();
  foundry.vehicle_sprite.x = 98;  // its next step brings it to 100: c + 2 is the pit
  KeyTable[SCAN_X] = 0xFF;
  Run(1);
  KeyTable[SCAN_X] = 0;
  // Over a pit the ride ends in a fall instead of the usual stun, so a pit timer must be running.
  EXPECT_EQ(foundry.hero_stunned, 0);
  EXPECT_NE(foundry.pit_timer, NO_PIT_FALL);
}

}  // namespace

}  // namespace foundry

// The room creatures: the box tests, the patrol, stun, amusement and the
// balloon flight, what leaving a room does, and the catch.
#include "foundry/creatures.h"

#include <gtest/gtest.h>

#include "common/handlers.h"
#include "foundry/foundry_test_support.h"

namespace foundry {

namespace {

TEST(CreatureBoxes, TheThreeBoxTests) {
  struct Case {
    int16_t ax, bx, ay, by;
    bool touch, wide, narrow;
  };
  // The pairs sit on both sides of each limit. Across, touch ends at 12 either way, wide at 24
  // either way, and narrow at 24 to the right but 8 to the left. In height all three share one
  // limit: 23 rows apart still meet, 24 do not.
  const Case cases[] = {
      {.ax = 100, .bx = 112, .ay = 136, .by = 136, .touch = true, .wide = true, .narrow = true},
      {.ax = 100, .bx = 113, .ay = 136, .by = 136, .touch = false, .wide = true, .narrow = true},
      {.ax = 100, .bx = 88, .ay = 136, .by = 136, .touch = true, .wide = true, .narrow = false},
      {.ax = 100, .bx = 87, .ay = 136, .by = 136, .touch = false, .wide = true, .narrow = false},
      {.ax = 100, .bx = 124, .ay = 136, .by = 136, .touch = false, .wide = true, .narrow = true},
      {.ax = 100, .bx = 125, .ay = 136, .by = 136, .touch = false, .wide = false, .narrow = false},
      {.ax = 100, .bx = 76, .ay = 136, .by = 136, .touch = false, .wide = true, .narrow = false},
      {.ax = 100, .bx = 92, .ay = 136, .by = 136, .touch = true, .wide = true, .narrow = true},
      {.ax = 100, .bx = 91, .ay = 136, .by = 136, .touch = true, .wide = true, .narrow = false},
      {.ax = 100, .bx = 100, .ay = 136, .by = 113, .touch = true, .wide = true, .narrow = true},
      {.ax = 100, .bx = 100, .ay = 136, .by = 112, .touch = false, .wide = false, .narrow = false},
      {.ax = 100, .bx = 100, .ay = 50, .by = 136, .touch = false, .wide = false, .narrow = false},
      {.ax = 100, .bx = 100, .ay = 120, .by = 136, .touch = true, .wide = true, .narrow = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " " << c.bx << "," << c.by);
    EXPECT_EQ(TestCreatureTouch(c.ax, c.bx, c.ay, c.by), c.touch);
    EXPECT_EQ(TestOverlapWide(c.ax, c.bx, c.ay, c.by), c.wide);
    EXPECT_EQ(TestOverlapNarrow(c.ax, c.bx, c.ay, c.by), c.narrow);
  }
}

class CreatureTest : public ::testing::Test {
 protected:
  CreatureTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    // Well above 0, so that the small tick gaps subtracted in the tests do not wrap; the tests
    // with large gaps rely on 16-bit wrapping instead.
    tick_count = 10000;
    foundry.current_room = 2;  // lower floor, 104 to 256
    foundry.rendered_room = 2;
    // An empty lower floor leaves the patrol bounds as the one thing that can turn the creature,
    // until a test puts a cell back.
    for (int c = 0; c < ROOM_COLUMNS; c++) foundry.WalkMap[CellIndex(2, LOWER_ROW, c)] = 0;
  }
  // A reference into the global state, not a copy, so it shows what UpdateRoomCreature changes.
  RoomCreatureRecord& creature = foundry.RoomCreature[2];
  const uint8_t* Picture(int n) { return creature_pictures[creature.frames + n]; }
  const uint8_t* Shown() { return foundry.creature_sprite.seg; }
};

TEST_F(CreatureTest, ThePatrolTurnsAtItsBoundsStandingStillForAFrame) {
  creature.x = 248;
  creature.walk_frame = 3;
  UpdateRoomCreature();
  EXPECT_EQ(creature.x, 252);
  EXPECT_EQ(Shown(), Picture(3));
  // 252 + 4 reaches the right bound of 256, so x stays and dx flips. The picture number was chosen
  // in the branch for walking right, hence 4 and not 8 + 4.
  UpdateRoomCreature();
  EXPECT_EQ(creature.x, 252);
  EXPECT_EQ(creature.dx, -4);
  EXPECT_EQ(Shown(), Picture(4));  // still facing right on the frame of the turn
  UpdateRoomCreature();
  EXPECT_EQ(creature.x, 248);
  EXPECT_EQ(Shown(), Picture(8 + 5));
}

TEST_F(CreatureTest, ThePatrolTurnsAtFloorItemsWallsAndPits) {
  // Patrol tests just the floor item and pit bits, so the wall value has to share a bit with that
  // mask to turn the creature.
  for (uint16_t cell : {uint16_t{0x4030}, CELL_PIT, CELL_WALL_F}) {
    creature.x = 140;
    creature.dx = 4;
    // The creature steps from 140 to 144 before it looks, so the cell goes to column 18 + 2 = 20.
    foundry.WalkMap[CellIndex(2, LOWER_ROW, (144 >> 3) + 2)] = cell;  // under x + 16
    UpdateRoomCreature();
    EXPECT_EQ(creature.x, 144 - 8) << cell;
    EXPECT_EQ(creature.dx, -4);
    foundry.WalkMap[CellIndex(2, LOWER_ROW, (144 >> 3) + 2)] = 0;
  }
}

TEST_F(CreatureTest, AStunLastsSixSecondsFromTheLatestStunOfAnyCreature) {
  creature.state = -1;
  foundry.creature_stun_time = 10000;
  // One tick short of six units of 256: the high byte is 5, which is not yet above 5.
  tick_count = 10000 + 6 * 256 - 1;
  UpdateRoomCreature();
  EXPECT_EQ(creature.state, -1);
  EXPECT_EQ(Shown(), Picture(20));
  tick_count = 10000 + 6 * 256;
  // The frame that ends the stun still runs ShowStunned and not Patrol, so x must be unchanged
  // even though state is 0 afterwards.
  const int16_t x = creature.x;
  UpdateRoomCreature();
  EXPECT_EQ(creature.state, 0);
  EXPECT_EQ(creature.x, x);  // it does not move while stunned
}

TEST_F(CreatureTest, AmusedCreaturesShowTheirLevelsPictures) {
  struct Case {
    int16_t state;
    int16_t hero_x;
    int16_t t;  // ticks since anim_timer
    int picture;
    bool restarts;
  };
  // Each change of picture is tried at its edge. For states up to 5 the second picture starts at
  // 65 and the restart at 97; above that the limits are 100 and 200. The hero's side matters just
  // for the low states: at 200 he is right of the creature's 120 and gives 16 or 17, at 50 he
  // gives 18 or 19.
  const Case cases[] = {
      {5, 200, 64, 16, false},  {5, 200, 65, 17, false},  {5, 200, 97, 17, true},  {1, 50, 10, 18, false},
      {5, 50, 96, 19, false},   {10, 50, 100, 20, false}, {6, 50, 200, 21, false}, {10, 50, 201, 21, true},
      {15, 50, 150, 23, false}, {16, 50, 20, 22, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.t);
    creature.state = c.state;
    creature.x = 120;
    foundry.hero_sprite.x = c.hero_x;
    foundry.anim_timer = static_cast<uint16_t>(tick_count - c.t);
    UpdateRoomCreature();
    EXPECT_EQ(Shown(), Picture(c.picture));
    // No case uses t = 0, so the timer can equal tick_count only if the call restarted it.
    EXPECT_EQ(foundry.anim_timer == tick_count, c.restarts);
    EXPECT_EQ(creature.x, 120);
  }
}

TEST_F(CreatureTest, ACreatureLeavesByBalloonInTwentyFiveOrSixtyEightFrames) {
  // The balloon climbs 2 rows a frame and the flight ends at 0, so a start at y 50 takes 25 frames
  // and one at 136 takes 68.
  for (auto [room, frames] : {std::pair{3, 25}, {2, 68}}) {
    foundry.current_room = static_cast<uint16_t>(room);
    RoomCreatureRecord& leaving = foundry.RoomCreature[room];
    leaving.state = 20;
    int n = 0;
    // The cap of 100 keeps the loop finite should a flight fail to end; the frame count below
    // would then not match.
    while (leaving.frames != NO_CREATURE && n < 100) {
      UpdateRoomCreature();
      n++;
      // Only the longer flight gets this far. After frame 35 the index wraps to 9, and five more
      // frames bring it to 14.
      if (n == 40) {
        EXPECT_EQ(foundry.wobble_index, 9 + (40 - 35));  // the offsets from 9 on repeat
      }
    }
    EXPECT_EQ(n, frames) << room;
    EXPECT_EQ(foundry.wobble_index, 0);
    EXPECT_EQ(foundry.flying_y, 0);
  }
}

TEST_F(CreatureTest, LeavingARoomForgetsAmusementAndEndsAFlightBegun) {
  creature.state = 20;
  ResetCreatureOnLeave(2);  // before the flight's first frame: back to patrol
  EXPECT_EQ(creature.state, 0);
  EXPECT_NE(creature.frames, NO_CREATURE);
  creature.state = 20;
  // One frame is enough to begin the flight: it moves wobble_index from 0 to 1, which is what
  // EndCreatureFlight looks at.
  UpdateRoomCreature();
  ResetCreatureOnLeave(2);  // after it: gone for good
  EXPECT_EQ(creature.frames, NO_CREATURE);
  foundry.RoomCreature[3].state = -1;
  ResetCreatureOnLeave(3);
  EXPECT_EQ(foundry.RoomCreature[3].state, -1);
}

// The catch in the running level: a strike, and back to the strip's start.
class CatchTest : public test::RunningLevelTest {
 protected:
  void Touch(uint16_t room) {
    RoomCreatureRecord& creature = foundry.RoomCreature[room];
    // The hero stands exactly on the creature, so both distances are 0 and the box test passes
    // whatever its limits.
    PutHero(room, creature.x, creature.y);
    foundry.rendered_room = room;
  }
};

TEST_F(CatchTest, ATouchCostsAStrikeWhateverTheCreaturesMood) {
  // Room, creature state, and the room the hero restarts in: rooms below 6 lead back to 0, the
  // others to 6.
  for (auto [room, state, restart] : {std::tuple{2, 0, 0}, {7, 10, 6}, {9, -1, 6}}) {
    SCOPED_TRACE(room);
    foundry.RoomCreature[room].state = static_cast<int16_t>(state);
    Touch(static_cast<uint16_t>(room));
    foundry.selected_gag = GAG_REACH;
    foundry.current_action = GAG_REACH;
    // Strikes add up over the three cases because nothing resets the level between them, so the
    // count is compared with the one just before the catch.
    const int8_t strikes = foundry.strike_total;
    CheckCreatureCatch();
    EXPECT_EQ(foundry.strike_total, strikes + 1);
    EXPECT_EQ(foundry.current_room, restart);
    EXPECT_EQ(foundry.hero_sprite.x, 16);
    EXPECT_EQ(foundry.hero_sprite.y, LOWER_FLOOR_Y);
    EXPECT_EQ(foundry.selected_gag, GAG_NONE);
    EXPECT_EQ(foundry.current_action, 0);
    EXPECT_EQ(foundry.RoomCreature[room].state, state == -1 ? -1 : 0);
  }
}

TEST_F(CatchTest, HidingBouncingRidingAndAFlightPreventTheCatch) {
  for (int what = 0; what < 3; what++) {
    Touch(2);
    // All three fields are written on every pass, so exactly one of them blocks the catch at a
    // time.
    foundry.hidden_state = what == 0;
    foundry.no_catch = what == 1;
    foundry.wobble_index = what == 2 ? 5 : 0;
    CheckCreatureCatch();
    EXPECT_EQ(foundry.strike_total, 0) << what;
    EXPECT_EQ(foundry.current_room, 2);
  }
}

// Caught while hanging from the ceiling, the hero gets his floor check
// back: the pits of the strip's first room work again.
TEST_F(CatchTest, ACatchWhileHangingTurnsTheFloorCheckBackOn) {
  RoomCreatureRecord& creature = foundry.RoomCreature[3];  // upper floor
  PutHero(3, creature.x, UPPER_FLOOR_Y);
  foundry.rendered_room = 3;
  foundry.selected_gag = GAG_HANG;
  creature.state = -1;  // stands still
  // A stun starting now cannot run out within the few frames of this test, so the creature does
  // not walk off.
  foundry.creature_stun_time = tick_count;
  // 40 pixels is beyond the 12 of TestCreatureTouch, which lets the hang begin before any catch.
  foundry.hero_sprite.x = static_cast<int16_t>(creature.x + 40);  // out of reach
  Frames(1, {SCAN_SPACE});
  ASSERT_EQ(foundry.current_action, GAG_HANG);
  ASSERT_EQ(foundry.floor_check_off, 1);
  // Bringing the creature to the hero, rather than the hero to it, leaves the hang undisturbed
  // until the catch.
  creature.x = foundry.hero_sprite.x;
  const int8_t strikes = foundry.strike_total;
  Frames(1);
  ASSERT_EQ(foundry.strike_total, strikes + 1);
  EXPECT_EQ(foundry.current_room, 0);
  EXPECT_EQ(foundry.floor_check_off, 0);
  PutHero(0, 272, LOWER_FLOOR_Y);
  // The timer is armed by FallIntoPit, so a changed value shows that the floor under the hero is
  // being checked again.
  Frames(2, {SCAN_RIGHT});
  EXPECT_NE(foundry.pit_timer, NO_PIT_FALL);
}

// The six seconds of a stun come from the high byte of the difference,
// signed: 128 seconds and more after the stun read as negative.
TEST_F(CreatureTest, AStunOlderThan128SecondsReadsAsNotYetOver) {
  // The high bytes of the gaps are 6, 127, -128, -126 and -1 as signed values. The first two are
  // above 5 and end the stun; the negative ones leave it running.
  for (auto [gap, state] :
       {std::pair{6 * 256, 0}, {127 * 256 + 255, 0}, {128 * 256, -1}, {130 * 256, -1}, {255 * 256 + 255, -1}}) {
    SCOPED_TRACE(gap);
    creature.state = -1;
    foundry.creature_stun_time = static_cast<uint16_t>(tick_count - gap);
    UpdateRoomCreature();
    EXPECT_EQ(creature.state, state);
  }
}

TEST(CreatureRecords, FiveRoomsHoldACreatureWithItsPatrol) {
  ResetFoundryState();
  struct Case {
    uint16_t room;
    int16_t left_x, right_x, y, dx, x;
  };
  const Case cases[] = {
      {2, 104, 256, 136, 4, 104}, {3, 112, 192, 50, 4, 117}, {7, 40, 168, 136, 4, 40},
      {8, 56, 128, 50, 4, 58},    {9, 56, 304, 136, 4, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    const RoomCreatureRecord& r = foundry.RoomCreature[c.room];
    EXPECT_EQ(r.left_x, c.left_x);
    EXPECT_EQ(r.right_x, c.right_x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.dx, c.dx);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.walk_frame, 0);
    EXPECT_EQ(r.state, 0);
  }
  // UpdateRoomCreature returns on the frames value before it looks at state, so the -1 here does
  // not run a stun.
  for (uint16_t room : {0, 1, 4, 5, 6, 10}) {
    const RoomCreatureRecord& r = foundry.RoomCreature[room];
    EXPECT_EQ(r.frames, 0xFFFF) << room;
    EXPECT_EQ(r.state, -1) << room;
  }
}

// The balloon rises 2 rows a frame from the creature's floor, swaying by
// the wobble table; after its first pass the offsets from the tenth repeat.
TEST_F(CreatureTest, TheBalloonSwaysByItsTableAsItRises) {
  // The offsets are written out again because the table is private to creatures.cpp; a change
  // there has to be made here too.
  const int8_t wobble[35] = {0,  1,  2,  3,  4, 4, 3, 2, 1, 0, 0, -1, -2, -3, -4, -5, -6, -5,
                             -4, -3, -2, -1, 0, 0, 1, 2, 3, 4, 5, 6,  5,  4,  3,  2,  1};
  creature.state = 20;
  creature.x = 150;
  // After 67 frames the balloon is at 136 - 134 = 2. The 68th brings it to 0, and the creature is
  // removed without a balloon being drawn.
  for (int frame = 0; frame < 67; frame++) {
    SCOPED_TRACE(frame);
    UpdateRoomCreature();
    // Entries 9 to 34 make a cycle of 26: frame 35 uses entry 9, frame 60 entry 34, and frame 61
    // entry 9 again.
    const int k = frame < 35 ? frame : 9 + (frame - 35) % 26;
    EXPECT_EQ(Shown(), Picture(25));
    EXPECT_EQ(foundry.creature_sprite.x, 150 + wobble[k]);
    EXPECT_EQ(foundry.creature_sprite.y, 136 - 2 * (frame + 1));
  }
  UpdateRoomCreature();
  EXPECT_EQ(creature.frames, NO_CREATURE);
}

// The mirror of the turn at the right bound: at the left bound it stands a
// frame still facing left, then walks right.
TEST_F(CreatureTest, ThePatrolTurnsAtItsLeftBoundTheSameWay) {
  creature.x = 112;
  creature.dx = -4;
  creature.walk_frame = 3;
  // The creature reaches 104, the bound itself, because only an x below it turns the walk. The
  // next step would be 100, so it stands at 104 for a second frame.
  const int16_t xs[] = {108, 104, 104, 108, 112};
  const int pictures[] = {8 + 3, 8 + 4, 8 + 5, 6, 7};
  for (int frame = 0; frame < 5; frame++) {
    UpdateRoomCreature();
    EXPECT_EQ(creature.x, xs[frame]) << frame;
    EXPECT_EQ(Shown(), Picture(pictures[frame])) << frame;
  }
}

TEST_F(CreatureTest, GoingLeftThePatrolTurnsAtWhatLiesUnderItsX) {
  for (uint16_t cell : {uint16_t{0x4030}, CELL_PIT, CELL_WALL_E}) {
    creature.x = 148;
    creature.dx = -4;
    // Walking left adds no columns: the step from 148 to 144 looks at column 18, and the turn then
    // puts x two steps back, at 152.
    foundry.WalkMap[CellIndex(2, LOWER_ROW, 144 >> 3)] = cell;  // under x
    UpdateRoomCreature();
    EXPECT_EQ(creature.x, 144 + 8) << cell;
    EXPECT_EQ(creature.dx, 4);
    foundry.WalkMap[CellIndex(2, LOWER_ROW, 144 >> 3)] = 0;
  }
}

}  // namespace

}  // namespace foundry

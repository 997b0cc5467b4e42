// The hero: turning in steps, walking through the rooms of a strip, the
// jump arc, the stun, the room limits and the drawing in the shaft.
#include "foundry/hero.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/handlers.h"
#include "common/pages.h"
#include "foundry/foundry_state.h"

namespace foundry {

namespace {

// The code under test works on the global foundry, so the constructor resets it before each test
// and no test depends on what another left behind.
class HeroTest : public ::testing::Test {
 protected:
  HeroTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 0;
  }
  SpriteRecord& hero = foundry.hero_sprite;
};

// Tests compare hero.seg with this pointer, so they check which picture was chosen and not its
// pixels.
const uint8_t* Picture(int n) { return hero_pictures[n]; }

// The handlers never assign 99, so finding it afterwards proves that the speed was left alone.
TEST_F(HeroTest, LeftAndRightTurnOneStepAFrameAndSetTheSpeedOnlyAtTheEnds) {
  struct Case {
    int8_t walk_state;
    bool left;  // else right
    uint8_t reversed, bounce;
    int8_t walk_after;
    int16_t speed_after;  // the speed was 99 before
  };
  // Covers steps between the ends, arrival at each end with and without reversed_walk, a press
  // when already at the end, and bounce_on blocking the key. Arriving at -2 gives -4, or 4 when
  // reversed.
  const Case cases[] = {
      {2, true, 0, 0, 1, 99},  {1, true, 0, 0, 0, 99},  {-1, true, 0, 0, -2, -4},  {-2, true, 0, 0, -2, 99},
      {-1, true, 1, 0, -2, 4}, {0, true, 0, 1, 0, 99},  {-2, false, 0, 0, -1, 99}, {1, false, 0, 0, 2, 4},
      {1, false, 1, 0, 2, -4}, {2, false, 0, 0, 2, 99}, {1, false, 0, 1, 1, 99},
  };
  for (const Case& c : cases) {
    foundry.walk_state = c.walk_state;
    foundry.reversed_walk = c.reversed;
    foundry.bounce_on = c.bounce;
    foundry.hero_speed = 99;
    c.left ? HandleLeftKey() : HandleRightKey();
    EXPECT_EQ(foundry.walk_state, c.walk_after) << int(c.walk_state) << (c.left ? " left" : " right");
    EXPECT_EQ(foundry.hero_speed, c.speed_after) << int(c.walk_state) << (c.left ? " left" : " right");
  }
}

// Each case is a single UpdateWalk call, so x_after is either one step of speed or the wrapped
// position in the next room.
TEST_F(HeroTest, WalkingCrossesRoomsWithinAStripOnly) {
  struct Case {
    uint16_t room;
    int16_t x, y;
    int8_t walk_state;
    int16_t speed;
    uint8_t reversed;
    uint16_t room_after;
    int16_t x_after;
    int8_t walk_after;
  };
  // The edge values sit on the limits: 318 + 4 = 322 enters the next room at 2, -8 - 4 = -12
  // enters the previous one at 308, and -7 - 4 = -11 still stays. Blocked left edges set
  // walk_state to 0, while the right edges of rooms 4 and 10 leave it at 2. Room 9 appears with
  // two heights because only the lower floor is closed on its left.
  const Case cases[] = {
      {.room = 3,
       .x = 318,
       .y = 136,
       .walk_state = 2,
       .speed = 4,
       .reversed = 0,
       .room_after = 4,
       .x_after = 2,
       .walk_after = 2},
      {.room = 3,
       .x = 100,
       .y = 136,
       .walk_state = 2,
       .speed = 4,
       .reversed = 0,
       .room_after = 3,
       .x_after = 104,
       .walk_after = 2},
      {.room = 4,
       .x = 318,
       .y = 136,
       .walk_state = 2,
       .speed = 4,
       .reversed = 0,
       .room_after = 4,
       .x_after = 318,
       .walk_after = 2},
      {.room = 10,
       .x = 317,
       .y = 50,
       .walk_state = 2,
       .speed = 4,
       .reversed = 0,
       .room_after = 10,
       .x_after = 317,
       .walk_after = 2},
      {.room = 2,
       .x = -8,
       .y = 136,
       .walk_state = -2,
       .speed = -4,
       .reversed = 0,
       .room_after = 1,
       .x_after = 308,
       .walk_after = -2},
      {.room = 2,
       .x = -7,
       .y = 136,
       .walk_state = -2,
       .speed = -4,
       .reversed = 0,
       .room_after = 2,
       .x_after = -11,
       .walk_after = -2},
      {.room = 0,
       .x = -8,
       .y = 136,
       .walk_state = -2,
       .speed = -4,
       .reversed = 0,
       .room_after = 0,
       .x_after = -8,
       .walk_after = 0},
      {.room = 6,
       .x = -8,
       .y = 50,
       .walk_state = -2,
       .speed = -4,
       .reversed = 0,
       .room_after = 6,
       .x_after = -8,
       .walk_after = 0},
      {.room = 9,
       .x = -8,
       .y = 136,
       .walk_state = -2,
       .speed = -4,
       .reversed = 0,
       .room_after = 9,
       .x_after = -8,
       .walk_after = 0},
      {.room = 9,
       .x = -8,
       .y = 50,
       .walk_state = -2,
       .speed = -4,
       .reversed = 0,
       .room_after = 8,
       .x_after = 308,
       .walk_after = -2},
      {.room = 7,
       .x = 100,
       .y = 136,
       .walk_state = 2,
       .speed = -4,
       .reversed = 1,
       .room_after = 7,
       .x_after = 96,
       .walk_after = 2},
      {.room = 7,
       .x = -8,
       .y = 136,
       .walk_state = 2,
       .speed = -4,
       .reversed = 1,
       .room_after = 6,
       .x_after = 308,
       .walk_after = 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << " x " << c.x << " y " << c.y);
    foundry.current_room = c.room;
    // Starts equal to the room, so a match with room_after after a crossing can only come from the
    // new room having been rendered.
    foundry.rendered_room = c.room;
    hero.x = c.x;
    hero.y = c.y;
    foundry.walk_state = c.walk_state;
    foundry.hero_speed = c.speed;
    foundry.reversed_walk = c.reversed;
    UpdateWalk();
    EXPECT_EQ(foundry.current_room, c.room_after);
    EXPECT_EQ(hero.x, c.x_after);
    EXPECT_EQ(foundry.walk_state, c.walk_after);
    EXPECT_EQ(foundry.rendered_room, c.room_after);  // the new room is drawn at once
  }
}

// Walks from room 2 to 3 and back, so each room is left once: room 2 with creature state 10, room
// 3 with state -1.
TEST_F(HeroTest, LeavingARoomCalmsItsCreatureButNotAStunnedOne) {
  foundry.current_room = 2;
  foundry.RoomCreature[2].state = 10;
  foundry.RoomCreature[3].state = -1;
  hero.x = 318;
  foundry.walk_state = 2;
  foundry.hero_speed = 4;
  UpdateWalk();
  ASSERT_EQ(foundry.current_room, 3);
  EXPECT_EQ(foundry.RoomCreature[2].state, 0);
  // One step from the left edge: -8 - 4 = -12 leaves room 3 again.
  hero.x = -8;
  foundry.walk_state = -2;
  foundry.hero_speed = -4;
  UpdateWalk();
  ASSERT_EQ(foundry.current_room, 2);
  EXPECT_EQ(foundry.RoomCreature[3].state, -1);
}

TEST_F(HeroTest, TheWalkShowsItsFrameOrTheFacing) {
  foundry.walk_state = 2;
  // The frame is advanced before it is shown, so 6 gives picture 7. The next call wraps to 0,
  // which facing left is picture 8.
  foundry.hero_walk_frame = 6;
  UpdateWalk();
  EXPECT_EQ(hero.seg, Picture(7));
  foundry.walk_state = -2;
  foundry.hero_speed = -4;
  UpdateWalk();
  EXPECT_EQ(hero.seg, Picture(8 + 0));
  foundry.reversed_walk = 1;  // steps run backwards
  UpdateWalk();
  EXPECT_EQ(hero.seg, Picture(8 + 7));
  // reversed_walk is still 1 here, but the standing and half-turned pictures depend on walk_state
  // alone.
  for (auto [walk, picture] : {std::pair{-1, 18}, {0, 17}, {1, 16}}) {
    foundry.walk_state = static_cast<int8_t>(walk);
    UpdateWalk();
    EXPECT_EQ(hero.seg, Picture(picture));
  }
}

// Jumps run 13 steps and end in the 14th frame.
TEST_F(HeroTest, AJumpRisesSixteenPixelsAndLandsInTheFourteenthFrame) {
  // Speeds of 8 and -8 stand for the faster movement during a jump; speed_at_end is what
  // UpdateJump puts back when it finishes.
  struct Case {
    int8_t walk_state;
    int16_t speed_at_start;
    int16_t speed_at_end;
    int16_t x_moved;
    int first_picture;
  };
  // The hero moves 14 times at 8 pixels, not 13, because in the last frame UpdateWalk still sees
  // the jump speed before UpdateJump restores it. From x 150 that ends at 262 or 38, so no room
  // edge is reached. The half turn -1 does not move, yet shows the left-facing picture 30.
  const Case cases[] = {{0, 8, 4, 0, 17}, {2, 8, 4, 14 * 8, 27}, {-2, -8, -4, -14 * 8, 30}, {-1, -8, 4, 0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.walk_state));
    ResetFoundryState();
    hero.x = 150;
    foundry.walk_state = c.walk_state;
    foundry.jump_active = 1;
    foundry.input_locked = 1;
    foundry.hero_speed = c.speed_at_start;
    // The smallest y is the highest point, since y grows downwards.
    int16_t highest = hero.y;
    for (int frame = 1; frame <= 14; frame++) {
      UpdateWalk();
      UpdateJump();
      if (frame == 1) {
        EXPECT_EQ(hero.seg, Picture(c.first_picture));
      }
      highest = std::min(highest, hero.y);
      // Thirteen calls play the arc, and the fourteenth finds the offset at its end and clears the
      // flag.
      EXPECT_EQ(foundry.jump_active, frame < 14 ? 1 : 0);
    }
    EXPECT_EQ(hero.y, LOWER_FLOOR_Y);
    EXPECT_EQ(highest, LOWER_FLOOR_Y - 16);
    EXPECT_EQ(foundry.input_locked, 0);
    EXPECT_EQ(foundry.hero_speed, c.speed_at_end);
    EXPECT_EQ(hero.x, 150 + c.x_moved);
  }
}

// Walking both ways, and both ways reversed, frame by frame: the x and the
// walking picture (0-7 right, 8-15 left, by the step).
TEST_F(HeroTest, TheWalkStepsFrameByFrameEitherWay) {
  struct Case {
    int8_t walk_state;
    int16_t speed;
    uint8_t reversed;
    int dx;     // per frame
    int first;  // picture of the first frame
    int step;   // of the walk frame per frame
  };
  // Reversed cases swap the sign of the speed but keep the facing, so walk_state 2 moves left
  // while still showing pictures 0 to 7, counted down from 7.
  const Case cases[] = {
      {2, 4, 0, 4, 1, 1},
      {-2, -4, 0, -4, 8 + 1, 1},
      {2, -4, 1, -4, 7, -1},
      {-2, 4, 1, 4, 8 + 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.walk_state) << " reversed " << int(c.reversed));
    ResetFoundryState();
    foundry.current_room = 3;
    hero.x = 100;
    foundry.walk_state = c.walk_state;
    foundry.hero_speed = c.speed;
    foundry.reversed_walk = c.reversed;
    // Splits the expected picture into its facing, 0 or 8, and a walk frame from 0 to 7.
    const int base = c.first < 8 ? 0 : 8;
    for (int frame = 0; frame < 10; frame++) {
      UpdateWalk();
      EXPECT_EQ(hero.x, 100 + c.dx * (frame + 1)) << frame;
      // Adding 80, a multiple of 8, keeps the left side of % positive: 7 - 9 + 80 = 78, which
      // gives frame 6, where -2 % 8 would give -2.
      const int walk_frame = ((c.first - base) + c.step * frame + 80) % 8;
      EXPECT_EQ(hero.seg, Picture(base + walk_frame)) << frame;
    }
  }
}

// The jump arc frame by frame, for each facing: the rise and fall of y,
// the pictures (3 more facing left, 17 facing front) and 8 pixels a frame
// while walking.
TEST_F(HeroTest, TheJumpFollowsItsArcFrameByFrameEitherWay) {
  // Written out here and not taken from hero_jump_arc, so a change to the table makes this test
  // fail. The steps add up to 0, which brings the hero back to the floor.
  const int dy[13] = {-5, -4, -3, -2, -1, -1, 0, 1, 1, 2, 3, 4, 5};
  const int right_pictures[13] = {27, 27, 27, 27, 28, 28, 28, 28, 29, 29, 29, 29, 5};
  struct Case {
    int8_t walk_state;
    int16_t speed;
    int dx;
    int picture_add;  // -1: facing front, picture 17
  };
  // Half turns of 1 and -1 take the sided jump pictures but stay at x 150, because without
  // bounce_on UpdateWalk returns before moving.
  const Case cases[] = {{2, 8, 8, 0}, {-2, -8, -8, 3}, {1, 8, 0, 0}, {-1, -8, 0, 3}, {0, 8, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.walk_state));
    ResetFoundryState();
    foundry.current_room = 3;
    hero.x = 150;
    foundry.walk_state = c.walk_state;
    foundry.jump_active = 1;
    foundry.hero_speed = c.speed;
    int y = LOWER_FLOOR_Y;
    for (int frame = 0; frame < 13; frame++) {
      UpdateWalk();
      // Called second so that the jump picture replaces the one UpdateWalk has just set.
      UpdateJump();
      y += dy[frame];
      EXPECT_EQ(hero.y, y) << frame;
      EXPECT_EQ(hero.x, 150 + c.dx * (frame + 1)) << frame;
      const int picture = c.picture_add < 0 ? 17 : right_pictures[frame] + c.picture_add;
      EXPECT_EQ(hero.seg, Picture(picture)) << frame;
    }
  }
}

TEST_F(HeroTest, AStunCyclesItsPicturesForTwoSeconds) {
  tick_count = 1000;
  StunHero();
  // The clock stands still, so six calls show 20, 21, 22 twice: the pictures advance per call, not
  // per tick.
  for (int frame = 0; frame < 6; frame++) {
    UpdateStunned();
    EXPECT_EQ(hero.seg, Picture(20 + frame % 3));
    EXPECT_EQ(foundry.input_locked, 1);
  }
  // The last tick that still counts as stunned; one more ends it.
  tick_count = 1000 + 511;
  UpdateStunned();
  EXPECT_EQ(foundry.hero_stunned, 1);
  tick_count = 1000 + 512;
  UpdateStunned();
  EXPECT_EQ(foundry.hero_stunned, 0);
  EXPECT_EQ(foundry.input_locked, 0);
  EXPECT_EQ(foundry.stun_frame, 1);  // cleared, then stepped
  // Read unsigned: a stun stamped more than 128 seconds ago is over too.
  StunHero();
  // StunHero stamped 1512, so the difference is exactly 0x8000. Unsigned, its high byte is 128 and
  // the stun ends; as a signed value it would be negative and the stun would go on.
  tick_count = static_cast<uint16_t>(1000 + 512 + 0x8000);
  UpdateStunned();
  EXPECT_EQ(foundry.hero_stunned, 0);
}

TEST_F(HeroTest, AStunWaitsWhileAPitFallRuns) {
  tick_count = 0xFF00;  // across the wrap of tick_count
  StunHero();
  foundry.pit_timer = 0x1234;
  // 0x0400 - 0xFF00 is 0x0500 in 16 bits, or 1280 ticks, so the stun has run out and only
  // pit_timer keeps it from ending.
  tick_count = 0x0400;
  UpdateStunned();
  EXPECT_EQ(foundry.hero_stunned, 1);
  EXPECT_EQ(foundry.stun_frame, 0);
  foundry.pit_timer = NO_PIT_FALL;
  UpdateStunned();
  EXPECT_EQ(foundry.hero_stunned, 0);
}

// Heights 50 and 136 put the hero on the upper and the lower floor, which have different limits in
// rooms 0, 6 and 10.
TEST_F(HeroTest, DrawHeroKeepsTheHeroInsideTheEndRoomsAndOutOfTheHookRoom) {
  struct Case {
    uint16_t room;
    int16_t x, y;
    uint16_t room_after;
    int16_t x_after;
    bool stops;  // walk_state set to 0
  };
  // Rooms 4 and 6 are tried on both sides of their limits: 300 is moved to 288 and 299 stays. In
  // room 5, x 159 and 200 fall on different sides of the split at 160. Rooms 0 and 10 pull x to
  // the limit without stopping the walk.
  const Case cases[] = {
      {4, 300, 136, 4, 288, true}, {4, 299, 136, 4, 299, false},  {6, 32, 50, 6, 40, true},
      {6, 33, 50, 6, 33, false},   {6, 7, 136, 6, 18, true},      {6, 8, 136, 6, 8, false},
      {5, 200, 69, 6, 16, true},   {5, 159, 69, 4, 280, true},    {0, 20, 50, 0, 56, false},
      {0, 10, 136, 0, 16, false},  {10, 250, 50, 10, 244, false}, {10, 316, 136, 10, 310, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << " x " << c.x << " y " << c.y);
    foundry.current_room = c.room;
    hero.x = c.x;
    hero.y = c.y;
    // Set to walking first, so a 0 afterwards shows that DrawHero stopped the hero.
    foundry.walk_state = 2;
    DrawHero();
    EXPECT_EQ(foundry.current_room, c.room_after);
    EXPECT_EQ(hero.x, c.x_after);
    EXPECT_EQ(foundry.walk_state, c.stops ? 0 : 2);
  }
}

TEST_F(HeroTest, TheHookRoomEndsACreatureFlight) {
  foundry.current_room = 5;
  // Gives the flight some state to lose: creature 3 is in the air and the wobble is under way.
  foundry.flying_creature = 3;
  foundry.wobble_index = 7;
  foundry.flying_y = 20;
  DrawHero();
  EXPECT_EQ(foundry.RoomCreature[3].frames, NO_CREATURE);
  EXPECT_EQ(foundry.wobble_index, 0);
}

// A picture of solid colour 15 with a clear mask.
void SolidHeroPicture() {
  // Four colour planes of 24 rows, 4 bytes each, make 384 bytes.
  std::memset(hero_pictures[51], 0xFF, 4 * 4 * 24);
  std::memset(hero_pictures[51] + HERO_MASK_OFFSET, 0x00, 4 * 24);
}

// Counts rows with at least one non-zero byte among 200 rows of 40 bytes. The count means
// something only if WorkBuffer was cleared before the blit.
int RowsDrawn() {
  int rows = 0;
  for (int y = 0; y < 200; y++) {
    bool any = false;
    for (int b = 0; b < 40; b++) any |= WorkBuffer[y * 40 + b] != 0;
    rows += any ? 1 : 0;
  }
  return rows;
}

TEST_F(HeroTest, InTheShaftOnlyTheRowsBelowEightyEightShow) {
  SolidHeroPicture();
  struct Case {
    int16_t y;
    int rows;
  };
  // Each count is the 24 rows less those above 88: y 65 cuts 23 and leaves 1, y 80 cuts 8 and
  // leaves 16. From 88 down nothing is cut, and 64 returns before drawing.
  for (const Case& c : {Case{64, 0}, Case{65, 1}, Case{80, 16}, Case{88, 24}, Case{136, 24}}) {
    // Without this, rows from the previous case would be counted again.
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    BlitPlayerInShaft({c.y, 100, 4, 24, hero_pictures[51], HERO_MASK_OFFSET});
    EXPECT_EQ(RowsDrawn(), c.rows) << c.y;
  }
}

TEST_F(HeroTest, TheShaftBlitDoesNotWrapAtTheRightEdge) {
  SolidHeroPicture();
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  // The picture is 32 pixels wide, so from x 292 it reaches 323, four pixels past the screen. At y
  // 120 no rows are cut, which leaves only the right edge to test.
  BlitPlayerInShaft({120, 292, 4, 24, hero_pictures[51], HERO_MASK_OFFSET});  // room 1's shaft
  for (int y = 120; y < 144; y++) {
    // Byte 40 of a row is byte 0 of the next, so unclipped pixels would turn up here.
    EXPECT_EQ(WorkBuffer[(y + 1) * 40 + 0], 0) << y;  // nothing in the next row's first byte
    // The last byte, pixels 312 to 319, must still be drawn; this rules out passing by drawing
    // nothing.
    EXPECT_NE(WorkBuffer[y * 40 + 39], 0) << y;
  }
}

}  // namespace

}  // namespace foundry

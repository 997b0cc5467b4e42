// The floor check: what the cell ahead and the cells under the hero do,
// and the floor items' effects, as a table of situations.
#include "foundry/floor_check.h"

#include <gtest/gtest.h>

#include "common/handlers.h"
#include "foundry/foundry_state.h"

namespace foundry {

namespace {

// One walk-map entry to plant before the check runs. Columns are 8 pixels wide, so x 100 lies in
// column 12 and x + 16 = 116 in column 14.
struct Cell {
  int row, column;
  uint16_t value;
};

// One situation and its outcome after a single call of CheckFloorUnderHero. The values are given
// by position, so a new field must go into every entry of the table at the same place. The speed
// afterwards has no field, so the table does not check it.
struct FloorCase {
  const char* what;
  // Cases on the ground use y 136 or 50, the two floor lines; jumps start above them, at 126 or
  // 40.
  int16_t x, y;
  int8_t walk_state;
  // Matters for walls, which take one step back at this speed: from 100, a speed of 8 leads to 92
  // and a speed of 4 to 96.
  int16_t speed;
  uint8_t jumping;
  // A slide starts only from 0 and a slow walk only from 0 or a slow walk, so the nonzero cases
  // show items being refused.
  uint16_t action;
  std::vector<Cell> cells;  // in room 6, whose floors are cleared first
  // What follows:
  int16_t x_after, y_after;
  int8_t walk_after;
  uint8_t jumping_after;
  bool pit_fall;
  // The same dip item sets one or the other: dip_state on the lower floor, fall_state on the
  // upper.
  uint8_t dip_after, fall_after;
  uint16_t action_after;
};

// GoogleTest builds a new fixture for each case, so the constructor puts the global state back
// before every one.
class FloorCheckTest : public ::testing::TestWithParam<FloorCase> {
 protected:
  FloorCheckTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 0x1234;
    foundry.current_room = 6;
    // Both floors are emptied so that the cells a case lists are the only ones that can act.
    // Without this, the room's own pits or items could change the outcome.
    for (int c = 0; c < ROOM_COLUMNS; c++) {
      foundry.WalkMap[CellIndex(6, UPPER_ROW, c)] = 0;
      foundry.WalkMap[CellIndex(6, LOWER_ROW, c)] = 0;
    }
  }
};

TEST_P(FloorCheckTest, TheHeroMeetsWhatLiesThere) {
  const FloorCase& c = GetParam();
  for (const Cell& cell : c.cells) foundry.WalkMap[CellIndex(6, cell.row, cell.column)] = cell.value;
  SpriteRecord& hero = foundry.hero_sprite;
  hero.x = c.x;
  hero.y = c.y;
  foundry.walk_state = c.walk_state;
  foundry.hero_speed = c.speed;
  foundry.jump_active = c.jumping;
  foundry.current_action = c.action;
  CheckFloorUnderHero();
  // The dip cases check placing in two steps. Walking right from 100 on the lower floor, he is
  // first put at 96 - 2 = 94, which StartDipOrDrop aligns to 88 and moves to 88 + 19 = 107.
  // Walking left it is 82, then 80 + 11 = 91. On the upper floor the last step adds 18 or 10,
  // giving 106 and 90.
  EXPECT_EQ(hero.x, c.x_after);
  // Changes only when a jump hits a wall, which sets him on the floor line: 126 becomes 136 and 40
  // becomes 50.
  EXPECT_EQ(hero.y, c.y_after);
  EXPECT_EQ(foundry.walk_state, c.walk_after);
  EXPECT_EQ(foundry.jump_active, c.jumping_after);
  EXPECT_EQ(foundry.pit_timer != NO_PIT_FALL, c.pit_fall);
  EXPECT_EQ(foundry.dip_state, c.dip_after);
  EXPECT_EQ(foundry.fall_state, c.fall_after);
  EXPECT_EQ(foundry.current_action, c.action_after);
}

// In the cell values below, bits 4-7 hold the item type: 0x4010 is a dip item, 0x4030 a slide
// item, 0x4040 a slow item, and 0x40EE and 0x40FF are the wall types 14 and 15. 0x0400 is a pit
// without an item; 0x4400 has an item of type 0 over it and so lets him pass.
constexpr int L = LOWER_ROW;
constexpr int U = UPPER_ROW;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Situations, FloorCheckTest,
    ::testing::Values(
        FloorCase{"a jump into a wall turns the hero and puts him down", 100, 126, 2, 8, 1, 0,
                  {{L, 14, 0x40FF}}, 92, 136, -2, 0, false, 0, 0, 0},
        FloorCase{"a wall under a pillar does not stop a jump", 100, 126, 2, 8, 1, 0,
                  {{L, 14, 0x60FF}}, 100, 126, 2, 1, false, 0, 0, 0},
        FloorCase{"an upper-floor jump into a wall", 100, 40, -2, -8, 1, 0, {{U, 12, 0x40EE}},
                  108, 50, 2, 0, false, 0, 0, 0},
        FloorCase{"a pit ahead", 100, 136, 2, 4, 0, 0, {{L, 14, 0x0400}}, 100, 136, 2, 0, true, 0, 0, 0},
        FloorCase{"a pit under an item is no pit", 100, 136, 2, 4, 0, 0, {{L, 14, 0x4400}}, 100, 136,
                  2, 0, false, 0, 0, 0},
        FloorCase{"a pit behind a hero facing left", 100, 136, -2, -4, 0, 0, {{L, 13, 0x0400}}, 100,
                  136, -2, 0, true, 0, 0, 0},
        FloorCase{"a pit behind a hero facing right", 100, 136, 2, 4, 0, 0, {{L, 11, 0x0400}}, 100,
                  136, 2, 0, true, 0, 0, 0},
        FloorCase{"no pit behind near the left edge", 24, 136, 2, 4, 0, 0, {{L, 2, 0x0400}}, 24, 136,
                  2, 0, false, 0, 0, 0},
        FloorCase{"a jump passes over a pit", 100, 126, 2, 8, 1, 0, {{L, 14, 0x0400}}, 100, 126, 2, 1,
                  false, 0, 0, 0},
        FloorCase{"a dip item ahead on the lower floor", 100, 136, 2, 4, 0, 0, {{L, 14, 0x4010}}, 107,
                  136, 2, 0, false, 1, 0, 0},
        FloorCase{"a dip item ahead on the upper floor is a way through", 100, 50, 2, 4, 0, 0,
                  {{U, 14, 0x4010}}, 106, 50, 2, 0, false, 0, 1, 0},
        FloorCase{"a slide item ahead", 100, 136, 2, 4, 0, 0, {{L, 14, 0x4030}}, 100, 136, 2, 0, false,
                  0, 0, ACTION_SLIDE},
        FloorCase{"a slide item waits while another action runs", 100, 136, 2, 4, 0, 7,
                  {{L, 14, 0x4030}}, 100, 136, 2, 0, false, 0, 0, 7},
        FloorCase{"a slow item ahead", 100, 136, 2, 4, 0, 0, {{L, 14, 0x4040}}, 100, 136, 2, 0, false, 0,
                  0, ACTION_SLOW_WALK},
        FloorCase{"a slow item does nothing during a slide", 100, 136, 2, 4, 0, ACTION_SLIDE,
                  {{L, 14, 0x4040}}, 100, 136, 2, 0, false, 0, 0, ACTION_SLIDE},
        FloorCase{"a wall item pushes the walking hero back", 100, 136, 2, 4, 0, 0, {{L, 14, 0x40FF}},
                  96, 136, 0, 0, false, 0, 0, 0},
        FloorCase{"a wall sends a slide back toward the middle", 150, 136, 2, 8, 0, ACTION_SLIDE,
                  {{L, 20, 0x40EE}}, 142, 136, -1, 0, false, 0, 0, ACTION_SLIDE},
        FloorCase{"a wall left of the middle sends a slide right", 60, 136, -2, -8, 0, ACTION_SLIDE,
                  {{L, 7, 0x40FF}}, 68, 136, 1, 0, false, 0, 0, ACTION_SLIDE},
        FloorCase{"a dip item under the standing hero's middle", 100, 136, 1, 0, 0, 0,
                  {{L, 13, 0x4010}}, 99, 136, 1, 0, false, 1, 0, 0},
        FloorCase{"a dip item under the middle of a hero standing facing left", 100, 136, -1, 0, 0, 0,
                  {{L, 13, 0x4010}}, 99, 136, -1, 0, false, 1, 0, 0},
        FloorCase{"a dip item ahead of a hero walking left", 100, 136, -2, -4, 0, 0, {{L, 12, 0x4010}},
                  91, 136, -2, 0, false, 1, 0, 0},
        FloorCase{"a dip item ahead on the upper floor, walking left", 100, 50, -2, -4, 0, 0,
                  {{U, 12, 0x4010}}, 90, 50, -2, 0, false, 0, 1, 0},
        FloorCase{"a wall item pushes the hero walking left back", 100, 136, -2, -4, 0, 0,
                  {{L, 12, 0x40FF}}, 104, 136, 0, 0, false, 0, 0, 0},
        FloorCase{"facing left the wall is looked for under his left edge", 103, 136, -2, -4, 0, 0,
                  {{L, 12, 0x40FF}}, 107, 136, 0, 0, false, 0, 0, 0},
        FloorCase{"facing right the wall is looked for under x + 16", 103, 136, 2, 4, 0, 0,
                  {{L, 14, 0x40FF}}, 99, 136, 0, 0, false, 0, 0, 0},
        FloorCase{"a jump to the right into an upper-floor wall", 100, 40, 2, 8, 1, 0, {{U, 14, 0x40EE}},
                  92, 50, -2, 0, false, 0, 0, 0},
        FloorCase{"a dip item under his left part", 100, 136, 0, 0, 0, 0, {{L, 12, 0x4010}}, 76, 136, 0, 0,
                  false, 1, 0, 0},
        FloorCase{"nothing past the end of the strip, but the feet are checked", -2, 136, -2, -4, 0, 0,
                  {{L, 1, 0x4010}}, 3, 136, -2, 0, false, 1, 0, 0}));
// clang-format on

TEST(FloorCheck, AnElevatorRideAndTheCheckOffSkipThePits) {
  ResetFoundryState();
  BuildWalkRowTable();
  foundry.current_room = 1;  // cells 0-8 of the lower floor are pits
  // Walking right from 40 he looks at 56, column 7, and behind him at column 4, so both cells are
  // pits and only the two switches can hold the fall back.
  foundry.hero_sprite.x = 40;
  foundry.walk_state = 2;
  foundry.elevator_ride = -1;
  CheckFloorUnderHero();
  EXPECT_EQ(foundry.pit_timer, NO_PIT_FALL);
  foundry.elevator_ride = 0;
  foundry.floor_check_off = 1;
  CheckFloorUnderHero();
  EXPECT_EQ(foundry.pit_timer, NO_PIT_FALL);
  foundry.floor_check_off = 0;
  // The control: the same position with both switches off does start the fall, so the two checks
  // above cannot pass merely for want of a pit.
  CheckFloorUnderHero();
  EXPECT_NE(foundry.pit_timer, NO_PIT_FALL);
}

TEST(FloorCheck, TheSlideItemAmusesTheCreatureOnTheHerosFloorOnceInARow) {
  ResetFoundryState();
  BuildWalkRowTable();
  foundry.current_room = 2;  // its creature patrols the lower floor
  // With another action running, StartSlide returns before it reaches its own creature code, so
  // the state counted here comes from AmuseRoomCreature alone. He also stays at 100 and meets the
  // same cell on each call.
  foundry.current_action = 7;
  foundry.hero_sprite.x = 100;
  foundry.walk_state = 2;
  foundry.WalkMap[CellIndex(2, LOWER_ROW, 14)] = 0x4030;
  CheckFloorUnderHero();
  EXPECT_EQ(foundry.RoomCreature[2].state, AMUSE_STEP);
  CheckFloorUnderHero();
  EXPECT_EQ(foundry.RoomCreature[2].state, AMUSE_STEP);
  // The repeat is judged by the room's last gag only, so any different value there lets the item
  // amuse once more.
  foundry.LastGagByRoom[2] = GAG_BLAST;  // another gag in between
  CheckFloorUnderHero();
  EXPECT_EQ(foundry.RoomCreature[2].state, 2 * AMUSE_STEP);
}

TEST(FloorCheck, FallingThroughTheFloorAmusesOnlyACreatureBelow) {
  for (auto [room, amused] : {std::pair{2, true}, std::pair{3, false}}) {
    // The reset inside the loop clears the creature's state and the last gag, so the second room
    // starts from zero.
    ResetFoundryState();
    BuildWalkRowTable();
    foundry.current_room = static_cast<uint16_t>(room);
    // Above y 100, StartDipOrDrop takes the fall branch; the dip branch does not touch the
    // creature.
    foundry.hero_sprite.y = UPPER_FLOOR_Y;
    StartDipOrDrop();
    EXPECT_EQ(foundry.fall_state, 1);
    EXPECT_EQ(foundry.RoomCreature[room].state, amused ? AMUSE_STEP : 0) << room;
    EXPECT_EQ(foundry.LastGagByRoom[room], amused ? AMUSE_BY_FALL_THROUGH : 0) << room;
  }
}

TEST(FloorCheck, ASecondSlowItemStartsTheSlowWalkOver) {
  ResetFoundryState();
  tick_count = 100;
  // The walk table is not built, since ApplySlowItem reads no cells.
  ApplySlowItem();
  tick_count = 300;
  // Turning him between the calls shows that the second one also sets the speed anew, from the
  // direction he now faces.
  foundry.walk_state = -2;
  ApplySlowItem();
  EXPECT_EQ(foundry.slow_start, 300);
  EXPECT_EQ(foundry.hero_speed, -1);
  EXPECT_EQ(foundry.current_action, ACTION_SLOW_WALK);
}

// A dip item met while hiding, on either floor, ends the hide with it.
TEST(FloorCheck, ADipOrAFallThroughTheFloorEndsAHide) {
  for (int16_t y : {LOWER_FLOOR_Y, UPPER_FLOOR_Y}) {
    ResetFoundryState();
    BuildWalkRowTable();
    foundry.current_room = 6;
    foundry.hero_sprite.y = y;
    // The hide is set up by hand as if half done, so each of its three values has something to
    // lose.
    foundry.current_action = GAG_HIDE;
    foundry.hidden_state = 1;
    foundry.hide_step = 5;
    StartDipOrDrop();
    // Exactly one of the two starts: the dip on the lower floor, the fall on the upper. The sum
    // lets one line serve both passes, and a failure prints y to tell them apart.
    EXPECT_EQ(foundry.dip_state + foundry.fall_state, 1) << y;
    EXPECT_EQ(foundry.current_action, 0);
    EXPECT_EQ(foundry.hidden_state, 0);
    EXPECT_EQ(foundry.hide_step, 0);
  }
}

}  // namespace

}  // namespace foundry

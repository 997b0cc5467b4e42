// The reach's arm and fist against walls and creatures; the hang from the
// ceiling and the grab of the hook.
#include "foundry/reach_and_hang.h"

#include <gtest/gtest.h>

#include "common/handlers.h"
#include "foundry/foundry_state.h"
#include "foundry/frame_test_support.h"
#include "foundry/gags.h"

namespace foundry {

namespace {

class ReachTest : public ::testing::Test {
 protected:
  ReachTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 3000;
    for (int c = 0; c < ROOM_COLUMNS; c++) Cell(LOWER_ROW, c) = Cell(UPPER_ROW, c) = 0;
    foundry.current_room = 7;
    foundry.rendered_room = 7;
  }
  uint16_t& Cell(int row, int column) { return foundry.WalkMap[CellIndex(7, row, column)]; }
  // The fist's x in each drawn frame of one reach.
  std::vector<int16_t> Reach() {
    std::vector<int16_t> fists;
    foundry.selected_gag = GAG_REACH;
    foundry.fist_sprite.x = -1000;
    HandleUseKey();
    while (foundry.current_action == GAG_REACH) {
      UpdateGagInProgress();
      if (foundry.current_action == GAG_REACH) fists.push_back(foundry.fist_sprite.x);
      foundry.fist_sprite.x = -1000;
    }
    return fists;
  }
  SpriteRecord& hero = foundry.hero_sprite;
};

TEST_F(ReachTest, TheArmGrowsAndShrinksOverSixFramesAndTheGagStays) {
  hero.x = 100;
  foundry.walk_state = 1;
  const std::vector<int16_t> fists = Reach();
  ASSERT_EQ(fists.size(), 6u);
  const int n[] = {4, 6, 7, 7, 6, 4};
  for (int k = 0; k < 6; k++) EXPECT_EQ(fists[k], 100 + 16 + 8 * (n[k] + 1)) << k;
  EXPECT_EQ(foundry.selected_gag, GAG_REACH);
  EXPECT_EQ(foundry.input_locked, 0);
  foundry.walk_state = -1;
  const std::vector<int16_t> left = Reach();
  for (int k = 0; k < 6; k++) EXPECT_EQ(left[k], 100 - 8 * (n[k] + 1)) << k;
}

TEST_F(ReachTest, WallsShortenTheArmOrStopIt) {
  hero.x = 100;
  foundry.walk_state = 1;
  Cell(LOWER_ROW, 18) = CELL_WALL_E;  // the second cell of the arm's way from (100 + 40) >> 3
  for (int16_t fist : Reach()) EXPECT_EQ(fist, 100 + 16 + 8 * 2);  // one segment
  Cell(LOWER_ROW, 18) = 0;
  Cell(LOWER_ROW, 20) = CELL_WALL_F;  // three cells of way
  for (int16_t fist : Reach()) EXPECT_LE(fist, 100 + 16 + 8 * 4);
  Cell(LOWER_ROW, 16) = CELL_WALL_F;  // right beside the hero: the pose only
  EXPECT_EQ(Reach(), std::vector<int16_t>(6, -1000));
}

TEST_F(ReachTest, PastTheRoomsEdgeTheArmFindsNoWall) {
  foundry.current_room = 10;
  foundry.rendered_room = 10;
  hero.x = 292;  // room 10's last lower cells are walls anyway; clear them
  foundry.WalkMap[CellIndex(10, LOWER_ROW, 38)] = foundry.WalkMap[CellIndex(10, LOWER_ROW, 39)] = 0;
  foundry.walk_state = 1;
  const std::vector<int16_t> fists = Reach();  // (292 + 32) >> 3 is past the row: an empty cell
  const int n[] = {4, 6, 7, 7, 6, 4};
  ASSERT_EQ(fists.size(), 6u);
  for (int k = 0; k < 6; k++) EXPECT_EQ(fists[k], 292 + 16 + 8 * (n[k] + 1)) << k;
}

// The fist's point (its x + 14 facing right, - 14 facing left) hits a
// creature whose x range, both ends included, holds it in any frame. From
// x 100 the points are 170, 186, 194 right and 46, 30, 22 left.
TEST_F(ReachTest, TheFistHitsAtTheEdgesOfTheCreature) {
  struct Case {
    int8_t facing;
    int16_t creature_x;
    bool hit;
  };
  const Case cases[] = {
      {1, 194, true}, {1, 195, false}, {1, 146, true}, {1, 145, false},
      {-1, 46, true}, {-1, 47, false}, {-1, -2, true}, {-1, -3, false},
  };
  RoomCreatureRecord& creature = foundry.RoomCreature[7];
  for (const Case& c : cases) {
    creature.state = 10;
    creature.x = c.creature_x;
    creature.y = LOWER_FLOOR_Y;
    hero.y = LOWER_FLOOR_Y;
    hero.x = 100;
    foundry.walk_state = c.facing;
    Reach();
    EXPECT_EQ(creature.state, c.hit ? -1 : 10) << int(c.facing) << " " << c.creature_x;
  }
}

TEST_F(ReachTest, TheFistStunsACreatureOnTheHerosFloorOnly) {
  RoomCreatureRecord& creature = foundry.RoomCreature[7];
  for (auto [hero_y, stunned] : {std::pair{LOWER_FLOOR_Y, true}, {UPPER_FLOOR_Y, false}}) {
    creature.state = 10;
    creature.x = 160;
    foundry.creature_stun_time = 0;
    hero.y = hero_y;
    hero.x = 100;
    foundry.walk_state = 1;
    Reach();
    EXPECT_EQ(creature.state, stunned ? -1 : 10);
    EXPECT_EQ(foundry.creature_stun_time, stunned ? 3000 : 0);
  }
}

// The reach and the hang as drawn, each picture in a colour of its own.
class ReachFrameTest : public ReachTest {
 protected:
  ReachFrameTest() {
    test::PaintHero(49, POSE_RIGHT);
    test::PaintHero(50, POSE_LEFT);
    test::PaintGag(3, 2, 8, 64, ARM);
    test::PaintGag(8, 2, 16, 128, FIST_RIGHT);
    test::PaintGag(10, 2, 16, 128, FIST_LEFT);
    test::PaintHero(37, HANGING);
    test::PaintGag(9, 2, 8, 64, GRIP);
  }
  enum Colour { POSE_RIGHT = 1, POSE_LEFT, ARM, FIST_RIGHT, FIST_LEFT, HANGING, GRIP };
  test::KeepSheets sheets_;
};

// Frame by frame from x 100 on the lower floor: the pose, the arm of n
// segments from x + 24 (right) or up to x + 7 (left), the fist over the
// last one's outer half. A wall in either of the two columns beside the
// hero shows the pose alone; one further on shortens the arm.
TEST_F(ReachFrameTest, ThePoseTheArmAndTheFistAsDrawnEitherWay) {
  struct Case {
    int8_t facing;
    int wall_column;  // -1 none
    int n[6];         // 0: no arm, no fist
  };
  const Case cases[] = {
      {1, -1, {4, 6, 7, 7, 6, 4}},  {1, 16, {0, 0, 0, 0, 0, 0}},  {1, 17, {0, 0, 0, 0, 0, 0}},
      {1, 18, {1, 1, 1, 1, 1, 1}},  {1, 20, {3, 3, 3, 3, 3, 3}},  {1, 22, {4, 5, 5, 5, 5, 4}},
      {-1, -1, {4, 6, 7, 7, 6, 4}}, {-1, 10, {0, 0, 0, 0, 0, 0}}, {-1, 9, {0, 0, 0, 0, 0, 0}},
      {-1, 8, {1, 1, 1, 1, 1, 1}},  {-1, 6, {3, 3, 3, 3, 3, 3}},  {-1, 4, {4, 5, 5, 5, 5, 4}},
  };
  const int16_t x = 100, y = LOWER_FLOOR_Y;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.facing) << " wall " << c.wall_column);
    for (int col = 0; col < ROOM_COLUMNS; col++) Cell(LOWER_ROW, col) = 0;
    if (c.wall_column >= 0) Cell(LOWER_ROW, c.wall_column) = c.wall_column % 2 ? CELL_WALL_E : CELL_WALL_F;
    hero.x = x;
    hero.y = y;
    foundry.walk_state = c.facing;
    foundry.selected_gag = GAG_REACH;
    HandleUseKey();
    const bool right = c.facing > 0;
    for (int f = 0; f < 6; f++) {
      SCOPED_TRACE(f);
      test::ClearWorkBuffer();
      UpdateGagInProgress();
      const int n = c.n[f];
      EXPECT_EQ(test::ColourBox(right ? POSE_RIGHT : POSE_LEFT), test::At(x, y, 32, 24));
      EXPECT_EQ(test::ColourBox(right ? POSE_LEFT : POSE_RIGHT), test::NOWHERE);
      EXPECT_EQ(test::ColourBox(right ? FIST_LEFT : FIST_RIGHT), test::NOWHERE);
      if (n == 0) {
        EXPECT_EQ(test::ColourBox(ARM), test::NOWHERE);
        EXPECT_EQ(test::ColourBox(right ? FIST_RIGHT : FIST_LEFT), test::NOWHERE);
      } else if (right) {
        EXPECT_EQ(test::ColourBox(ARM), (test::Box{x + 24, y, x + 23 + 8 * n, y + 7}));
        EXPECT_EQ(test::ColourBox(FIST_RIGHT), test::At(x + 16 + 8 * (n + 1), y, 16, 16));
      } else {
        EXPECT_EQ(test::ColourBox(ARM), (test::Box{x - 8 * n + 8, y, x + 7, y + 7}));
        EXPECT_EQ(test::ColourBox(FIST_LEFT), test::At(x - 8 * (n + 1), y, 16, 16));
      }
    }
    UpdateGagInProgress();
    EXPECT_EQ(foundry.current_action, 0);
  }
}

// Hanging: the grip on the ceiling at y 32, one column right of the
// hero's aligned x, and the hero (picture 37) at y 39 drawn over it.
TEST_F(ReachFrameTest, TheHangingHeroIsDrawnUnderTheGrip) {
  hero.x = 101;
  hero.y = UPPER_FLOOR_Y;
  foundry.selected_gag = GAG_HANG;
  HandleUseKey();
  for (int f = 0; f < 2; f++) {
    test::ClearWorkBuffer();
    UpdateGagInProgress();
    EXPECT_EQ(hero.seg, hero_pictures[37]);
    EXPECT_EQ(test::ColourBox(GRIP), (test::Box{104, 32, 119, 38}));
    EXPECT_EQ(test::ColourBox(HANGING), test::At(96, 39, 32, 24));
  }
}

class HangTest : public ReachTest {};

TEST_F(HangTest, TheHeroHangsUnderAGripUntilDownDropsHim) {
  hero.x = 101;
  hero.y = UPPER_FLOOR_Y;
  foundry.selected_gag = GAG_HANG;
  HandleUseKey();
  EXPECT_EQ(foundry.current_action, GAG_HANG);
  EXPECT_EQ(hero.x, 96);
  EXPECT_EQ(Cell(UPPER_ROW, 13) & CELL_CEILING_HOLE, CELL_CEILING_HOLE);
  UpdateGagInProgress();
  EXPECT_EQ(hero.y, 39);
  EXPECT_EQ(foundry.extra_sprite.x, 104);
  KeyTable[SCAN_DOWN] = 0xFF;
  UpdateGagInProgress();
  KeyTable[SCAN_DOWN] = 0;
  EXPECT_EQ(foundry.current_action, 0);
  EXPECT_EQ(foundry.fall_state, 2);
  EXPECT_EQ(Cell(UPPER_ROW, 13) & CELL_CEILING_HOLE, CELL_CEILING_HOLE);  // the grip stays
}

TEST_F(HangTest, TheHangNeedsTheUpperFloorAndNoPillarOverhead) {
  struct Case {
    int16_t x, y;
    int pillar_column;  // -1 none
  };
  for (const Case& c : {Case{100, LOWER_FLOOR_Y, -1}, Case{100, UPPER_FLOOR_Y, 12}, Case{100, UPPER_FLOOR_Y, 14},
                        Case{312, UPPER_FLOOR_Y, 39}, Case{-10, UPPER_FLOOR_Y, 0}}) {
    ResetFoundryState();
    BuildWalkRowTable();
    foundry.current_room = 7;
    for (int col = 0; col < ROOM_COLUMNS; col++) Cell(UPPER_ROW, col) = 0;
    if (c.pillar_column >= 0) Cell(UPPER_ROW, c.pillar_column) = CELL_PILLAR;
    const WalkMapCells before = foundry.WalkMap;
    hero.x = c.x;
    hero.y = c.y;
    foundry.selected_gag = GAG_HANG;
    HandleUseKey();
    EXPECT_EQ(foundry.current_action, 0) << c.x << " " << c.y;
    EXPECT_EQ(foundry.selected_gag, GAG_HANG);
    EXPECT_EQ(foundry.WalkMap, before);
  }
}

// At the room's edges the columns off the row read as empty: the hero
// hangs; the grip is marked only on a column of the row.
TEST_F(HangTest, AtTheRoomsEdgesTheHeroHangs) {
  struct Case {
    int16_t x;
    int grip_column;  // -1: off the row
  };
  for (const Case& c : {Case{304, 39}, Case{312, -1}, Case{-8, 0}, Case{-10, -1}}) {
    ResetFoundryState();
    BuildWalkRowTable();
    foundry.current_room = 7;
    for (int col = 0; col < ROOM_COLUMNS; col++) Cell(UPPER_ROW, col) = 0;
    const WalkMapCells before = foundry.WalkMap;
    hero.x = c.x;
    hero.y = UPPER_FLOOR_Y;
    foundry.selected_gag = GAG_HANG;
    HandleUseKey();
    EXPECT_EQ(foundry.current_action, GAG_HANG) << c.x;
    EXPECT_EQ(hero.x, c.x & ~7);
    WalkMapCells expected = before;
    if (c.grip_column >= 0) expected[CellIndex(7, UPPER_ROW, c.grip_column)] |= CELL_CEILING_HOLE;
    EXPECT_EQ(foundry.WalkMap, expected) << c.x;
  }
}

TEST_F(HangTest, InRoomFourAStartedHookWithinReachIsGrabbed) {
  foundry.current_room = 4;
  hero.y = UPPER_FLOOR_Y;
  foundry.hook_sprite.x = 240;
  for (auto [hook_state, grabbed] : {std::pair{2, true}, {1, true}, {0, false}}) {
    foundry.hook_grabbed = 0;
    foundry.current_action = 0;
    foundry.hook_state = static_cast<uint8_t>(hook_state);
    hero.x = 230;  // 254 lies within 240..264
    foundry.selected_gag = GAG_HANG;
    HandleUseKey();
    EXPECT_EQ(foundry.hook_grabbed, grabbed ? 1 : 0) << hook_state;
    EXPECT_EQ(foundry.current_action, grabbed ? 0 : GAG_HANG) << hook_state;  // else an ordinary hang
  }
  // The hero's x + 24 within the hook's x to x + 24, both ends included.
  for (auto [x, grabbed] : {std::pair{216, true}, {215, false}, {240, true}, {241, false}}) {
    foundry.hook_state = 2;
    foundry.hook_grabbed = 0;
    foundry.current_action = 0;
    hero.x = static_cast<int16_t>(x);
    foundry.selected_gag = GAG_HANG;
    HandleUseKey();
    EXPECT_EQ(foundry.hook_grabbed, grabbed ? 1 : 0) << x;
  }
  foundry.hook_state = 2;
  foundry.hook_grabbed = 0;
  foundry.current_action = 0;
  hero.x = 100;  // out of reach: an ordinary hang
  foundry.selected_gag = GAG_HANG;
  HandleUseKey();
  EXPECT_EQ(foundry.hook_grabbed, 0);
  EXPECT_EQ(foundry.current_action, GAG_HANG);
}

}  // namespace

}  // namespace foundry

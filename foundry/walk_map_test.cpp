// Walk-map lookups: the cell under an x on the hero's floor, one room to
// either side within a strip, nothing past a strip's end.
#include "foundry/walk_map.h"

#include <gtest/gtest.h>

#include "foundry/foundry_state.h"

namespace foundry {

namespace {

class WalkMapTest : public ::testing::Test {
 protected:
  WalkMapTest() {
    ResetFoundryState();
    BuildWalkRowTable();
  }
};

TEST_F(WalkMapTest, GetWalkCellTakesTheRoomFloorAndColumnUnderX) {
  struct Case {
    uint16_t room;
    int16_t hero_y;
    int16_t x;
    int room_found, row, column;  // room_found -1: no cell
  };
  const Case cases[] = {
      {1, 136, -1, 0, LOWER_ROW, 39},  {1, 50, -1, 0, UPPER_ROW, 39},
      {1, 136, -8, 0, LOWER_ROW, 39},  {1, 136, -9, 0, LOWER_ROW, 38},
      {0, 136, -1, -1, 0, 0},          {6, 50, -1, -1, 0, 0},
      {3, 136, 320, 4, LOWER_ROW, 0},  {4, 136, 320, -1, 0, 0},
      {10, 50, 320, -1, 0, 0},         {3, 136, 319, 3, LOWER_ROW, 39},
      {2, 80, 100, 2, UPPER_ROW, 12},  {2, 81, 100, 2, LOWER_ROW, 12},
      {7, 136, 7, 7, LOWER_ROW, 0},    {7, 136, 8, 7, LOWER_ROW, 1},
      {6, 136, 639, 7, LOWER_ROW, 39}, {9, 50, -320, 8, UPPER_ROW, 0},
  };
  for (const Case& c : cases) {
    foundry.current_room = c.room;
    foundry.hero_sprite.y = c.hero_y;
    const WalkCell cell = GetWalkCell(c.x);
    SCOPED_TRACE(testing::Message() << "room " << c.room << " y " << c.hero_y << " x " << c.x);
    if (c.room_found < 0) {
      EXPECT_EQ(cell.value, NO_CELL);
      EXPECT_EQ(cell.index, -1);
      continue;
    }
    const int index = CellIndex(c.room_found, c.row, c.column);
    EXPECT_EQ(cell.index, index);
    EXPECT_EQ(cell.value, foundry.WalkMap[index]);
  }
}

TEST_F(WalkMapTest, GetWalkCellSeesChangesToTheMap) {
  foundry.current_room = 4;
  foundry.hero_sprite.y = LOWER_FLOOR_Y;
  foundry.WalkMap[CellIndex(4, LOWER_ROW, 10)] = 0x4010;
  EXPECT_EQ(GetWalkCell(84).value, 0x4010);
}

TEST_F(WalkMapTest, RoomCellReadsColumnsOutsideTheRowAsEmpty) {
  EXPECT_EQ(RoomCell(0, UPPER_ROW, 0), CELL_WALL_F);
  EXPECT_EQ(RoomCell(0, UPPER_ROW, -1), 0);
  EXPECT_EQ(RoomCell(1, LOWER_ROW, 40), 0);  // not room 2's upper cell 0
  EXPECT_EQ(RoomCell(11, LOWER_ROW, 0), 0);
}

TEST_F(WalkMapTest, TheWalkRowTableStepsByARoom) {
  EXPECT_EQ(foundry.WalkRowTable[0], 0);
  EXPECT_EQ(foundry.WalkRowTable[5], 400);
  EXPECT_EQ(foundry.WalkRowTable[10], 800);
  EXPECT_EQ(foundry.WalkRowTable[199], 199 * 80);
}

}  // namespace

}  // namespace foundry

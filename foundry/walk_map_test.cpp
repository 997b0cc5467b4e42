// Walk-map lookups: the cell under an x on the hero's floor, one room to
// either side within a strip, nothing past a strip's end.
#include "foundry/walk_map.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundry/foundry_state.h"

namespace foundry {

namespace {

// Gives each test a reset state and a filled row table, which GetWalkCell needs to find where a
// room starts. The table is built after the reset, so the reset cannot undo it.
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
  // The cases sit on the edges of each rule. x -8 and -9 fall in columns 39 and 38 of the room
  // before, which shows rounding down and not toward zero. Hero y 80 is still the upper floor and
  // 81 the lower. x 639 and -320 are the furthest cells one room step can reach. Where no cell is
  // expected, row and column are unused.
  const Case cases[] = {
      {1, 136, -1, 0, LOWER_ROW, 39},  {1, 50, -1, 0, UPPER_ROW, 39},  {1, 136, -8, 0, LOWER_ROW, 39},
      {1, 136, -9, 0, LOWER_ROW, 38},  {0, 136, -1, -1, 0, 0},         {6, 50, -1, -1, 0, 0},
      {3, 136, 320, 4, LOWER_ROW, 0},  {4, 136, 320, -1, 0, 0},        {10, 50, 320, -1, 0, 0},
      {3, 136, 319, 3, LOWER_ROW, 39}, {2, 80, 100, 2, UPPER_ROW, 12}, {2, 81, 100, 2, LOWER_ROW, 12},
      {7, 136, 7, 7, LOWER_ROW, 0},    {7, 136, 8, 7, LOWER_ROW, 1},   {6, 136, 639, 7, LOWER_ROW, 39},
      {9, 50, -320, 8, UPPER_ROW, 0},
  };
  for (const Case& c : cases) {
    // Besides x, the lookup depends on the current room and the hero's y, so both are set for each
    // case.
    foundry.current_room = c.room;
    foundry.hero_sprite.y = c.hero_y;
    const WalkCell cell = GetWalkCell(c.x);
    SCOPED_TRACE(testing::Message() << "room " << c.room << " y " << c.hero_y << " x " << c.x);
    if (c.room_found < 0) {
      EXPECT_EQ(cell.value, NO_CELL);
      EXPECT_EQ(cell.index, -1);
      // Without a room there is no index to work out.
      continue;
    }
    const int index = CellIndex(c.room_found, c.row, c.column);
    EXPECT_EQ(cell.index, index);
    // This compares with the map as it stands; the last test checks the map's own contents.
    EXPECT_EQ(cell.value, foundry.WalkMap[index]);
  }
}

TEST_F(WalkMapTest, GetWalkCellSeesChangesToTheMap) {
  foundry.current_room = 4;
  foundry.hero_sprite.y = LOWER_FLOOR_Y;
  // x 84 is column 84 >> 3 = 10, so the lookup must land on this cell, index 4 * 80 + 40 + 10 =
  // 370, and return the new value.
  foundry.WalkMap[CellIndex(4, LOWER_ROW, 10)] = 0x4010;
  EXPECT_EQ(GetWalkCell(84).value, 0x4010);
}

TEST_F(WalkMapTest, RoomCellReadsColumnsOutsideTheRowAsEmpty) {
  EXPECT_EQ(RoomCell(0, UPPER_ROW, 0), CELL_WALL_F);
  // Unchecked, this would be index -1, before the start of the map.
  EXPECT_EQ(RoomCell(0, UPPER_ROW, -1), 0);
  EXPECT_EQ(RoomCell(1, LOWER_ROW, 40), 0);  // not room 2's upper cell 0
  // Rooms run from 0 to 10, so room 11 must read as empty too.
  EXPECT_EQ(RoomCell(11, LOWER_ROW, 0), 0);
}

TEST_F(WalkMapTest, TheWalkRowTableStepsByARoom) {
  EXPECT_EQ(foundry.WalkRowTable[0], 0);
  EXPECT_EQ(foundry.WalkRowTable[5], 400);
  EXPECT_EQ(foundry.WalkRowTable[10], 800);
  // The table has 200 entries, far more than the 11 rooms, and the last must follow the same step:
  // 15920.
  EXPECT_EQ(foundry.WalkRowTable[199], 199 * 80);
}

// Every cell of the map the level starts with, as the rooms' lists give
// them: "first-last value" or "cell value", hexadecimal values.
TEST_F(WalkMapTest, TheMapStartsWithEachRoomsCells) {
  // The first list of each pair is the upper floor, the second the lower. They are written out
  // apart from INITIAL_CELL_RUNS, so a slip in either one shows up as a difference.
  const char* const rooms[11][2] = {
      {"0-6 40FF, 9-15 8001, 18-20 2000, 21-27 8002, 30 0800, 35-37 2000, 39 800C",
       "0 40FF, 1-4 2000, 5-11 800B, 12 000E, 18-20 2000, 24-27 8006, 30 0800, 35 2000, "
       "36-37 2400, 38-39 0400"},
      {"2-7 8007, 11-13 2000, 15-22 800A, 27-29 2000, 30-35 40FF, 37 0800",
       "0-8 0400, 11-13 2000, 16-22 8004, 27-29 2000, 31-32 8008, 33 000E, 34-35 8008, 37 0800"},
      {"1-2 800A, 3-5 2000, 6-10 8009, 18-20 2000, 22-30 8008, 35-37 2000",
       "0-1 8003, 3-5 2000, 8-10 8007, 14-16 8006, 18-20 2000, 23-26 800C, 29-32 800A, "
       "35-37 2000, 38 000E"},
      {"2 0800, 8 0200, 10-12 2000, 14-18 8008, 22-25 8006, 26-28 2000, 30-33 800A, 37-39 8007",
       "2 0800, 6-8 8009, 10 2000, 11-12 2200, 13 000E, 14-17 800B, 22-24 8004, 26-28 2000, "
       "30-34 800C, 37-39 800D"},
      {"1 8004, 2-4 A004, 5-7 8004, 9 0800, 14-18 8003, 19-21 2000, 23-26 800C, 28 0200, "
       "33-38 40FF",
       "1 8006, 4-6 2000, 9 0800, 13-16 800A, 18 000E, 19-21 2000, 26-33 8005, 37-39 40FF"},
      {"", ""},
      {"0 40FF, 1 8004, 2-4 2000, 7-10 8001, 12 8003, 18-20 2000, 21-25 40FF, 28-29 800C, "
       "30 0800, 35-37 2000, 39 800C",
       "0-1 40FF, 2-4 2000, 7 800A, 8 000E, 9 800A, 12 8006, 17 800B, 18-20 2000, 21-22 8009, "
       "25-28 8008, 30 0800, 35-37 2000"},
      {"2-5 8004, 7-10 8002, 11-13 2000, 15-18 800D, 21-22 8006, 24 0200, 27-29 2000, "
       "31-35 8004, 36 0800",
       "1-6 8007, 8 000E, 9-10 800A, 11-13 2000, 14-17 8003, 20-22 8005, 25-26 800A, 27 2000, "
       "28-29 2200, 30-34 0400, 36 0800"},
      {"1 0200, 3-5 2000, 7-11 8009, 17-18 8006, 19-21 2000, 23-27 800A, 32-34 8003, 35-37 2000",
       "1 000E, 3 2000, 4-5 2200, 6-11 800B, 14-17 8005, 19-21 2000, 23-27 8004, 32-34 40FF, "
       "35-37 60FF, 38-39 40FF"},
      {"0 8004, 2 0800, 5-7 8007, 10-12 2000, 14-17 8006, 20-22 8008, 24 0200, 26-28 2000, "
       "30-31 800A, 34-35 8003, 36-38 40FF",
       "0-1 40FF, 2 0800, 9 000E, 10-12 2000, 14-21 8009, 23-24 800C, 26 2000, 27-28 2200, "
       "31-35 8001"},
      {"0-6 40FF, 9 0800, 13-18 8004, 19-21 2000, 22-29 8003, 33-39 40FF",
       "1-2 8007, 9 0800, 12-18 0400, 19-21 2400, 22-26 0400, 27-30 8005, 36-37 0200, 38-39 40FF"},
  };
  for (int room = 0; room < 11; room++) {
    for (int row = 0; row < 2; row++) {
      // Starts at zero for each row, so a cell that the list leaves out must be 0 in the map.
      uint16_t expected[40] = {};
      const char* p = rooms[room][row];
      while (*p) {
        int first = 0, last = 0, used = 0;
        unsigned value = 0;
        // Tries the range form first. On "30 0800" it reads 30, fails at the missing dash and
        // returns 1, so the single-cell form is tried. %n stores the characters read and does not
        // count in the result.
        if (std::sscanf(p, "%d-%d %x%n", &first, &last, &value, &used) != 3) {
          // An entry in neither form stops the test here; going on with used at 0 would leave p in
          // place and loop forever.
          ASSERT_EQ(std::sscanf(p, "%d %x%n", &first, &value, &used), 2) << p;
          // A single cell is treated as a run of one.
          last = first;
        }
        // Both ends belong to the run: "9-15 8001" fills seven cells.
        for (int c = first; c <= last; c++) expected[c] = static_cast<uint16_t>(value);
        // Moves past the entry just read, 8 characters for "0-6 40FF"; the separators are skipped
        // next.
        p += used;
        while (*p == ',' || *p == ' ') p++;
      }
      for (int c = 0; c < 40; c++) {
        // The index is spelled out instead of calling CellIndex, so the test also pins the layout:
        // room 7, lower floor, cell 8 is 560 + 40 + 8 = 608.
        EXPECT_EQ(foundry.WalkMap[80 * room + 40 * row + c], expected[c])
            << "room " << room << (row ? " lower" : " upper") << " cell " << c;
      }
    }
  }
}

}  // namespace

}  // namespace foundry

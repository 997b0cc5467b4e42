// The walk map: for every 8-pixel column of each floor of each room, what
// the hero finds there. Room r's 80 cells start at 80r: the 40 of the
// upper floor, then the 40 of the lower floor. Also the rooms' fixtures.
#pragma once

#include <array>
#include <cstdint>

namespace foundry {

constexpr int ROOMS = 11;
constexpr int ROOM_COLUMNS = 40;
constexpr int ROOM_CELLS = 2 * ROOM_COLUMNS;
constexpr int WALK_MAP_CELLS = ROOMS * ROOM_CELLS;
constexpr int WALK_ROW_ENTRIES = 200;
constexpr int FLOOR_ITEM_TYPES = 17;

constexpr uint16_t CELL_PICKUP = 0x8000;
constexpr uint16_t CELL_FLOOR_ITEM = 0x4000;
constexpr uint16_t CELL_PILLAR = 0x2000;
constexpr uint16_t CELL_CEILING_HOLE = 0x1000;
constexpr uint16_t CELL_ELEVATOR = 0x0800;
constexpr uint16_t CELL_PIT = 0x0400;
constexpr uint16_t CELL_UP_SPECIAL = 0x0200;
constexpr uint16_t CELL_NO_LANDING = 0x0010;  // a thrown item is lost here
constexpr uint16_t CELL_NO_DROP = 0x000E;     // exact value
constexpr uint16_t CELL_WALL_E = 0x40EE;      // exact values
constexpr uint16_t CELL_WALL_F = 0x40FF;
constexpr uint16_t NO_CELL = 0xFFFF;  // beyond the end of a strip

enum Floor { UPPER_ROW = 0, LOWER_ROW = 1 };

constexpr uint16_t ItemType(uint16_t cell) { return (cell >> 4) & 0x0F; }
constexpr bool IsExactWall(uint16_t cell) { return cell == CELL_WALL_E || cell == CELL_WALL_F; }
constexpr bool IsPitCell(uint16_t cell) { return (cell & CELL_PIT) != 0 && (cell & CELL_FLOOR_ITEM) == 0; }
constexpr int CellIndex(int room, int row, int column) { return room * ROOM_CELLS + row * ROOM_COLUMNS + column; }

// The map every run starts from, as runs of equal cells.
struct CellRun {
  uint8_t room;
  uint8_t row;
  uint8_t first;
  uint8_t last;
  uint16_t value;
};
// clang-format off
constexpr CellRun INITIAL_CELL_RUNS[] = {
    {0, 0, 0, 6, 0x40FF}, {0, 0, 9, 15, 0x8001}, {0, 0, 18, 20, 0x2000}, {0, 0, 21, 27, 0x8002},
    {0, 0, 30, 30, 0x0800}, {0, 0, 35, 37, 0x2000}, {0, 0, 39, 39, 0x800C},
    {0, 1, 0, 0, 0x40FF}, {0, 1, 1, 4, 0x2000}, {0, 1, 5, 11, 0x800B}, {0, 1, 12, 12, 0x000E},
    {0, 1, 18, 20, 0x2000}, {0, 1, 24, 27, 0x8006}, {0, 1, 30, 30, 0x0800},
    {0, 1, 35, 35, 0x2000}, {0, 1, 36, 37, 0x2400}, {0, 1, 38, 39, 0x0400},

    {1, 0, 2, 7, 0x8007}, {1, 0, 11, 13, 0x2000}, {1, 0, 15, 22, 0x800A}, {1, 0, 27, 29, 0x2000},
    {1, 0, 30, 35, 0x40FF}, {1, 0, 37, 37, 0x0800},
    {1, 1, 0, 8, 0x0400}, {1, 1, 11, 13, 0x2000}, {1, 1, 16, 22, 0x8004}, {1, 1, 27, 29, 0x2000},
    {1, 1, 31, 32, 0x8008}, {1, 1, 33, 33, 0x000E}, {1, 1, 34, 35, 0x8008},
    {1, 1, 37, 37, 0x0800},

    {2, 0, 1, 2, 0x800A}, {2, 0, 3, 5, 0x2000}, {2, 0, 6, 10, 0x8009}, {2, 0, 18, 20, 0x2000},
    {2, 0, 22, 30, 0x8008}, {2, 0, 35, 37, 0x2000},
    {2, 1, 0, 1, 0x8003}, {2, 1, 3, 5, 0x2000}, {2, 1, 8, 10, 0x8007}, {2, 1, 14, 16, 0x8006},
    {2, 1, 18, 20, 0x2000}, {2, 1, 23, 26, 0x800C}, {2, 1, 29, 32, 0x800A},
    {2, 1, 35, 37, 0x2000}, {2, 1, 38, 38, 0x000E},

    {3, 0, 2, 2, 0x0800}, {3, 0, 8, 8, 0x0200}, {3, 0, 10, 12, 0x2000}, {3, 0, 14, 18, 0x8008},
    {3, 0, 22, 25, 0x8006}, {3, 0, 26, 28, 0x2000}, {3, 0, 30, 33, 0x800A},
    {3, 0, 37, 39, 0x8007},
    {3, 1, 2, 2, 0x0800}, {3, 1, 6, 8, 0x8009}, {3, 1, 10, 10, 0x2000}, {3, 1, 11, 12, 0x2200},
    {3, 1, 13, 13, 0x000E}, {3, 1, 14, 17, 0x800B}, {3, 1, 22, 24, 0x8004},
    {3, 1, 26, 28, 0x2000}, {3, 1, 30, 34, 0x800C}, {3, 1, 37, 39, 0x800D},

    {4, 0, 1, 1, 0x8004}, {4, 0, 2, 4, 0xA004}, {4, 0, 5, 7, 0x8004}, {4, 0, 9, 9, 0x0800},
    {4, 0, 14, 18, 0x8003}, {4, 0, 19, 21, 0x2000}, {4, 0, 23, 26, 0x800C},
    {4, 0, 28, 28, 0x0200}, {4, 0, 33, 38, 0x40FF},
    {4, 1, 1, 1, 0x8006}, {4, 1, 4, 6, 0x2000}, {4, 1, 9, 9, 0x0800}, {4, 1, 13, 16, 0x800A},
    {4, 1, 18, 18, 0x000E}, {4, 1, 19, 21, 0x2000}, {4, 1, 26, 33, 0x8005},
    {4, 1, 37, 39, 0x40FF},

    {6, 0, 0, 0, 0x40FF}, {6, 0, 1, 1, 0x8004}, {6, 0, 2, 4, 0x2000}, {6, 0, 7, 10, 0x8001},
    {6, 0, 12, 12, 0x8003}, {6, 0, 18, 20, 0x2000}, {6, 0, 21, 25, 0x40FF},
    {6, 0, 28, 29, 0x800C}, {6, 0, 30, 30, 0x0800}, {6, 0, 35, 37, 0x2000},
    {6, 0, 39, 39, 0x800C},
    {6, 1, 0, 1, 0x40FF}, {6, 1, 2, 4, 0x2000}, {6, 1, 7, 7, 0x800A}, {6, 1, 8, 8, 0x000E},
    {6, 1, 9, 9, 0x800A}, {6, 1, 12, 12, 0x8006}, {6, 1, 17, 17, 0x800B},
    {6, 1, 18, 20, 0x2000}, {6, 1, 21, 22, 0x8009}, {6, 1, 25, 28, 0x8008},
    {6, 1, 30, 30, 0x0800}, {6, 1, 35, 37, 0x2000},

    {7, 0, 2, 5, 0x8004}, {7, 0, 7, 10, 0x8002}, {7, 0, 11, 13, 0x2000}, {7, 0, 15, 18, 0x800D},
    {7, 0, 21, 22, 0x8006}, {7, 0, 24, 24, 0x0200}, {7, 0, 27, 29, 0x2000},
    {7, 0, 31, 35, 0x8004}, {7, 0, 36, 36, 0x0800},
    {7, 1, 1, 6, 0x8007}, {7, 1, 8, 8, 0x000E}, {7, 1, 9, 10, 0x800A}, {7, 1, 11, 13, 0x2000},
    {7, 1, 14, 17, 0x8003}, {7, 1, 20, 22, 0x8005}, {7, 1, 25, 26, 0x800A},
    {7, 1, 27, 27, 0x2000}, {7, 1, 28, 29, 0x2200}, {7, 1, 30, 34, 0x0400},
    {7, 1, 36, 36, 0x0800},

    {8, 0, 1, 1, 0x0200}, {8, 0, 3, 5, 0x2000}, {8, 0, 7, 11, 0x8009}, {8, 0, 17, 18, 0x8006},
    {8, 0, 19, 21, 0x2000}, {8, 0, 23, 27, 0x800A}, {8, 0, 32, 34, 0x8003},
    {8, 0, 35, 37, 0x2000},
    {8, 1, 1, 1, 0x000E}, {8, 1, 3, 3, 0x2000}, {8, 1, 4, 5, 0x2200}, {8, 1, 6, 11, 0x800B},
    {8, 1, 14, 17, 0x8005}, {8, 1, 19, 21, 0x2000}, {8, 1, 23, 27, 0x8004},
    {8, 1, 32, 34, 0x40FF}, {8, 1, 35, 37, 0x60FF}, {8, 1, 38, 39, 0x40FF},

    {9, 0, 0, 0, 0x8004}, {9, 0, 2, 2, 0x0800}, {9, 0, 5, 7, 0x8007}, {9, 0, 10, 12, 0x2000},
    {9, 0, 14, 17, 0x8006}, {9, 0, 20, 22, 0x8008}, {9, 0, 24, 24, 0x0200},
    {9, 0, 26, 28, 0x2000}, {9, 0, 30, 31, 0x800A}, {9, 0, 34, 35, 0x8003},
    {9, 0, 36, 38, 0x40FF},
    {9, 1, 0, 1, 0x40FF}, {9, 1, 2, 2, 0x0800}, {9, 1, 9, 9, 0x000E}, {9, 1, 10, 12, 0x2000},
    {9, 1, 14, 21, 0x8009}, {9, 1, 23, 24, 0x800C}, {9, 1, 26, 26, 0x2000},
    {9, 1, 27, 28, 0x2200}, {9, 1, 31, 35, 0x8001},

    {10, 0, 0, 6, 0x40FF}, {10, 0, 9, 9, 0x0800}, {10, 0, 13, 18, 0x8004},
    {10, 0, 19, 21, 0x2000}, {10, 0, 22, 29, 0x8003}, {10, 0, 33, 39, 0x40FF},
    {10, 1, 1, 2, 0x8007}, {10, 1, 9, 9, 0x0800}, {10, 1, 12, 18, 0x0400},
    {10, 1, 19, 21, 0x2400}, {10, 1, 22, 26, 0x0400}, {10, 1, 27, 30, 0x8005},
    {10, 1, 36, 37, 0x0200}, {10, 1, 38, 39, 0x40FF},
};
// clang-format on

using WalkMapCells = std::array<uint16_t, WALK_MAP_CELLS>;

constexpr WalkMapCells InitialWalkMap() {
  WalkMapCells cells{};
  for (const CellRun& run : INITIAL_CELL_RUNS) {
    for (int c = run.first; c <= run.last; c++) cells[CellIndex(run.room, run.row, c)] = run.value;
  }
  return cells;
}

// Per room: the elevator's x and up to three pillars' x, -1 for none.
struct RoomFixtures {
  int16_t elevator_x;
  int16_t pillar_x[3];
};
constexpr int16_t NO_FIXTURE = -1;
constexpr RoomFixtures RoomFixtureTable[ROOMS] = {
    {240, {16, 144, 280}}, {296, {88, 216, -1}}, {-1, {24, 144, 280}},  {16, {80, 208, -1}},
    {72, {24, 152, 280}},  {-1, {-1, -1, -1}},   {240, {16, 144, 280}}, {288, {88, 216, -1}},
    {-1, {24, 152, 280}},  {16, {80, 208, -1}},  {72, {24, 152, 280}},
};

// What GetWalkCell found: the cell and its index in WalkMap (-1 with NO_CELL).
struct WalkCell {
  uint16_t value;
  int16_t index;
};

void BuildWalkRowTable();
// The cell under pixel column x on the hero's floor, one room step to
// either side; NO_CELL beyond the end of a strip.
WalkCell GetWalkCell(int16_t x);
// The cell of column c of a room's row; a column outside 0..39 reads as
// an empty cell.
uint16_t RoomCell(int room, int row, int column);
// Floor division by 8, as an arithmetic shift.
constexpr int Column(int x) { return x >> 3; }

}  // namespace foundry

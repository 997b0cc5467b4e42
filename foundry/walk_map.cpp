/*
 * Finds walk-map cells in two ways: from the hero's room and floor, stepping over a room edge, or
 * from a given room, row and column. BuildWalkRowTable must run before GetWalkCell.
 */
#include "foundry/walk_map.h"

#include "foundry/foundry_state.h"

namespace foundry {

void BuildWalkRowTable() {
  for (int k = 0; k < WALK_ROW_ENTRIES; k++) foundry.WalkRowTable[k] = static_cast<uint16_t>(k * ROOM_CELLS);
}

WalkCell GetWalkCell(int16_t x) {
  int column = Column(x);
  int room = foundry.current_room;
  // x -9 is column -2, so column 38 of the room before.
  if (column < 0) {
    if (room == 0 || room == 6) return {NO_CELL, -1};
    room -= 1;
    column += ROOM_COLUMNS;
  } else if (column >= ROOM_COLUMNS) {
    if (room == 4 || room == 10) return {NO_CELL, -1};
    room += 1;
    column -= ROOM_COLUMNS;
  }
  // One room step only: anything further has no cell.
  if (column < 0 || column >= ROOM_COLUMNS || room < 0 || room >= ROOMS) return {NO_CELL, -1};
  const int row = foundry.hero_sprite.y > 80 ? LOWER_ROW : UPPER_ROW;
  const int index = foundry.WalkRowTable[room] + ROOM_COLUMNS * row + column;
  return {foundry.WalkMap[index], static_cast<int16_t>(index)};
}

uint16_t RoomCell(int room, int row, int column) {
  // Returns 0 rather than NO_CELL, whose bits are all set and would pass every flag test.
  if (column < 0 || column >= ROOM_COLUMNS || room < 0 || room >= ROOMS) return 0;
  return foundry.WalkMap[CellIndex(room, row, column)];
}

}  // namespace foundry

// The room picture: rendered from 8 x 8 tiles into the BackgroundBuffer
// when the room changes, copied into the WorkBuffer every frame, with the
// room's floor items and ceiling holes drawn over it.
#pragma once

#include <cstdint>

namespace foundry {

constexpr int TILES = 322;
constexpr uint16_t TILE_BYTES = 32;
constexpr uint16_t TILE_DATA_BYTES = 10312;
constexpr uint16_t TILE_HEADER_BYTES = 8;
constexpr int ROOM_TILE_COLUMNS = 40;
constexpr int ROOM_TILE_ROWS = 25;
constexpr int ROOM_TILES = ROOM_TILE_COLUMNS * ROOM_TILE_ROWS;
constexpr uint16_t ROOM_MAP_BYTES = 2 * ROOM_TILES;
constexpr int16_t UPPER_ITEM_Y = 70;
constexpr int16_t LOWER_ITEM_Y = 156;

extern uint8_t TileData[TILE_DATA_BYTES];
extern uint16_t TileOffsetTable[TILES];
extern uint8_t BackgroundBuffer[4 * 8000];

void LoadRoomMap();
void LoadFoundryTiles();
// The tile number times 2 at tile i (column-major) of a room's map.
uint16_t RoomMapWord(int room, int i);
void PrepareRoomFrame();
void DrawRoomItems();
void DrawFloorItem(uint16_t cell, int column, int16_t y);
void DrawCeilingHole(int column);

}  // namespace foundry

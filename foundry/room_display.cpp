/*
 * Builds the room picture in two stages. Loading puts the room map into the shared ScratchBuffer
 * and the tiles into TileData; a room change then renders tiles and gauge into the
 * BackgroundBuffer. Each frame copies that buffer to the WorkBuffer and draws items and holes from
 * the WalkMap on top, so a changed cell shows without a new render. Map and tiles must be loaded
 * before the first render.
 */
#include "foundry/room_display.h"

#include <cstring>

#include "common/little_endian.h"
#include "common/masked_blit.h"
#include "common/pages.h"
#include "common/picture_file.h"
#include "foundry/foundry_state.h"

namespace foundry {

uint8_t TileData[TILE_DATA_BYTES];
uint16_t TileOffsetTable[TILES];
uint8_t BackgroundBuffer[4 * PLANE_BYTES];

namespace {

constexpr char ROOM_MAP_FILE[] = "fac.map";
constexpr char TILE_FILE[] = "fac.til";
constexpr uint16_t MAP_CHUNK_BYTES = MAP_CHUNK_HEADER_BYTES + MAP_CHUNK_BODY_BYTES;

// The room map lives in the ScratchBuffer: room k's words from byte 2000k.
constexpr uint16_t RoomMapOffsets[ROOMS] = {0, 2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000, 20000};
uint8_t* const RoomMapBuffer = ScratchBuffer;

void SetGaugeBits(int row, uint8_t bits) {
  // Setting the bits in all four planes gives colour 15 whatever the tiles left there.
  for (int k = 0; k < 4; k++) BackgroundBuffer[k * PLANE_BYTES + row * ROW_BYTES + 38] |= bits;
}

// Colour 15 in the bottom right corner, longer with every room.
void DrawRoomGauge() {
  // Room 0 takes 4 steps, rows 195 to 192; room 5 takes 24 and just reaches the cap; room 10 takes
  // 44 and ends at row 193.
  const int steps = 4 * (foundry.current_room + 1);
  for (int step = 1; step <= steps; step++) {
    if (step <= 23) {
      SetGaugeBits(196 - step, 0x30);  // pixels 306, 307 of rows 195 up to 173
    } else if (step == 24) {
      SetGaugeBits(173, 0x3F);  // pixels 306 to 311
    } else {
      SetGaugeBits(149 + step, 0x03);  // pixels 310, 311 of rows 174 down to 193
    }
  }
}

void RenderRoom() {
  for (int c = 0; c < ROOM_TILE_COLUMNS; c++) {
    for (int r = 0; r < ROOM_TILE_ROWS; r++) {
      // The map runs down each column, so column 5, row 1 is entry 126. Halving undoes the
      // doubling done at load.
      unsigned tile = RoomMapWord(foundry.current_room, c * ROOM_TILE_ROWS + r) / 2u;
      if (tile >= TILES) tile = 0;  // never outside the tile data
      const uint8_t* source = TileData + TileOffsetTable[tile];
      for (int k = 0; k < 4; k++) {
        for (int i = 0; i < 8; i++) {
          BackgroundBuffer[k * PLANE_BYTES + (8 * r + i) * ROW_BYTES + c] = *source++;
        }
      }
    }
  }
  // Must follow the tiles, which overwrite every byte and so also erase the previous room's gauge.
  DrawRoomGauge();
}

}  // namespace

void LoadRoomMap() {
  // A map that does not load leaves tile 0 everywhere, not the sheets' bytes.
  std::memset(RoomMapBuffer, 0, ROOMS * ROOM_MAP_BYTES);
  for (int k = 0; k < ROOMS; k++) {
    // Chunks in the file include a header that is not kept, so they lie further apart there than
    // the 2000 bytes between rooms in memory.
    LoadMapChunk(RoomMapBuffer + RoomMapOffsets[k], SCRATCH_BUFFER_BYTES - RoomMapOffsets[k], ROOM_MAP_FILE,
                 static_cast<uint16_t>(k * MAP_CHUNK_BYTES));
  }
  // Big-endian tile numbers become ready indexes (tile number x 2).
  for (int i = 0; i < ROOMS * ROOM_TILES; i++) {
    // Both bytes are read before either is replaced, so the conversion works in place. Bytes 01 41
    // are tile 321, index 642, stored as 82 02.
    uint16_t tile = static_cast<uint16_t>(RoomMapBuffer[2 * i] << 8 | RoomMapBuffer[2 * i + 1]);
    uint16_t index = static_cast<uint16_t>(tile * 2);
    RoomMapBuffer[2 * i] = static_cast<uint8_t>(index & 0xFF);
    RoomMapBuffer[2 * i + 1] = static_cast<uint8_t>(index >> 8);
  }
}

void LoadFoundryTiles() {
  LoadRawFile(TileData, sizeof TileData, TILE_HEADER_BYTES, TILE_DATA_BYTES, TILE_FILE);
  for (int k = 0; k < TILES; k++) TileOffsetTable[k] = static_cast<uint16_t>(k * TILE_BYTES);
}

uint16_t RoomMapWord(int room, int i) { return ReadLe16(RoomMapBuffer + RoomMapOffsets[room] + 2 * i); }

void PrepareRoomFrame() {
  if (foundry.current_room != foundry.rendered_room) {
    foundry.rendered_room = foundry.current_room;
    RenderRoom();
  }
  // A full copy also wipes whatever was drawn over the room in the last frame.
  std::memcpy(WorkBuffer, BackgroundBuffer, sizeof BackgroundBuffer);
  DrawRoomItems();
}

void DrawRoomItems() {
  const int first = foundry.WalkRowTable[foundry.current_room];
  for (int c = 0; c < ROOM_COLUMNS; c++) {
    const uint16_t cell = foundry.WalkMap[first + c];
    // An upper pillar hides both item and hole; the lower row has no such test, so items there are
    // drawn even with the pillar bit set.
    if (cell & CELL_PILLAR) continue;
    if (cell & CELL_FLOOR_ITEM) DrawFloorItem(cell, c, UPPER_ITEM_Y);
    if (cell & CELL_CEILING_HOLE) DrawCeilingHole(c);
  }
  for (int c = 0; c < ROOM_COLUMNS; c++) {
    const uint16_t cell = foundry.WalkMap[first + ROOM_COLUMNS + c];
    if (cell & CELL_FLOOR_ITEM) DrawFloorItem(cell, c, LOWER_ITEM_Y);
    if (cell & CELL_CEILING_HOLE) DrawCeilingHole(c);
  }
}

void DrawFloorItem(uint16_t cell, int column, int16_t y) {
  const uint16_t type = ItemType(cell);
  // Type 3 is drawn 6 rows higher, at 64 instead of 70 on the upper floor.
  if (type == 3) y = static_cast<int16_t>(y - 6);
  SpriteRecord& item = foundry.FloorItemSprites[type];
  if (item.seg == nullptr) return;  // no picture for this type
  item.y = y;
  item.x = static_cast<int16_t>(8 * column);
  BlitMasked(item);
}

void DrawCeilingHole(int column) {
  SpriteRecord& marker = foundry.FloorItemSprites[2];
  // Only x is set here; the height comes from the record itself.
  marker.x = static_cast<int16_t>(8 * column);
  BlitMasked(marker);
}

}  // namespace foundry

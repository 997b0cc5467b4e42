// The room picture: the map and tiles as loaded, the render on a room
// change only, the gauge, and which floor items and holes are drawn.
#include "foundry/room_display.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/pages.h"
#include "common/test_support.h"
#include "foundry/foundry_state.h"
#include "foundry/foundry_test_support.h"
#include "platform/machine.h"

namespace foundry {

namespace {

class RoomDisplayTest : public ::testing::Test {
 protected:
  RoomDisplayTest() : scope_(test::DriveConfig(&dir_)) {
    ResetFoundryState();
    BuildWalkRowTable();
    std::memset(TileData, 0, sizeof TileData);
    std::memset(ScratchBuffer, 0, sizeof ScratchBuffer);
  }
  // A map file whose room r, tile i holds tile number `number(r, i)`.
  template <class Number>
  void WriteMap(Number number) {
    test::Bytes file;
    for (int r = 0; r < ROOMS; r++) {
      file.insert(file.end(), 8, 0x77);  // the chunk header, not read
      for (int i = 0; i < ROOM_TILES; i++) {
        const uint16_t n = number(r, i);
        file.push_back(static_cast<uint8_t>(n >> 8));
        file.push_back(static_cast<uint8_t>(n & 0xFF));
      }
    }
    dir_.Write("fac.map", file);
  }
  test::TempDir dir_;
  pc::MachineScope scope_;
};

uint8_t Background(int plane, int row, int byte) {
  return BackgroundBuffer[plane * PLANE_BYTES + row * ROW_BYTES + byte];
}

TEST_F(RoomDisplayTest, TheMapIsReadBigEndianAndKeptAsTableIndexes) {
  WriteMap([](int r, int i) { return static_cast<uint16_t>((r * 7 + i) % 322); });
  LoadRoomMap();
  for (int r : {0, 5, 10}) {
    for (int i : {0, 1, 24, 25, 999}) EXPECT_EQ(RoomMapWord(r, i), 2 * ((r * 7 + i) % 322)) << r << " " << i;
  }
}

TEST_F(RoomDisplayTest, AMissingMapLeavesTileZeroEverywhere) {
  std::memset(ScratchBuffer, 0xAB, sizeof ScratchBuffer);  // what the sheets left
  LoadRoomMap();
  EXPECT_EQ(RoomMapWord(0, 0), 0);
  EXPECT_EQ(RoomMapWord(10, 999), 0);
}

TEST_F(RoomDisplayTest, TilesLandColumnByColumnAndBadNumbersDrawTileZero) {
  // Tile k: plane p, row i holds k + 16p + i; tile 0 all zero.
  test::Bytes tiles(8, 0);  // the header, skipped
  for (int k = 0; k < TILES; k++) {
    for (int p = 0; p < 4; p++) {
      for (int i = 0; i < 8; i++) tiles.push_back(k == 0 ? 0 : static_cast<uint8_t>(k + 16 * p + i));
    }
  }
  tiles.resize(8 + TILE_DATA_BYTES, 0);
  dir_.Write("fac.til", tiles);
  // Room 3: tile (column c, row r) is number c + 1, and 500 in row 24.
  WriteMap([](int room, int i) { return static_cast<uint16_t>(room != 3 ? 0 : i % 25 == 24 ? 500 : i / 25 + 1); });
  LoadRoomMap();
  LoadFoundryTiles();
  foundry.current_room = 3;
  PrepareRoomFrame();
  EXPECT_EQ(Background(0, 0, 0), 1);               // column 0, tile 1, plane 0 row 0
  EXPECT_EQ(Background(2, 8 + 3, 5), 6 + 32 + 3);  // column 5, tile 6, plane 2 row 3
  EXPECT_EQ(Background(1, 195, 20), 0);            // tile 500 is drawn as tile 0
  EXPECT_EQ(Background(1, 190, 20), 21 + 16 + 6);
}

TEST_F(RoomDisplayTest, ARoomRendersOnlyWhenItChanges) {
  foundry.current_room = 2;
  PrepareRoomFrame();
  EXPECT_EQ(foundry.rendered_room, 2);
  BackgroundBuffer[1234] = 0x5A;  // a render would overwrite it
  PrepareRoomFrame();
  EXPECT_EQ(BackgroundBuffer[1234], 0x5A);
  EXPECT_EQ(WorkBuffer[1234], 0x5A);
  foundry.current_room = 3;
  PrepareRoomFrame();
  EXPECT_NE(BackgroundBuffer[1234], 0x5A);
}

TEST_F(RoomDisplayTest, TheGaugeGrowsWithTheRoom) {
  struct Case {
    uint16_t room;
    int up_to_row;    // rows 195 up to here have pixels 306-307
    bool cap;         // row 173 has 306-311
    int down_to_row;  // rows 174 down to here have 310-311 (0: none)
  };
  const Case cases[] = {
      {0, 192, false, 0}, {4, 176, false, 0}, {5, 173, true, 0}, {6, 173, true, 177}, {10, 173, true, 193}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    foundry.current_room = c.room;
    foundry.rendered_room = NO_ROOM_RENDERED;
    PrepareRoomFrame();  // no map loaded: every tile is tile 0, all black
    for (int row = 160; row < 200; row++) {
      uint8_t expected = 0;
      if (row >= c.up_to_row && row <= 195) expected |= 0x30;
      if (row == 173 && c.cap) expected |= 0x3F;
      if (row >= 174 && row <= c.down_to_row) expected |= 0x03;
      for (int plane = 0; plane < 4; plane++) EXPECT_EQ(Background(plane, row, 38), expected) << row;
    }
  }
}

// Items are drawn from pictures that are all zero here: each draws a black
// rectangle over a white background.
bool BlackAt(int x, int y) { return WorkBuffer[y * ROW_BYTES + x / 8] == 0; }

TEST_F(RoomDisplayTest, FloorItemsAndHolesAreDrawnButNotUnderUpperPillars) {
  std::memset(floor_item_pictures, 0, sizeof floor_item_pictures);
  std::memset(gag_pictures[GRIP_PICTURE], 0, sizeof gag_pictures[GRIP_PICTURE]);
  foundry.current_room = 6;
  foundry.rendered_room = 6;
  std::memset(BackgroundBuffer, 0xFF, sizeof BackgroundBuffer);
  auto set = [](int row, int c, uint16_t v) { foundry.WalkMap[CellIndex(6, row, c)] = v; };
  for (int c = 0; c < ROOM_COLUMNS; c++) set(UPPER_ROW, c, 0), set(LOWER_ROW, c, 0);
  set(UPPER_ROW, 5, 0x4010);   // dip item on the upper floor
  set(UPPER_ROW, 10, 0x6010);  // the same under a pillar: not drawn
  set(UPPER_ROW, 15, 0x1000);  // a hole: its marker at y 32
  set(LOWER_ROW, 20, 0x6040);  // a slow item under a lower pillar: drawn
  set(LOWER_ROW, 25, 0x40FF);  // a wall: no picture
  set(LOWER_ROW, 30, 0x4050);  // type 5: no picture
  set(LOWER_ROW, 35, 0x4030);  // a slide item, 6 rows higher
  PrepareRoomFrame();
  EXPECT_TRUE(BlackAt(40, 70));
  EXPECT_FALSE(BlackAt(80, 70));
  EXPECT_TRUE(BlackAt(120, 32));
  EXPECT_TRUE(BlackAt(160 + 24, 156));  // 32 pixels wide
  EXPECT_FALSE(BlackAt(200, 156));
  EXPECT_FALSE(BlackAt(240, 156));
  EXPECT_TRUE(BlackAt(280, 150));
  EXPECT_FALSE(BlackAt(280, 149));
}

// Each item type draws its own picture, at its column and floor row: the
// pictures here each cover their box in a colour of their own.
TEST_F(RoomDisplayTest, EachItemTypeDrawsItsPictureInItsBox) {
  uint8_t saved_items[sizeof floor_item_pictures];
  uint8_t saved_grip[sizeof gag_pictures[GRIP_PICTURE]];
  std::memcpy(saved_items, floor_item_pictures, sizeof saved_items);
  std::memcpy(saved_grip, gag_pictures[GRIP_PICTURE], sizeof saved_grip);
  test::FillSprite(floor_item_pictures[0], 4, 8, 3);   // slow item
  test::FillSprite(floor_item_pictures[1], 2, 8, 5);   // dip item
  test::FillSprite(floor_item_pictures[2], 2, 16, 9);  // slide item
  test::FillSprite(gag_pictures[GRIP_PICTURE], 2, 8, 12);
  foundry.current_room = 6;
  foundry.rendered_room = 6;
  std::memset(BackgroundBuffer, 0, sizeof BackgroundBuffer);
  auto set = [](int row, int c, uint16_t v) { foundry.WalkMap[CellIndex(6, row, c)] = v; };
  for (int c = 0; c < ROOM_COLUMNS; c++) set(UPPER_ROW, c, 0), set(LOWER_ROW, c, 0);
  set(UPPER_ROW, 5, 0x4010);   // dip item
  set(UPPER_ROW, 10, 0x4030);  // slide item
  set(UPPER_ROW, 15, 0x4040);  // slow item
  set(UPPER_ROW, 25, 0x1000);  // ceiling hole
  set(LOWER_ROW, 5, 0x4010);
  set(LOWER_ROW, 10, 0x4030);
  set(LOWER_ROW, 15, 0x4040);
  PrepareRoomFrame();
  struct Box {
    int x, y, w, h, colour;
  };
  const Box boxes[] = {
      {40, 70, 16, 8, 5},  {80, 64, 16, 16, 9},  {120, 70, 32, 8, 3},  {200, 32, 16, 8, 12},
      {40, 156, 16, 8, 5}, {80, 150, 16, 16, 9}, {120, 156, 32, 8, 3},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(testing::Message() << b.x << "," << b.y);
    EXPECT_EQ(test::WorkPixel(b.x, b.y), b.colour);
    EXPECT_EQ(test::WorkPixel(b.x + b.w - 1, b.y + b.h - 1), b.colour);
    EXPECT_EQ(test::WorkPixel(b.x - 1, b.y), 0);
    EXPECT_EQ(test::WorkPixel(b.x, b.y - 1), 0);
    EXPECT_EQ(test::WorkPixel(b.x + b.w, b.y + b.h - 1), 0);
    EXPECT_EQ(test::WorkPixel(b.x + b.w - 1, b.y + b.h), 0);
  }
  std::memcpy(floor_item_pictures, saved_items, sizeof saved_items);
  std::memcpy(gag_pictures[GRIP_PICTURE], saved_grip, sizeof saved_grip);
}

}  // namespace

}  // namespace foundry

#include "streets/street_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::FreshLevel;

// The planes lie one after another, so a column or row out of range lands in a neighbouring row or
// plane. The clipping tests look there for spills.
uint8_t& BufferByte(int plane, int row, int column) {
  return StreetBuffer[plane * BUFFER_PLANE_BYTES + row * BUFFER_ROW_BYTES + column];
}

// Tile t holds t in every byte; column c of the map shows tile c mod 198.
void NumberedTiles() {
  for (int t = 0; t < TILE_COUNT; t++) {
    std::memset(tile_data + TILE_BYTES * t, t, TILE_BYTES);
    TileOffsetTable[t] = static_cast<uint16_t>(TILE_BYTES * t);
  }
  for (int c = 0; c < MAP_COLUMNS; c++) {
    // Columns past the lap repeat its start, so a view from column 199 can run on through 219.
    // That column gets tile 19, as column 19 does, where 219 mod 198 would give 21.
    const int lap_column = c < LAP_COLUMNS ? c : c - LAP_COLUMNS;
    std::memset(StreetMap + COLUMN_TILES * c, lap_column % TILE_COUNT, COLUMN_TILES);
  }
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    NumberedTiles();
    // Below the JumpWindow's limit of 80, so the window is left alone unless a test sets y itself.
    street.rider_sprite.y = 123;
  }
};

TEST_F(RenderTest, TheFineScrollAndTheFirstColumn) {
  struct Case {
    uint16_t scroll_x, scroll_byte, pel_pan;
    int first_column;
  };
  // A column is 16 pixels, or two bytes: scroll_x 15 is column 0, byte 1 (15 / 8), pan 7 (15 mod
  // 8), and 16 begins column 1 with both back at 0.
  const Case cases[] = {
      {0, 0, 0, 0}, {7, 0, 7, 0}, {8, 1, 0, 0}, {15, 1, 7, 0}, {16, 0, 0, 1}, {3199, 1, 7, 199},
  };
  for (const Case& c : cases) {
    street.scroll_x = c.scroll_x;
    RenderStreet();
    EXPECT_EQ(street.scroll_byte, c.scroll_byte) << c.scroll_x;
    EXPECT_EQ(street.pel_pan, c.pel_pan) << c.scroll_x;
    for (int i = 0; i <= 20; i++) {
      const int expected = (c.first_column + i) % LAP_COLUMNS % TILE_COUNT;  // 219 repeats column 19
      ASSERT_EQ(BufferByte(0, STREET_TOP_ROW, 2 * i), expected) << c.scroll_x << " byte " << 2 * i;
      ASSERT_EQ(BufferByte(3, 175, 2 * i + 1), expected);
    }
  }
}

TEST_F(RenderTest, ATileNumberBeyondTheSetDrawsTileZero) {
  // 198 is the first number past the last tile and 255 the largest a map byte holds. The map runs
  // down each column, so entries 0 and 1 are the top two tiles of column 0.
  StreetMap[0] = 198;
  StreetMap[1] = 255;
  RenderStreet();
  EXPECT_EQ(BufferByte(0, STREET_TOP_ROW, 0), 0);
  EXPECT_EQ(BufferByte(2, STREET_TOP_ROW + 8, 1), 0);
  EXPECT_EQ(BufferByte(0, STREET_TOP_ROW + 16, 0), 0);  // row 2 is the map's own
}

TEST_F(RenderTest, TheJumpWindowWhileTheRiderIsHigh) {
  for (int16_t y : {80, 81}) {
    std::memset(StreetBuffer, 0x5A, sizeof StreetBuffer);
    street.rider_sprite.y = y;
    RenderStreet();
    const bool filled = y <= 80;
    // Colour 11 is binary 1011: planes 0, 1 and 3 are set and plane 2 is cleared. The 5Ah
    // background differs from both, so an untouched byte shows.
    EXPECT_EQ(BufferByte(0, 0, 15), filled ? 0xFF : 0x5A) << y;
    EXPECT_EQ(BufferByte(2, 31, 24), filled ? 0x00 : 0x5A);
    EXPECT_EQ(BufferByte(3, 31, 24), filled ? 0xFF : 0x5A);
    EXPECT_EQ(BufferByte(0, 0, 14), 0x5A);  // only bytes 15-24
    EXPECT_EQ(BufferByte(0, 0, 25), 0x5A);
  }
}

// ---- Blitters into the StreetBuffer ----

class StreetBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    std::memset(StreetBuffer, 0x00, sizeof StreetBuffer);
  }
  // A solid sprite: every colour plane set, no transparency.
  SpriteRecord Solid(int16_t x, int16_t y, uint16_t w, uint16_t h) {
    // Four planes of w * h bytes come first, then the mask, whose zero bits clear the background.
    // The record points into picture_, so a second call overwrites the first sprite, and 5 * w * h
    // must fit in 1280 bytes.
    std::memset(picture_, 0, sizeof picture_);
    std::memset(picture_, 0xFF, size_t{4} * w * h);
    return SpriteRecord{y, x, w, h, picture_, static_cast<uint16_t>(4 * w * h)};
  }
  int SetBytesInRow(int plane, int row) {
    int n = 0;
    for (int b = 0; b < BUFFER_ROW_BYTES; b++) n += BufferByte(plane, row, b) != 0;
    return n;
  }
  uint8_t picture_[5 * 8 * 32];
};

TEST_F(StreetBlitTest, ScrollCorrectedAndCutAtTheRightEdge) {
  street.scroll_x = 15;  // x 312 + 15 = 327: byte 40, shift 7
  // Shifted, the sprite needs bytes 40-44: FFh >> 7 leaves 01h in byte 40, byte 41 is full, and
  // 42-44 are cut.
  BlitMaskedToStreet(Solid(312, 100, 4, 2));
  EXPECT_EQ(BufferByte(0, 100, 40), 0x01);
  EXPECT_EQ(BufferByte(0, 100, 41), 0xFF);
  EXPECT_EQ(BufferByte(0, 101, 0), 0x00);  // nothing spilled into the next row
  EXPECT_EQ(SetBytesInRow(0, 100), 2);
}

TEST_F(StreetBlitTest, CutAtTheLeftEdge) {
  street.scroll_x = 0;
  // Byte -3 starts at x -24, so -20 lies 4 pixels into it. The shifted sprite ends in byte 1 with
  // its last four pixels, F0h.
  BlitMaskedToStreet(Solid(-20, 100, 4, 1));  // byte -3, shift 4
  EXPECT_EQ(BufferByte(0, 100, 0), 0xFF);
  EXPECT_EQ(BufferByte(0, 100, 1), 0xF0);
  EXPECT_EQ(SetBytesInRow(0, 100), 2);
  EXPECT_EQ(BufferByte(3, 99, 41), 0x00);
}

TEST_F(StreetBlitTest, RowsOutsideTheBufferAreNotDrawn) {
  BlitRiderToStreet(Solid(128, -5, 3, 10));
  EXPECT_EQ(SetBytesInRow(1, 0), 3);    // rows 0-4 drawn
  EXPECT_EQ(SetBytesInRow(0, 199), 0);  // plane 0's last rows lie just before plane 1
  std::memset(StreetBuffer, 0x00, sizeof StreetBuffer);
  // Rows 195-199 fit. A sixth row in plane 2 would land in row 0 of plane 3.
  BlitMaskedToStreet(Solid(128, 195, 3, 10));
  EXPECT_EQ(SetBytesInRow(2, 199), 3);
  EXPECT_EQ(SetBytesInRow(3, 0), 0);
}

TEST_F(StreetBlitTest, TheShieldDrawsASilhouetteInPlaneOne) {
  SpriteRecord sprite = Solid(128, 100, 2, 1);
  std::memset(picture_, 0, 4 * 2);
  // With two bytes a plane, offset 6 is the first byte of plane 3; the zero mask at offset 8
  // stays.
  picture_[2 * 3] = 0x81;  // plane 3 only
  BufferByte(0, 100, 16) = 0xFF;
  street.shield_state = 1;
  BlitRiderToStreet(sprite);
  EXPECT_EQ(BufferByte(1, 100, 16), 0x81);
  EXPECT_EQ(BufferByte(3, 100, 16), 0x00);
  EXPECT_EQ(BufferByte(0, 100, 16), 0x00);  // the mask still clears every plane
  street.shield_state = 2;                  // the grace after a fall draws as usual
  BlitRiderToStreet(sprite);
  EXPECT_EQ(BufferByte(3, 100, 16), 0x81);
}

// ---- Slides: every position they post, taken by a stand-in handler ----

std::vector<std::pair<uint16_t, uint16_t>>* g_posts = nullptr;

// Stands in for both steps of the hand-over: a post goes from state 1 straight to 0, so it is
// recorded once.
void TakePost() {
  if (street.display_state == 1) {
    g_posts->push_back({street.display_start, street.display_pan});
    street.display_state = 0;
  }
}

class SlideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    g_posts = &posts_;
    pc::SetVector(0x1C, TakePost);
  }
  void TearDown() override { g_posts = nullptr; }
  // The last position is taken once the slide has returned.
  void Finish() {
    ASSERT_TRUE(test::RunUntil([] { return street.display_state == 0; }, 30));
  }
  pc::MachineScope machine_;
  std::vector<std::pair<uint16_t, uint16_t>> posts_;
};

// The slide starts where the display stands (the start and pan last
// posted), whatever fine scroll the street has moved on to since.
TEST_F(SlideTest, ToTheBackPageFromTheShownPosition) {
  struct Case {
    uint16_t back_page, shown_start, shown_pan;
    std::pair<uint16_t, uint16_t> first, last;
    size_t positions;
  };
  const Case cases[] = {
      {42, 1, 7, {2, 0}, {42, 0}, 161},  // pan 7 rounds up to 8: the next byte
      {42, 1, 3, {1, 4}, {42, 0}, 163},  // pan 3 rounds up to 4
      {42, 0, 0, {0, 0}, {42, 0}, 169},  // rightwards, from page 0's start
      {0, 42, 0, {42, 0}, {2, 0}, 161},  // leftwards, from page 1's start
      {0, 43, 5, {43, 6}, {2, 0}, 168},
      {42, 2, 0, {2, 0}, {42, 0}, 161},  // from a picture: the lose picture after a map screen
  };
  for (const Case& c : cases) {
    posts_.clear();
    street.back_page = c.back_page;
    street.display_start = c.shown_start;
    street.display_pan = c.shown_pan;
    // The street scrolled on in a frame not shown: its fine scroll is not
    // where the slide starts.
    street.scroll_byte = 0;
    street.pel_pan = 6;
    SlideToBackPage();
    Finish();
    ASSERT_FALSE(posts_.empty());
    EXPECT_EQ(posts_.front(), c.first);
    EXPECT_EQ(posts_.back(), c.last);
    EXPECT_EQ(posts_.size(), c.positions);
    EXPECT_EQ(street.back_page, c.back_page);
  }
}

TEST_F(SlideTest, BetweenPagesFromThePictureToTheOtherStreet) {
  struct Case {
    uint16_t back_page, street_start, street_pan;
    std::pair<uint16_t, uint16_t> second, last;
    size_t positions;
  };
  const Case cases[] = {
      {42, 0, 0, {41, 6}, {0, 0}, 169},
      {0, 42, 0, {2, 2}, {42, 0}, 161},
      // Back to a street shown at a fine scroll: the last step may be short.
      {42, 1, 3, {41, 6}, {1, 3}, 164},
      {0, 43, 7, {2, 2}, {43, 7}, 169},
  };
  for (const Case& c : cases) {
    posts_.clear();
    street.back_page = c.back_page;
    SlideBetweenPages(c.street_start, c.street_pan);
    Finish();
    ASSERT_GE(posts_.size(), 2u);
    const uint16_t picture = c.back_page == 0 ? 2 : 42;
    EXPECT_EQ(posts_.front(), std::make_pair(picture, uint16_t{0}));
    EXPECT_EQ(posts_[1], c.second);
    EXPECT_EQ(posts_.back(), c.last);
    EXPECT_EQ(posts_.size(), c.positions);
    EXPECT_EQ(street.back_page, c.back_page);
  }
}

// ---- Fills and copies on the display ----

TEST(StreetPages, FillsStayOnTheirPage) {
  pc::MachineScope machine;
  FreshLevel();
  auto plane0 = [](int line, int byte) { return pc::TheMachine().ega.plane[0][LINE_BYTES * line + byte]; };
  auto plane2 = [](int line, int byte) { return pc::TheMachine().ega.plane[2][LINE_BYTES * line + byte]; };
  FillSkyBothPages();
  EXPECT_EQ(plane0(31, 83), 0xFF);
  EXPECT_EQ(plane2(31, 83), 0x00);
  EXPECT_EQ(plane0(32, 0), 0x00);
  street.back_page = PAGE_OFFSET;
  street.fill_colour = 15;
  FillStreetBackPage();
  EXPECT_EQ(plane0(199, 42), 0xFF);
  EXPECT_EQ(plane0(199, 83), 0xFF);
  EXPECT_EQ(plane0(100, 41), 0x00);  // page 0 untouched
  ClearBackPage();
  EXPECT_EQ(plane0(199, 83), 0x00);
  // The sky of the first fill is still here, since only the second page was cleared.
  EXPECT_EQ(plane0(0, 41), 0xFF);
  ClearVideoMemory();
  EXPECT_EQ(plane0(0, 41), 0x00);
}

// Presenting the frame copies the JumpWindow (bytes 15-24 of rows 0-31)
// to the back page while the rider's y is at most 80, and not at 81.
TEST(StreetPages, TheJumpWindowReachesThePageWhileTheRiderIsHigh) {
  pc::MachineScope machine;
  for (int16_t y : {80, 81}) {
    for (uint16_t page : {uint16_t{0}, uint16_t{42}}) {
      FreshLevel();
      std::memset(pc::TheMachine().ega.plane, 0, sizeof pc::TheMachine().ega.plane);
      for (int k = 0; k < 4; k++) {
        // The whole row is filled, so bytes 14 and 25 hold A5h in the buffer too and would show on
        // the page if the copy were too wide.
        for (int row = 0; row < 32; row++) std::memset(&BufferByte(k, row, 0), 0xA5, BUFFER_ROW_BYTES);
      }
      street.rider_sprite.y = y;
      street.back_page = page;
      street.display_state = 0;
      PresentStreet();
      const bool copied = y <= 80;
      for (int k = 0; k < 4; k++) {
        const uint8_t* plane = pc::TheMachine().ega.plane[k];
        EXPECT_EQ(plane[LINE_BYTES * 0 + page + 15], copied ? 0xA5 : 0) << "y " << y << " page " << page;
        EXPECT_EQ(plane[LINE_BYTES * 31 + page + 24], copied ? 0xA5 : 0) << "y " << y << " page " << page;
        EXPECT_EQ(plane[LINE_BYTES * 0 + page + 14], 0) << "y " << y << " page " << page;
        EXPECT_EQ(plane[LINE_BYTES * 31 + page + 25], 0) << "y " << y << " page " << page;
      }
    }
  }
}

TEST(StreetPages, AFullPictureGoesToThePagesPicturePosition) {
  pc::MachineScope machine;
  FreshLevel();
  std::memset(MapScreen, 0xFF, 8000);  // plane 0 only
  street.back_page = 0;
  CopyMapScreenToPage();
  // The 40-byte rows go to bytes 2-41 for page 0 and 42-81 for the second page, so the two
  // pictures meet without overlapping.
  EXPECT_EQ(pc::TheMachine().ega.plane[0][2], 0xFF);
  EXPECT_EQ(pc::TheMachine().ega.plane[0][1], 0x00);
  EXPECT_EQ(pc::TheMachine().ega.plane[0][LINE_BYTES * 199 + 41], 0xFF);
  EXPECT_EQ(pc::TheMachine().ega.plane[0][42], 0x00);
  EXPECT_EQ(pc::TheMachine().ega.plane[1][2], 0x00);
  street.back_page = PAGE_OFFSET;
  CopyMapScreenToPage();
  EXPECT_EQ(pc::TheMachine().ega.plane[0][42], 0xFF);
  EXPECT_EQ(pc::TheMachine().ega.plane[0][81], 0xFF);
  EXPECT_EQ(pc::TheMachine().ega.plane[0][82], 0x00);
}

}  // namespace
}  // namespace streets

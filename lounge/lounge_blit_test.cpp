// The unclipped blitters: which byte columns a sprite writes, the shifted
// mask at both ends of a row, and the cut at the right edge.
#include "lounge/lounge_blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/pages.h"
#include "lounge/lounge_canvas_test_support.h"
#include "lounge/lounge_test_support.h"

namespace lounge {

using namespace test;
namespace {

using LoungeBlitTest = LoungeTest;

// A solid sprite of colour 15 (mask 0), w bytes x h rows.
std::vector<uint8_t> Solid(uint16_t w, uint16_t h) {
  std::vector<uint8_t> p(5 * w * h, 0xFF);
  std::memset(p.data() + 4 * w * h, 0, w * h);
  return p;
}

// The byte columns of row `row` in plane 0 that the blit changed.
std::vector<int> ColumnsWritten(const uint8_t* planes, int row) {
  std::vector<int> columns;
  for (int c = 0; c < ROW_BYTES; c++)
    if (planes[row * ROW_BYTES + c] != 0) columns.push_back(c);
  return columns;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> r;
  for (int c = first; c <= last; c++) r.push_back(c);
  return r;
}

TEST_F(LoungeBlitTest, ColumnsAnUnclippedSpriteWrites) {
  struct Case {
    const char* name;
    int16_t x;
    uint16_t w;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {"a bouncer at x 240", 240, 10, Range(30, 39)},
      {"a waiter at x 270", 270, 6, Range(33, 39)},
      {"byte-aligned: exactly w bytes", 16, 6, Range(2, 7)},
      {"shifted: one byte more", 17, 6, Range(2, 8)},
  };
  for (const Case& c : cases) {
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    const std::vector<uint8_t> picture = Solid(c.w, 4);
    BlitMaskedUnclipped(SpriteRecord{100, c.x, c.w, 4, picture.data(), static_cast<uint16_t>(16 * c.w)});
    EXPECT_EQ(ColumnsWritten(WorkBuffer, 100), c.columns) << c.name;
    EXPECT_EQ(ColumnsWritten(WorkBuffer, 104), std::vector<int>{}) << c.name;
  }
}

// The mask keeps the background left of the first pixel and right of the
// last, and lets the sprite through between.
TEST_F(LoungeBlitTest, ShiftedMaskKeepsTheBackgroundAtBothEnds) {
  std::memset(WorkBuffer, 0xFF, sizeof WorkBuffer);  // colour 15 everywhere
  std::vector<uint8_t> picture(5 * 2 * 1, 0);        // colour 0, solid
  BlitMaskedUnclipped(SpriteRecord{10, 83, 2, 1, picture.data(), 8});
  for (int k = 0; k < 4; k++) {
    const uint8_t* row = WorkBuffer + k * PLANE_BYTES + 10 * ROW_BYTES;
    EXPECT_EQ(row[10], 0xE0) << k;  // pixels 80-82 kept
    EXPECT_EQ(row[11], 0x00) << k;
    EXPECT_EQ(row[12], 0x1F) << k;  // pixels 96-98 of the sprite, 99 on kept
    EXPECT_EQ(row[9], 0xFF) << k;
    EXPECT_EQ(row[13], 0xFF) << k;
  }
}

TEST_F(LoungeBlitTest, AnItemAtTheFarRightPlace) {
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  const std::vector<uint8_t> picture = Solid(ITEM_W, ITEM_H);
  BlitItem(SpriteRecord{50, 261, 99, 99, picture.data(), 0});  // size and mask come from the item
  EXPECT_EQ(ColumnsWritten(WorkBuffer, 50), Range(32, 34));
  EXPECT_EQ(ColumnsWritten(WorkBuffer, 57), Range(32, 34));
  EXPECT_EQ(ColumnsWritten(WorkBuffer, 58), std::vector<int>{});
}

// Crow 2 reaches past the last column: the stamp cuts it there and leaves
// the next row of the background alone.
TEST_F(LoungeBlitTest, StampIsCutAtTheRightEdge) {
  uint8_t* background = buffers.background_picture + 4;
  std::memset(buffers.background_picture, 0, sizeof buffers.background_picture);
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  const std::vector<uint8_t> picture = Solid(6, 19);
  StampMaskedIntoBackground(SpriteRecord{0, 276, 6, 19, picture.data(), 4 * 6 * 19});
  EXPECT_EQ(ColumnsWritten(background, 0), Range(34, 39));
  EXPECT_EQ(background[0 * ROW_BYTES + 39], 0xFF);
  EXPECT_EQ(ColumnsWritten(background, 19), std::vector<int>{});  // row 19: no wrapped bytes
  for (int row = 0; row < 19; row++) EXPECT_EQ(background[row * ROW_BYTES], 0) << row;
  EXPECT_TRUE(std::all_of(WorkBuffer, WorkBuffer + sizeof WorkBuffer, [](uint8_t b) { return b == 0; }));
}

// Each blitter pixel by pixel: every colour plane lands in its own plane,
// the mask keeps the background where its bits are 1, at a shifted and a
// byte-aligned x. The sprite is 16 x 8 pixels of mixed colours.
TEST_F(LoungeBlitTest, EachBlitterPutsEveryPlaneAndMaskBitInPlace) {
  constexpr int W = 2, H = 8;
  uint8_t picture[5 * W * H];
  const uint8_t patterns[4] = {0x5A, 0x3C, 0xF0, 0x0F};
  uint8_t* mask = picture + 4 * W * H;
  for (int row = 0; row < H; row++) {
    mask[row * W] = static_cast<uint8_t>(0x81 >> (row % 2));
    mask[row * W + 1] = row < 4 ? 0x0F : 0x00;
    for (int plane = 0; plane < 4; plane++) {
      for (int b = 0; b < W; b++) {
        const uint8_t bits = patterns[(plane + b + row) % 4];
        picture[plane * W * H + row * W + b] = static_cast<uint8_t>(bits & ~mask[row * W + b]);
      }
    }
  }
  auto bit = [&](const uint8_t* bytes, int px, int row) { return bytes[row * W + px / 8] >> (7 - px % 8) & 1; };
  struct Case {
    const char* name;
    void (*blit)(const SpriteRecord&);
    int (*read)(int x, int y);   // the destination
    int (*other)(int x, int y);  // left alone
    SpriteRecord record;         // y and x as drawn
  };
  const Case cases[] = {
      {"unclipped, shifted", BlitMaskedUnclipped, WorkColourAt, BackgroundColourAt, {50, 83, W, H, picture, 0x40}},
      {"unclipped, aligned", BlitMaskedUnclipped, WorkColourAt, BackgroundColourAt, {50, 88, W, H, picture, 0x40}},
      {"stamp, shifted", StampMaskedIntoBackground, BackgroundColourAt, WorkColourAt, {50, 83, W, H, picture, 0x40}},
      {"stamp, aligned", StampMaskedIntoBackground, BackgroundColourAt, WorkColourAt, {7, 0, W, H, picture, 0x40}},
      {"item, shifted", BlitItem, WorkColourAt, BackgroundColourAt, {50, 83, 9, 3, picture, 0x10}},
      {"item, aligned", BlitItem, WorkColourAt, BackgroundColourAt, {190, 304, 9, 3, picture, 0x10}},
  };
  for (const Case& c : cases) {
    for (int plane = 0; plane < 4; plane++) {
      const uint8_t fill = 10 >> plane & 1 ? 0xFF : 0x00;  // colour 10
      std::memset(WorkBuffer + plane * PLANE_BYTES, fill, PLANE_BYTES);
      std::memset(buffers.background_picture + 4 + plane * PLANE_BYTES, fill, PLANE_BYTES);
    }
    c.blit(c.record);
    Canvas want(10);
    for (int row = 0; row < H; row++) {
      for (int px = 0; px < 8 * W; px++) {
        if (bit(mask, px, row)) continue;
        int colour = 0;
        for (int plane = 0; plane < 4; plane++) colour |= bit(picture + plane * W * H, px, row) << plane;
        want.colour[c.record.y + row][c.record.x + px] = static_cast<uint8_t>(colour);
      }
    }
    EXPECT_EQ(Differences(want, c.read), "") << c.name;
    EXPECT_EQ(Differences(Canvas(10), c.other), "") << c.name;
  }
}

}  // namespace
}  // namespace lounge

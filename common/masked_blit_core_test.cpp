// The span every masked blitter measures: byte clipping at a row width of
// its own, and the rows cut at the top and bottom.
#include "common/masked_blit_core.h"

#include <gtest/gtest.h>

namespace {

// Left edge 0 and row width 40 unless a case says otherwise.
struct ColumnCase {
  int x;
  uint16_t w;
  int left_edge = 0;
  int row_bytes = 40;
  bool drawn = true;
  int shift = 0;
  int skip = 0;
  int c0 = 0;
  int n = 0;
  bool trailing = false;
};

TEST(MaskedBlitCoreTest, ColumnsAreClippedByWholeBytes) {
  const ColumnCase cases[] = {
      {.x = 0, .w = 3, .n = 3},
      {.x = -1, .w = 3, .shift = 7, .skip = 1, .n = 2, .trailing = true},
      {.x = -13, .w = 2, .drawn = false},
      {.x = 39 * 8, .w = 1, .c0 = 39, .n = 1},
      {.x = 39 * 8 + 3, .w = 1, .shift = 3, .c0 = 39, .n = 1},
      {.x = 320, .w = 1, .drawn = false},
      {.x = 320, .w = 1, .row_bytes = 42, .c0 = 40, .n = 1},
      {.x = 327, .w = 4, .row_bytes = 42, .shift = 7, .c0 = 40, .n = 2},
      {.x = 0, .w = 6, .left_edge = 4, .skip = 4, .c0 = 4, .n = 2},
      {.x = 1, .w = 4, .left_edge = 4, .drawn = false},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " w " << c.w << " edges " << c.left_edge << ", " << c.row_bytes);
    BlitSpan span{};
    ASSERT_EQ(ClipSpanColumns(c.x, c.w, c.left_edge, c.row_bytes, &span), c.drawn);
    if (!c.drawn) continue;
    EXPECT_EQ(span.shift, c.shift);
    EXPECT_EQ(span.skip, c.skip);
    EXPECT_EQ(span.c0, c.c0);
    EXPECT_EQ(span.n, c.n);
    EXPECT_EQ(span.trailing, c.trailing);
  }
}

TEST(MaskedBlitCoreTest, RowsAreCutAtTheTopAndBottom) {
  BlitSpan span{};
  ASSERT_TRUE(ClipSpanRows(-3, 10, 200, &span));
  EXPECT_EQ(span.first_row, 0);
  EXPECT_EQ(span.cut, 3);
  EXPECT_EQ(span.rows, 7);
  ASSERT_TRUE(ClipSpanRows(195, 10, 200, &span));
  EXPECT_EQ(span.first_row, 195);
  EXPECT_EQ(span.cut, 0);
  EXPECT_EQ(span.rows, 5);
  EXPECT_FALSE(ClipSpanRows(-10, 10, 200, &span));
  WholeSpanRows(-3, 10, &span);
  EXPECT_EQ(span.first_row, -3);
  EXPECT_EQ(span.cut, 0);
  EXPECT_EQ(span.rows, 10);
}

TEST(MaskedBlitCoreTest, AShiftedRowCarriesIntoATrailingByte) {
  // One row of two bytes at shift 4, the mask pass: 1s come in at both ends.
  const uint8_t picture[] = {0x0F, 0xF0};
  const SpriteRecord sprite{0, 4, 2, 1, picture, 0};
  const BlitSpan span = WholeSpan(0, 4, 2, 0, 1);
  uint8_t row[3] = {};
  BlitPass(sprite, 0, true, span, [&](int, int column, uint8_t value) { row[column] = value; });
  EXPECT_EQ(row[0], 0xF0);
  EXPECT_EQ(row[1], 0xFF);
  EXPECT_EQ(row[2], 0x0F);
  BlitPass(sprite, 0, false, span, [&](int, int column, uint8_t value) { row[column] = value; });
  EXPECT_EQ(row[0], 0x00);
  EXPECT_EQ(row[1], 0xFF);
  EXPECT_EQ(row[2], 0x00);
}

}  // namespace

// Opaque blitters: byte-aligned copies, the trimmed and word variants,
// and records that would leave the plane.
#include "common/opaque_blit.h"

#include <gtest/gtest.h>

#include "common/pages.h"
#include "common/test_support.h"

namespace {

using test::Bytes;

constexpr uint8_t OLD = 0x3C;

// The WorkBuffer after copying `copied` bytes of each row of a w x h
// picture whose planes lie `plane_step` bytes apart, at byte column `column`.
Bytes Expected(const Bytes& picture, int column, int y, int w, int h, int copied, int plane_step) {
  Bytes out(WORK_BUFFER_BYTES, OLD);
  for (int k = 0; k < 4; k++) {
    for (int r = 0; r < h; r++) {
      for (int j = 0; j < copied; j++) {
        out[k * PLANE_BYTES + (y + r) * ROW_BYTES + column + j] = picture[k * plane_step + r * w + j];
      }
    }
  }
  return out;
}

Bytes Blit(void (*blit)(const SpriteRecord&), const SpriteRecord& record) {
  std::fill_n(WorkBuffer, WORK_BUFFER_BYTES, OLD);
  blit(record);
  return Bytes(WorkBuffer, WorkBuffer + WORK_BUFFER_BYTES);
}

TEST(OpaqueBlitTest, CopiesWholeAndTrimmedRowsAtByteColumns) {
  const Bytes picture = test::Pattern(4 * 5 * 7, 11);
  struct Case {
    const char* name;
    void (*blit)(const SpriteRecord&);
    int16_t x, y;
    int column, copied;
  };
  const Case cases[] = {
      {"x = 8", BlitOpaque, 8, 3, 1, 5},
      {"x = 13 is byte column 1", BlitOpaque, 13, 3, 1, 5},
      {"right edge", BlitOpaque, 8 * 35, 193, 35, 5},
      {"trimmed", BlitOpaqueTrimmed, 16, 0, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRecord record{c.y, c.x, 5, 7, picture.data(), 0};
    EXPECT_EQ(Blit(c.blit, record), Expected(picture, c.column, c.y, 5, 7, c.copied, 5 * 7));
  }
  // w = 3 trimmed: two bytes a row, the third destination byte unchanged.
  SpriteRecord narrow{0, 0, 3, 2, picture.data(), 0};
  Bytes got = Blit(BlitOpaqueTrimmed, narrow);
  EXPECT_EQ(got[0], picture[0]);
  EXPECT_EQ(got[1], picture[1]);
  EXPECT_EQ(got[2], OLD);
  EXPECT_EQ(got[ROW_BYTES], picture[3]);  // the source row is still 3 bytes long
}

TEST(OpaqueBlitTest, WordsReadPlanesAGapApart) {
  const Bytes picture = test::Pattern(4 * (6 * 4 + 32), 12);
  SpriteRecord record{10, 16, 6, 4, picture.data(), 0};
  EXPECT_EQ(Blit([](const SpriteRecord& r) { BlitOpaqueWords(r, 0); }, record), Blit(BlitOpaque, record));
  EXPECT_EQ(Blit([](const SpriteRecord& r) { BlitOpaqueWords(r, 32); }, record),
            Expected(picture, 2, 10, 6, 4, 6, 6 * 4 + 32));
}

TEST(OpaqueBlitTest, RecordsThatWouldLeaveThePlaneAreNotDrawn) {
  const Bytes picture = test::Pattern(4 * 40 * 210, 13);
  struct Case {
    const char* name;
    int16_t x, y;
    uint16_t w, h;
  };
  const Case cases[] = {
      {"negative x", -8, 0, 2, 2},       {"past the right edge", 8 * 40, 0, 2, 2}, {"negative y", 0, -1, 2, 2},
      {"past the bottom", 0, 199, 2, 2}, {"height over 200", 0, 0, 2, 201},        {"wider than the row", 0, 0, 42, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRecord record{c.y, c.x, c.w, c.h, picture.data(), 0};
    for (auto blit : {BlitOpaque, BlitOpaqueTrimmed}) {
      EXPECT_EQ(Blit(blit, record), Bytes(WORK_BUFFER_BYTES, OLD));
    }
  }
  SpriteRecord empty{0, 0, 0, 3, picture.data(), 0};
  EXPECT_EQ(Blit(BlitOpaqueTrimmed, empty), Bytes(WORK_BUFFER_BYTES, OLD));
  // The last row and column that fit are drawn.
  SpriteRecord corner{198, 8 * 38, 2, 2, picture.data(), 0};
  EXPECT_EQ(Blit(BlitOpaque, corner), Expected(picture, 38, 198, 2, 2, 2, 4));
}

}  // namespace

// Masked blitters against a pixel-by-pixel reference: every clipping case,
// the left margin, rows cut at 0 and 199, and the page blitter giving the
// same display memory as the WorkBuffer blitter and a copy.
#include "common/masked_blit.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/ega_registers.h"
#include "common/pages.h"
#include "common/test_support.h"
#include "platform/machine.h"

namespace {

using test::Bytes;

// A sprite picture: four colour planes and a mask, colour 0 under mask bits of 1.
struct Sprite {
  uint16_t w, h;
  Bytes bytes;
  // Lays out five blocks of w * h bytes, planes 0 to 3 and then the mask, from one seeded pattern.
  // Colour bits under a mask bit of 1 are cleared, because the colour passes OR every bit they
  // get: a stray 1 there would show in background that the mask is meant to keep.
  Sprite(uint16_t width, uint16_t height, uint32_t seed) : w(width), h(height) {
    const size_t n = size_t{w} * h;
    bytes = test::Pattern(5 * n, seed);
    for (size_t i = 0; i < n; i++) {
      for (int k = 0; k < 4; k++) bytes[k * n + i] &= static_cast<uint8_t>(~bytes[4 * n + i]);
    }
  }
  // The record points into this sprite's own bytes, so the Sprite must outlive it. The mask offset
  // has to fit 16 bits; the largest picture in the tables, 2 x 210, puts it at 1680.
  SpriteRecord At(int16_t x, int16_t y) const {
    return SpriteRecord{y, x, w, h, bytes.data(), static_cast<uint16_t>(4 * w * h)};
  }
  // The leftmost pixel is the top bit of its byte: column 10 is bit 5 of byte 1.
  int Bit(int plane, int row, int column) const {  // plane 4 is the mask
    return bytes[plane * w * h + row * w + column / 8] >> (7 - column % 8) & 1;
  }
};

// What the screen must show: each pixel of the sprite whose mask bit is 0
// takes its colour, where it falls in columns left_edge*8 .. 319 and rows
// 0 .. 199, unless the sprite is dropped whole by its byte column.
Bytes Reference(const Bytes& background, const Sprite& s, int16_t x, int16_t y, int left_edge) {
  Bytes out = background;
  // The shift rounds towards minus infinity, so x = -13 gives byte column -2, not -1.
  const int xb = x >> 3;
  // The drop goes by byte columns, not pixels. With x = -13, w = 2 and left edge 0, xb is -2 and 0
  // - -2 >= 2 holds, so nothing is drawn, although the shifted picture would still reach pixels 0
  // to 2.
  if (xb >= ROW_BYTES || (xb < left_edge && left_edge - xb >= s.w)) return out;
  for (int row = 0; row < s.h; row++) {
    const int py = y + row;
    if (py < 0 || py >= SCREEN_ROWS) continue;
    for (int column = 0; column < 8 * s.w; column++) {
      const int px = x + column;
      // Past this test px is not negative, which the division and remainder below depend on.
      if (px < 8 * left_edge || px >= 8 * ROW_BYTES) continue;
      if (s.Bit(4, row, column)) continue;
      const size_t at = py * ROW_BYTES + px / 8;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (px % 8));
      for (int k = 0; k < 4; k++) {
        uint8_t& b = out[k * PLANE_BYTES + at];
        // Both branches write the bit, so a visible pixel of colour 0 turns black instead of
        // letting the background through.
        b = s.Bit(k, row, column) ? (b | bit) : (b & ~bit);
      }
    }
  }
  return out;
}

struct BlitCase {
  const char* name;
  int16_t x, y;
  uint16_t w, h;
};

// Runs `blit` over the table and compares the whole WorkBuffer with the reference.
void CheckAgainstReference(void (*blit)(const SpriteRecord&), int left_edge, const std::vector<BlitCase>& cases) {
  const Bytes background = test::Pattern(WORK_BUFFER_BYTES, 99);
  uint32_t seed = 1;
  for (const BlitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ": x " << c.x << " y " << c.y << " w " << c.w << " h " << c.h);
    // A new seed for each case gives each a different picture and mask.
    Sprite sprite(c.w, c.h, seed++);
    // The blit draws over what is there, so the background is put back before each case.
    std::copy(background.begin(), background.end(), WorkBuffer);
    SpriteRecord record = sprite.At(c.x, c.y);
    const SpriteRecord before = record;
    blit(record);
    const Bytes expected = Reference(background, sprite, c.x, c.y, left_edge);
    const Bytes got(WorkBuffer, WorkBuffer + WORK_BUFFER_BYTES);
    // Looks for the first differing byte, so that a failure names one plane and byte rather than
    // printing both buffers. Reaching got.size() means they are equal.
    size_t first_difference = 0;
    while (first_difference < got.size() && got[first_difference] == expected[first_difference]) first_difference++;
    EXPECT_EQ(first_difference, got.size())
        << "plane " << first_difference / PLANE_BYTES << " byte " << first_difference % PLANE_BYTES;
    EXPECT_EQ(record.x, before.x);
    EXPECT_EQ(record.y, before.y);
  }
}

// Shared by the work buffer tests with left edge 0 and by the page comparison, so a case added
// here runs through all of them.
const std::vector<BlitCase>& EdgeCases() {
  static const std::vector<BlitCase> cases = {
      {"aligned", 0, 0, 3, 5},
      {"shifted", 5, 10, 3, 5},
      {"x = -1", -1, 0, 3, 5},
      {"left cut, aligned", -8, 4, 2, 5},
      {"left cut, shifted", -11, 4, 3, 5},
      {"xb = -w, shifted", -13, 0, 2, 5},
      {"xb = -w, aligned", -16, 0, 2, 5},
      {"xb = 39, aligned", 312, 0, 1, 5},
      {"xb = 39, shifted", 315, 0, 1, 5},
      {"right cut, shifted", 300, 7, 3, 5},
      {"right edge exactly", 296, 7, 3, 5},
      {"last pixel", 319, 0, 3, 5},
      {"x = 320", 320, 0, 3, 5},
      {"far right", 2000, 0, 3, 5},
      {"far left", -2000, 0, 3, 5},
      {"full width", 0, 20, 40, 3},
      {"full width, shifted", 3, 20, 40, 3},
      {"bottom row", 10, 199, 3, 5},
      {"cut at the bottom", 10, 195, 3, 10},
      {"below the screen", 10, 200, 3, 5},
      {"cut at the top", 10, -3, 3, 10},
      {"one row left at the top", 10, -9, 3, 10},
      {"wholly above", 10, -10, 3, 10},
      {"far above", 10, -30000, 3, 10},
      {"taller than the screen", 21, -5, 2, 210},
  };
  return cases;
}

class MaskedBlitTest : public ::testing::Test {
 protected:
  // The scope member is constructed before this body runs, so the reset and the mode set already
  // have their machine.
  MaskedBlitTest() {
    test::ResetLibrary();
    pc::BiosSetMode(MODE_0D);
  }
  pc::MachineScope scope;
};

TEST_F(MaskedBlitTest, BlitMaskedClipsLikeTheReference) { CheckAgainstReference(BlitMasked, 0, EdgeCases()); }

TEST_F(MaskedBlitTest, BlitMaskedClipTopClipsLikeTheReference) {
  CheckAgainstReference(BlitMaskedClipTop, 0, EdgeCases());
}

// Byte columns count from the margin here. At x = 20, w = 6, xb is 2: source bytes 0 and 1 are
// cut, yet the right half of byte 1 still shifts into column 4. At x = 3, w = 4, xb is 0 and 4 - 0
// >= 4 drops the sprite whole.
TEST_F(MaskedBlitTest, BlitMaskedLeftMarginStartsAtPixel32) {
  CheckAgainstReference(BlitMaskedLeftMargin, 4,
                        {
                            {"x = 0, w = 6: bytes 0 to 3 cut", 0, 0, 6, 4},
                            {"cut and shifted", 20, 9, 6, 4},
                            {"at the margin", 32, 0, 3, 4},
                            {"past the margin, shifted", 33, 0, 3, 4},
                            {"ends at the margin", 0, 0, 4, 4},
                            {"shifted, its byte column at -w from the margin", 3, 0, 4, 4},
                            {"right part of the row", 290, 100, 4, 4},
                            {"past the right edge", 300, 100, 6, 4},
                            {"cut at the bottom", 100, 198, 3, 4},
                        });
}

// Draws each case both ways over the same background and compares the pages. The page blit goes
// first, while the WorkBuffer still holds the plain background; BlitMasked then draws into that
// buffer, and the result is copied to page 0.
TEST_F(MaskedBlitTest, PageBlitEqualsWorkBufferBlitAndCopy) {
  const Bytes background = test::Pattern(WORK_BUFFER_BYTES, 123);
  uint32_t seed = 50;
  for (const BlitCase& c : EdgeCases()) {
    SCOPED_TRACE(testing::Message() << c.name << ": x " << c.x << " y " << c.y);
    Sprite sprite(c.w, c.h, seed++);
    const SpriteRecord record = sprite.At(c.x, c.y);
    // Page 1 gets the background, then the sprite through the latches.
    std::copy(background.begin(), background.end(), WorkBuffer);
    // The page blit adds back_page to each offset, so this must be set before it as well as before
    // the copy.
    back_page = PAGE1;
    CopyWorkBufferToPage();
    // Plane 3 from 0x3E80 to 0x3FFF is saved after the copy, so a change found later can only come
    // from the page blit.
    const Bytes beyond(pc::TheMachine().ega.plane[3] + 0x3E80, pc::TheMachine().ega.plane[3] + 0x4000);
    BlitMaskedToPage(record);
    EXPECT_EQ(Bytes(pc::TheMachine().ega.plane[3] + 0x3E80, pc::TheMachine().ega.plane[3] + 0x4000), beyond);
    // Page 0 gets the WorkBuffer blit copied in.
    BlitMasked(record);
    back_page = PAGE0;
    CopyWorkBufferToPage();
    for (int k = 0; k < 4; k++) {
      const uint8_t* page0 = pc::TheMachine().ega.plane[k];
      const uint8_t* page1 = pc::TheMachine().ega.plane[k] + PAGE1;
      EXPECT_TRUE(std::equal(page0, page0 + PLANE_BYTES, page1)) << "plane " << k;
    }
  }
}

// The sprite lies wholly on the screen, because one that is clipped away returns before any
// register is set. Function OR stays from pass 0, and the map mask is that of the last pass, 1 <<
// 3 = 0x08.
TEST_F(MaskedBlitTest, PageBlitLeavesFunctionOrAndPlaneThree) {
  Sprite sprite(2, 4, 7);
  BlitMaskedToPage(sprite.At(17, 30));
  EXPECT_EQ(pc::TheMachine().ega.gc[3], 0x10);
  EXPECT_EQ(pc::TheMachine().ega.seq[2], 0x08);
}

}  // namespace

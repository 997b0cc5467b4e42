// The page variants that the opener and the lounge share: XOR figures,
// opaque pictures and copies straight into the back page, the white fill,
// and the flip and scroll that hold interrupts off.
#include "common/page_variants.h"

#include <gtest/gtest.h>

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/pages.h"
#include "common/test_support.h"

namespace {

using test::Bytes;

class PageVariantsTest : public ::testing::Test {
 protected:
  PageVariantsTest() { test::ResetLibrary(); }
  pc::MachineScope scope;
  void SetUp() override { pc::BiosSetMode(MODE_0D); }
};

bool FigureBit(const Bytes& figure, int w, int fx, int fy) { return figure[fy * w + fx / 8] >> (7 - fx % 8) & 1; }

struct XorCase {
  const char* name;
  int16_t x;
  int16_t y;
  uint16_t w;
  bool dropped;  // drawn nowhere: its byte column is at or left of -w
};

TEST_F(PageVariantsTest, XorFigureFlipsTheColoursUnderItsPixelsAndTwiceRestores) {
  const XorCase cases[] = {
      {"byte aligned", 0, 0, 3, false},         {"shifted", 13, 40, 3, false},
      {"cut at the left", -3, 10, 3, false},    {"cut at the right", 310, 20, 3, false},
      {"last column", 319, 60, 2, false},       {"dropped at the left", -20, 0, 2, true},
      {"past the right edge", 320, 0, 2, true},
  };
  for (const XorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const uint16_t h = 6;
    test::FillPagePattern(PAGE1, 7);
    test::FillPagePattern(PAGE0, 9);
    back_page = PAGE1;
    const Bytes figure = test::Pattern(size_t{c.w} * h, 3);
    const SpriteRecord record{c.y, c.x, c.w, h, figure.data(), 0};
    int before[200][320];
    for (int y = 0; y < 200; y++) {
      for (int x = 0; x < 320; x++) before[y][x] = test::PagePixel(PAGE1, x, y);
    }
    BlitXorFigure(record);
    for (int y = 0; y < 200; y++) {
      for (int x = 0; x < 320; x++) {
        const int fx = x - c.x, fy = y - c.y;
        const bool under = !c.dropped && fx >= 0 && fx < 8 * c.w && fy >= 0 && fy < h && FigureBit(figure, c.w, fx, fy);
        ASSERT_EQ(test::PagePixel(PAGE1, x, y), under ? 15 - before[y][x] : before[y][x]) << x << "," << y;
      }
    }
    BlitXorFigure(record);
    for (int y = 0; y < 200; y++) {
      for (int x = 0; x < 320; x++) ASSERT_EQ(test::PagePixel(PAGE1, x, y), before[y][x]);
    }
    // The shown page is never touched.
    test::FillPagePattern(PAGE1, 9);
    EXPECT_TRUE(test::PagesEqual(PAGE0, PAGE1));
  }
}

TEST_F(PageVariantsTest, OpaquePictureReplacesItsRectangleAtAByteColumn) {
  test::FillPagePattern(PAGE0, 5);
  back_page = PAGE0;
  constexpr uint16_t W = 3, H = 4;
  const Bytes planes = test::Pattern(4 * W * H, 11);
  // x 13 ignores its low three bits: byte column 1.
  BlitOpaqueToPage(SpriteRecord{5, 13, W, H, planes.data(), 0});
  const Bytes untouched = test::Pattern(8000, 5);
  for (int row = 0; row < 200; row++) {
    for (int column = 0; column < 40; column++) {
      const int at = row * 40 + column;
      const bool inside = row >= 5 && row < 5 + H && column >= 1 && column < 1 + W;
      const uint8_t want = inside ? planes[0 * W * H + (row - 5) * W + column - 1] : untouched[at];
      ASSERT_EQ(pc::TheMachine().ega.plane[0][at], want) << row << "," << column;
    }
  }
  for (int k = 1; k < 4; k++) {
    EXPECT_EQ(pc::TheMachine().ega.plane[k][7 * 40 + 2], planes[k * W * H + 2 * W + 1]);
  }
}

TEST_F(PageVariantsTest, CopiedShownPageFlipsInWithoutAVisibleChange) {
  test::FillPagePattern(PAGE1, 21);
  back_page = PAGE0;
  SetStartAddress(PAGE1);
  test::NextFrame();
  const auto shown = test::Shown();
  CopyShownToBack();
  EXPECT_TRUE(test::PagesEqual(PAGE0, PAGE1));
  FlipPageAtRetrace();
  test::NextFrame();
  EXPECT_EQ(pc::TheMachine().ega.shown_start, PAGE0);
  EXPECT_EQ(std::memcmp(test::Shown()->pixels, shown->pixels, sizeof shown->pixels), 0);
  // Write mode 0 again: a white fill covers the new back page.
  FillBackWhite();
  EXPECT_EQ(fill_colour, 15);
  for (int k = 0; k < 4; k++) {
    for (int i = 0; i < 8000; i++) ASSERT_EQ(pc::TheMachine().ega.plane[k][PAGE1 + i], 0xFF);
  }
  EXPECT_EQ(pc::TheMachine().ega.plane[0][PAGE1 + 8000], 0);  // nothing past the page
  EXPECT_EQ(std::memcmp(test::Shown()->pixels, shown->pixels, sizeof shown->pixels), 0);
}

// Counts the song steps, from the tick handler and from the scroll.
int g_song_steps;
void CountSongStep() { g_song_steps++; }

TEST_F(PageVariantsTest, BlockedFlipAndScrollLetNoTickThrough) {
  song_step = CountSongStep;
  test::InstallAndSettle();
  back_page = PAGE1;

  g_song_steps = 0;
  uint16_t ticks = tick_count;
  FlipPageAtRetrace();
  EXPECT_TRUE(InVerticalRetrace());                         // it returns as the next retrace begins
  EXPECT_LE(static_cast<uint16_t>(tick_count - ticks), 1);  // at most the one that waited
  EXPECT_EQ(back_page, PAGE0);

  const uint64_t frame = pc::TheMachine().clock.frame;
  ticks = tick_count;
  g_song_steps = 0;
  ScrollToBackPageBlocked();
  const uint16_t ticked = static_cast<uint16_t>(tick_count - ticks);
  EXPECT_LE(ticked, 1);
  EXPECT_EQ(g_song_steps, 1 + ticked);                   // one step of its own
  EXPECT_GE(pc::TheMachine().clock.frame - frame, 99u);  // a step a frame, the first in the retrace it began in
  EXPECT_EQ(back_page, PAGE1);
  test::NextFrame();
  EXPECT_EQ(pc::TheMachine().ega.shown_start, PAGE0);  // scrolled from page 1 back down to page 0
  RemoveHandlers();
}

}  // namespace

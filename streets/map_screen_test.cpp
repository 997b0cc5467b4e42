#include "streets/map_screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::FreshLevel;

// The colour of pixel (x, y) of display line y, counted from byte `first`.
int Pixel(int first, int x, int y) {
  int colour = 0;
  for (int k = 0; k < 4; k++) {
    const uint8_t byte = pc::TheMachine().ega.plane[k][LINE_BYTES * y + first + x / 8];
    if (byte & (0x80 >> (x % 8))) colour |= 1 << k;
  }
  return colour;
}

int CountColour(int first, int colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; y++) {
    for (int x = x0; x <= x1; x++) n += Pixel(first, x, y) == colour;
  }
  return n;
}

class MapScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    // A solid damage icon of colour 14 (no mask bit set).
    std::memset(damage_icon, 0, sizeof damage_icon);
    std::memset(damage_icon + 4 * 17, 0xFF, 3 * 4 * 17);
    street.back_page = PAGE_OFFSET;
  }
  pc::MachineScope machine_;
};

TEST_F(MapScreenTest, TheTrailFollowsTheRoute) {
  struct Case {
    uint16_t segments, route_offset;
    int blocks;  // distinct 2 x 2 blocks of colour 4
  };
  const Case cases[] = {
      {1, 0, 0},                  // the first drive's start: nothing
      {2, 0, 1},    {1, 35, 34},  // the second drive: the first drive's route at once
      {64, 35, 62},               // 67 points, the last ones all at (255,101)
      {65, 35, 62},
  };
  for (const Case& c : cases) {
    ClearVideoMemory();
    street.rider_segments = c.segments;
    street.route_offset = c.route_offset;
    DrawRouteTrail();
    EXPECT_EQ(CountColour(PAGE_OFFSET, 4, 100, 40, 262, 110), 4 * c.blocks) << c.segments << "+" << c.route_offset;
  }
  EXPECT_EQ(Pixel(PAGE_OFFSET, 256, 102), 4);   // x + 1 of the points at 255
  EXPECT_EQ(pc::TheMachine().ega.gc[8], 0xFF);  // bit mask back
  EXPECT_EQ(pc::TheMachine().ega.gc[1], 0x00);  // set/reset off
}

TEST_F(MapScreenTest, TheTrailOnPageZerosPicturePosition) {
  ClearVideoMemory();
  street.back_page = 0;
  street.rider_segments = 2;
  DrawRouteTrail();
  EXPECT_EQ(Pixel(2, 119, 56), 4);
  EXPECT_EQ(Pixel(PAGE_OFFSET, 119, 56), 0);
}

TEST_F(MapScreenTest, OneIconPerStrike) {
  struct Case {
    uint8_t strikes;
    int icons;
    uint8_t game_over;
  };
  const Case cases[] = {{0, 0, 0}, {2, 2, 0}, {5, 5, 1}, {7, 5, 1}};
  for (const Case& c : cases) {
    ClearVideoMemory();
    street.game_over = 0;
    street.strike_total = c.strikes;
    SetTickPeriods(test::FRAME_CLOCKS_60HZ);
    InstallStreetHandlers();
    DrawDamageMeter();
    RemoveHandlers();
    for (int k = 1; k <= 5; k++) {
      const int x = 109 + 21 * (k - 1);
      EXPECT_EQ(CountColour(PAGE_OFFSET, 14, x, 167, x + 31, 183) == 32 * 17, k <= c.icons)
          << int(c.strikes) << " icon " << k;
    }
    EXPECT_EQ(street.game_over, c.game_over);
  }
}

TEST_F(MapScreenTest, TheNewIconAndAWaitOf512Ticks) {
  SetTickPeriods(test::FRAME_CLOCKS_60HZ);
  InstallStreetHandlers();
  street.strike_total = 3;
  const uint16_t start = tick_count;
  AddDamageIcon();
  EXPECT_GE(static_cast<uint16_t>(tick_count - start), 512);
  EXPECT_EQ(CountColour(PAGE_OFFSET, 14, 151, 167, 182, 183), 32 * 17);  // icon 3 only
  EXPECT_EQ(CountColour(PAGE_OFFSET, 14, 109, 167, 150, 183), 0);
  EXPECT_EQ(street.game_over, 0);
  RemoveHandlers();
}

TEST_F(MapScreenTest, AnIconIsKeptOnItsOwnPage) {
  street.damage_icon_sprite.x = 316;  // bytes 39-43 past page 1's picture position
  street.back_page = 0;
  BlitPictureToBackPage(street.damage_icon_sprite);
  EXPECT_EQ(CountColour(0, 14, 0, 167, 335, 183), 17 * (336 - 2 * 8 - 316));  // to byte 41
  EXPECT_EQ(CountColour(PAGE_OFFSET, 14, 0, 167, 335, 183), 0);
}

// ---- The status strip ----

TEST_F(MapScreenTest, ProgressMarkersForBothRacers) {
  struct Case {
    uint16_t rider, rival;
    int16_t rider_x, rival_x;
  };
  const Case cases[] = {{1, 1, 12, 4}, {2, 3, 17, 13}, {64, 65, 296, 292}, {65, 1, 300, 4}};
  for (const Case& c : cases) {
    street.rider_segments = c.rider;
    street.rival_segments = c.rival;
    DrawProgressMarkers();
    EXPECT_EQ(street.rider_marker_sprite.x, c.rider_x);
    EXPECT_EQ(street.rival_marker_sprite.x, c.rival_x);
  }
}

TEST_F(MapScreenTest, MarkersStayPutOnTheScreenAndWithinTheirPage) {
  // A solid rival marker (colour 15 over 4 x 8 bytes).
  std::memset(goody_picture_buffers[4], 0xFF, 4 * 32);
  std::memset(goody_picture_buffers[4] + 128, 0x00, 32);
  street.rival_marker_sprite.seg = goody_picture_buffers[4];
  street.rival_marker_sprite.y = 190;
  street.rival_marker_sprite.x = 292;  // segment 65
  for (uint16_t fine = 0; fine < 16; fine++) {
    ClearVideoMemory();
    street.scroll_x = static_cast<uint16_t>(1600 + fine);
    street.back_page = 0;
    BlitMarkerWide(street.rival_marker_sprite);
    // Shown from byte scroll_byte, pan pel_pan: the screen's x 292 is line pixel 292 + fine.
    EXPECT_EQ(Pixel(0, 292 + fine, 190), 15) << fine;
    EXPECT_EQ(Pixel(0, 291 + fine, 190), 0) << fine;
    EXPECT_EQ(CountColour(PAGE_OFFSET, 15, 0, 190, 335, 197), 0) << "the other page at fine " << fine;
  }
}

TEST_F(MapScreenTest, TheStripAndTheErasedMarkers) {
  street.back_page = 0;
  FillStatusStrip();
  EXPECT_EQ(CountColour(0, 3, 0, 176, 335, 199), 336 * 24);
  EXPECT_EQ(CountColour(PAGE_OFFSET, 3, 0, 176, 335, 199), 0);
  EXPECT_EQ(Pixel(0, 0, 175), 0);
  ClearVideoMemory();
  street.rider_marker_sprite.x = 12;
  street.rival_marker_sprite.x = 4;  // x - 8 below 0: erased from byte 0
  EraseProgressMarkers();
  EXPECT_EQ(CountColour(0, 3, 0, 176, 335, 187), 48 * 12);
  EXPECT_EQ(CountColour(0, 3, 0, 188, 335, 199), 56 * 12);
  EXPECT_EQ(Pixel(0, 0, 190), 3);
}

}  // namespace
}  // namespace streets

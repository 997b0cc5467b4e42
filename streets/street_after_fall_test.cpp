// What the ride looks like once a fall's map screen has gone: the page
// that held the map shows sky and status strip again, not the map.
#include <gtest/gtest.h>

#include "common/handlers.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::Ride;
using test::Screen;

constexpr uint8_t SKY = 11;
constexpr uint8_t STRIP = 3;

// The colour of map screen pixel x, y.
int MapColourAt(int x, int y) {
  int colour = 0;
  for (int k = 0; k < 4; k++) colour |= (MapScreen[8000 * k + 40 * y + x / 8] >> (7 - x % 8) & 1) << k;
  return colour;
}

// Rows 0-31 and, right of the progress markers, rows 176-199 of the map
// screen hold other colours than the ride's there; after the fall every
// shown frame has the sky and the strip in them again.
TEST(AfterAFall, TheSkyAndTheStripAreBackOnEveryShownFrame) {
  Ride ride;
  ride.traffic = false;
  int map_not_sky = 0;
  int map_not_strip = 0;
  for (int x = 0; x < 320; x++) {
    for (int y = 0; y < 32; y++) map_not_sky += MapColourAt(x, y) != SKY;
    for (int y = 176; y < 200; y++) map_not_strip += x >= 100 && MapColourAt(x, y) != STRIP;
  }
  ASSERT_GT(map_not_sky, 0);
  ASSERT_GT(map_not_strip, 0);
  // In the far lane, just before the first far-lane hazard (columns 30-31).
  street.rider_lane = 0;
  street.wheel_sprite.y = FAR_LANE_Y;
  street.scroll_x = 30 * 16 - 160 - 40;
  street.scroll_prev = static_cast<int16_t>(street.scroll_x);
  for (int f = 0; f < 40 && street.fall_timer == 0; f++) ride.Frame();
  ASSERT_EQ(street.fall_timer, 1);
  for (int f = 0; f < 20 && street.strike_total == 0; f++) ride.Frame();
  ASSERT_EQ(street.strike_total, 1);  // the fall's end has run
  for (int f = 0; f < 4; f++) {
    SCOPED_TRACE(testing::Message() << "frame " << f << " after the fall");
    ride.Show();
    const Screen screen;
    int not_sky = 0;
    int not_strip = 0;
    for (int x = 0; x < 320; x++) {
      for (int y = 0; y < 32; y++) not_sky += screen.pixels[y][x] != SKY;
      for (int y = 176; y < 200; y++) not_strip += x >= 100 && screen.pixels[y][x] != STRIP;
    }
    EXPECT_EQ(not_sky, 0);
    EXPECT_EQ(not_strip, 0);
    ride.Frame();
  }
}

}  // namespace
}  // namespace streets

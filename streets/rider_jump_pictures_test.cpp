// Which pictures a jump shows, frame by frame, on the shown page: the
// rider's picture of each step, no wheel in the air, and the lying wheel
// once in each arc, below the rider.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/handlers.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::CountColour;
using test::Ride;
using test::Screen;
using test::SolidPicture;

constexpr uint8_t STREET_COLOUR = 14;
constexpr uint8_t WHEEL_COLOUR = 5;
constexpr uint8_t LYING_WHEEL_COLOUR = 12;
constexpr size_t NO_LYING_WHEEL = 99;

// The rider pictures that a jump shows, each in a colour of its own; the
// ledge pictures 4-7 share one, the rest another.
uint8_t RiderColour(int picture) {
  if (picture >= 4 && picture <= 7) return 6;
  switch (picture) {
    case 0: return 1;
    case 12: return 7;
    case 13: return 8;
    case 14: return 9;
    default: return 15;
  }
}

void PicturesByColour(Ride& ride) {
  ride.traffic = false;
  test::PlainLap();
  test::OneColourStreet(STREET_COLOUR);
  street.rival_progress_base = 1000;  // far ahead
  for (int p = 0; p < RIDER_PICTURES; p++) {
    const PictureEntry& e = street.rider_pictures[p];
    SolidPicture(e.buffer, e.w, e.h, RiderColour(p));
  }
  for (int p = 0; p < WHEEL_PICTURES; p++) {
    const PictureEntry& e = street.wheel_pictures[p];
    SolidPicture(e.buffer, e.w, e.h, p == 4 ? LYING_WHEEL_COLOUR : WHEEL_COLOUR);
  }
}

// Steps 0-11 rise (13), step 12 is the top (0), steps 13-24 fall (14), and
// the landing shows 12; the lying wheel lies at (120, wheel y + 16) at step
// 12: the wheel is then 98 above its lane. From a ledge at row 72 the drop
// shows 13 for steps 0-7, 0 at step 8 with the lying wheel 16 below the
// rider (at row 0 by then), 14 down to the landing. An up-jump onto that
// ledge lands at step 12 before the lying wheel is drawn, riding on in the
// ledge pictures (4-7).
TEST(JumpPictures, EachStepsPictureAndTheLyingWheelOnceBelowTheRider) {
  struct Case {
    const char* name;
    uint8_t lane;
    uint8_t kind;
    bool ledge;                      // a ledge at row 72 all along the lap
    std::vector<uint16_t> pictures;  // one a frame, the landing last
    size_t lying_frame;
    int lying_y;
    int16_t y_after;
  };
  auto arc = [](int rising, int falling) {
    std::vector<uint16_t> p(rising, 13);
    p.push_back(0);
    p.insert(p.end(), falling, 14);
    p.push_back(12);
    return p;
  };
  const Case cases[] = {
      {"far lane", 0, JUMP_PLAIN, false, arc(12, 12), 12, 57, 129},
      {"near lane", 1, JUMP_PLAIN, false, arc(12, 12), 12, 74, 146},
      {"down from a ledge", 0, JUMP_DOWN, true, arc(8, 15), 8, 16, 131},
      {"up onto a ledge", 0, JUMP_UP, true, std::vector<uint16_t>(12, 13), NO_LYING_WHEEL, 0, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ride ride;
    PicturesByColour(ride);
    ride.Frame();
    if (c.lane == 0) {
      ride.Hold(SCAN_UP);
      ride.Frames(12);
      ride.Release(SCAN_UP);
      ASSERT_EQ(street.rider_lane, 0);
      ASSERT_EQ(street.lane_change_dir, 0);
    }
    if (c.ledge)
      for (uint16_t& w : map_words) w = 72 << 8;
    if (c.kind == JUMP_DOWN) {
      street.on_ledge = 1;
      street.rider_sprite.y = 72 - 14;
      ride.Frame();
      ASSERT_EQ(street.rider_sprite.y, 58);
    }
    street.jump_request = c.kind;
    const int lying_h = street.wheel_pictures[4].h;
    for (size_t f = 0; f < c.pictures.size(); f++) {
      SCOPED_TRACE(testing::Message() << "frame " << f);
      ride.Frame();
      ASSERT_EQ(street.jump_state == JUMP_NONE, f + 1 == c.pictures.size() + (c.kind == JUMP_UP));
      ride.Show();
      const Screen screen;
      const int x = street.rider_sprite.x;
      const int y = street.rider_sprite.y;
      EXPECT_EQ(x, 128);
      EXPECT_EQ(screen.pixels[y + 2][x + 2], RiderColour(c.pictures[f]));
      EXPECT_EQ(CountColour(screen, WHEEL_COLOUR), 0);  // no wheel in the air nor at the landing
      if (f != c.lying_frame) {
        EXPECT_EQ(CountColour(screen, LYING_WHEEL_COLOUR), 0);
        continue;
      }
      // Its left half shows beside the rider, who is drawn over the rest.
      EXPECT_EQ(CountColour(screen, LYING_WHEEL_COLOUR), 8 * lying_h);
      EXPECT_EQ(screen.pixels[c.lying_y][120], LYING_WHEEL_COLOUR);
      EXPECT_EQ(screen.pixels[c.lying_y + lying_h - 1][127], LYING_WHEEL_COLOUR);
      EXPECT_NE(screen.pixels[c.lying_y - 1][120], LYING_WHEEL_COLOUR);
      EXPECT_NE(screen.pixels[c.lying_y + lying_h][120], LYING_WHEEL_COLOUR);
      EXPECT_NE(screen.pixels[c.lying_y][119], LYING_WHEEL_COLOUR);
    }
    if (c.kind == JUMP_UP) {
      ride.Frame();  // the landing on the ledge
      ride.Show();
      const Screen screen;
      EXPECT_EQ(street.on_ledge, 1);
      EXPECT_EQ(screen.pixels[street.rider_sprite.y + 2][130], RiderColour(4));
      EXPECT_EQ(CountColour(screen, LYING_WHEEL_COLOUR), 0);
      EXPECT_EQ(CountColour(screen, WHEEL_COLOUR), 0);
    }
    EXPECT_EQ(street.rider_sprite.y, c.y_after);
  }
}

}  // namespace
}  // namespace streets

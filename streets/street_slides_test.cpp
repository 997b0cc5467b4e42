// The slides between the street and the full-screen pictures, watched on
// the display frame by frame: a slide moves the picture 2 pixels a frame
// from what is on view, with no jump at its start or its end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "platform/ega.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::Ride;

constexpr int JUMPED = 97;
constexpr int NOT_ENDED = 99;

// The position shown in the last frame, in pixels from the start of a
// line (looked at a quarter frame past the retrace, when its start and
// panning are both in place); -1 before the first.
int g_shown_at = -1;

// Between two frames of the ride the display passes to the other page,
// over 300 pixels away; any smaller move is a slide, or the picture
// standing still, and goes at most 2 pixels a frame.
void WatchingTick() {
  StreetTickIsr();
  if (street.tick_phase != 1) return;
  const pc::EgaState& e = pc::TheMachine().ega;
  const int at = 8 * e.shown_start + (e.shown_pan & 7);
  if (g_shown_at >= 0 && std::abs(at - g_shown_at) < 100 && std::abs(at - g_shown_at) > 2) _exit(JUMPED);
  g_shown_at = at;
}

void RideUntilTheLevelEnds(Ride& ride, int frames) {
  for (int f = 0; f < frames; f++) ride.Frame();
  _exit(NOT_ENDED);
}

// Flat out over plain street into the last segment: the finish slides to
// the black page from the street last shown, though the frame that
// finished had scrolled it 13 pixels on.
TEST(Slides, TheFinishSlidesFromTheStreetOnView) {
  Ride ride;
  ride.traffic = false;
  test::PlainLap();
  street.rival_visible = 0;
  street.rider_segments = ROUTE_SEGMENTS - 1;
  street.rider_progress = 60;
  street.rider_speed = 13;
  ride.Hold(SCAN_RIGHT);
  pc::SetVector(0x1C, WatchingTick);
  EXPECT_EXIT(RideUntilTheLevelEnds(ride, 200), ::testing::ExitedWithCode(0), "");
}

// A fall at the fourth strike, ridden to the lose ending: the map screen
// slides in from the street on view, though the frame the fall ended in
// had scrolled it on.
TEST(Slides, AFallAtTheFourthStrikeSlidesFromTheStreetOnView) {
  Ride ride;
  ride.traffic = false;
  // In the far lane, just before the first far-lane hazard (columns 30-31).
  street.rider_lane = 0;
  street.wheel_sprite.y = FAR_LANE_Y;
  street.scroll_x = 30 * 16 - 160 - 43;
  street.scroll_prev = static_cast<int16_t>(street.scroll_x);
  street.rider_speed = 5;
  street.strike_total = 4;
  street.mute_toggle = 1;  // the lose tune skipped
  street.song_silenced = 1;
  pc::SetVector(0x1C, WatchingTick);
  EXPECT_EXIT(RideUntilTheLevelEnds(ride, 60), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace streets

// Rides on the generated data set: the frame loop with the level's own
// handlers, keys from the emulated keyboard, pictures from the display.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/handlers.h"
#include "platform/keyboard.h"
#include "streets/street_map.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::Ride;
using test::Screen;
using test::SolidPicture;
using test::StreetColourAt;

// A key event at a later virtual time, as the headless script gives them.
void ScheduleKey(uint64_t when, uint8_t code, bool down) {
  pc::FrontendState& f = pc::TheMachine().frontend;
  pc::ScriptEvent e{};
  e.time = when;
  e.action = down ? pc::ScriptAction::KeyDown : pc::ScriptAction::KeyUp;
  e.code = code;
  uint32_t at = f.script.count;
  while (at > f.script.next && f.script.events[at - 1].time > when) {
    f.script.events[at] = f.script.events[at - 1];
    at--;
  }
  f.script.events[at] = e;
  f.script.count++;
  pc::ScheduleAt(when);
}

uint64_t Frames(int n) { return n * pc::FramePeriod(); }

void TapSpace(Ride& ride) {
  pc::KeyDown(SCAN_SPACE, false);
  ride.Frame();
  pc::KeyUp(SCAN_SPACE, false);
  ride.Frame();
}

// An empty street, and Up pressed for one frame: the change to the far
// lane has begun.
void StartLaneChangeUp(Ride& ride) {
  ride.traffic = false;
  ride.Frame();
  ride.Hold(SCAN_UP);
  ride.Frame();
  ride.Release(SCAN_UP);
}

// Street rows without sprites (below them the goody, the rider and the cars).
constexpr int SPRITE_FREE_FIRST = 32;
constexpr int SPRITE_FREE_LAST = 90;

TEST(Ride, TheStreetScrollsByTheRidersSpeed) {
  Ride ride;
  ride.Hold(SCAN_RIGHT);
  ride.Frame();
  ride.Show();
  Screen before;
  int moved = 0;
  for (int f = 0; f < 40; f++) {
    ride.Frame();
    ride.Show();
    Screen after;
    // The display shows the page just drawn at the street's fine scroll.
    const pc::EgaState& ega = ride.machine().ega;
    const uint16_t shown_page = ega.shown_start >= PAGE_OFFSET ? PAGE_OFFSET : 0;
    EXPECT_EQ(shown_page, street.back_page == 0 ? PAGE_OFFSET : 0);
    EXPECT_EQ((ega.shown_start - shown_page) * 8 + ega.shown_pan, street.scroll_x & 15);
    EXPECT_EQ(ega.shown_offset, PAGE_OFFSET);
    // A push of the last frame shows in this one: the change may be negative.
    const int delta = street.scroll_delta;
    for (int y = SPRITE_FREE_FIRST; y <= SPRITE_FREE_LAST; y++) {
      for (int x = std::max(0, -delta); x + delta < 320 && x < 320; x++) {
        ASSERT_EQ(after.pixels[y][x], before.pixels[y][x + delta]) << "frame " << f << " at " << x << "," << y;
      }
    }
    moved += delta;
    std::copy(&after.pixels[0][0], &after.pixels[0][0] + 320 * 200, &before.pixels[0][0]);
  }
  EXPECT_GT(moved, 300);
}

TEST(Ride, ALaneChangeTakesEightFramesAndEndsOnTheNinth) {
  Ride ride;
  StartLaneChangeUp(ride);
  EXPECT_EQ(street.rider_lane, 0);
  int16_t wheel_y = street.wheel_sprite.y;
  for (int f = 0; f < 8; f++) {
    ride.Frame();
    EXPECT_NE(street.wheel_sprite.y, wheel_y) << f;
    EXPECT_NE(street.lane_change_dir, 0) << f;
    wheel_y = street.wheel_sprite.y;
  }
  ride.Frame();
  EXPECT_EQ(street.lane_change_dir, 0);
  EXPECT_EQ(street.wheel_sprite.y, FAR_LANE_Y);  // back on the lane when drawn
  ride.Frame();
  EXPECT_EQ(street.rider_sprite.y, FAR_LANE_Y - 16);
}

TEST(Ride, APlainJumpFromTheStreet) {
  Ride ride;
  ride.Frames(3);
  TapSpace(ride);
  int airborne = 0;
  int16_t highest = 200;
  while (airborne < 40) {
    ride.Frame();
    if (street.jump_state == JUMP_NONE) break;
    highest = std::min(highest, street.rider_sprite.y);
    airborne++;
  }
  EXPECT_GE(airborne, 24);
  EXPECT_LE(highest, 60);
  EXPECT_EQ(street.rider_lane, 1);
  ride.Frame();
  EXPECT_EQ(street.rider_sprite.y, NEAR_LANE_Y - 16);
}

// A jump asked for while a lane change runs is dropped, not kept for
// later; once the change is over a request starts the jump.
TEST(Ride, AJumpAskedForDuringALaneChangeIsDropped) {
  Ride ride;
  StartLaneChangeUp(ride);
  ASSERT_NE(street.lane_change_dir, 0);
  street.jump_request = JUMP_PLAIN;
  ride.Frame();
  EXPECT_EQ(street.jump_state, JUMP_NONE);
  EXPECT_EQ(street.jump_request, JUMP_NONE);
  while (street.lane_change_dir != 0) ride.Frame();
  EXPECT_EQ(street.jump_state, JUMP_NONE);
  street.jump_request = JUMP_PLAIN;
  ride.Frame();
  EXPECT_EQ(street.jump_state, JUMP_PLAIN);
}

// The cap is 20 while a boost lasts and 13 from the frame in which it
// runs out.
TEST(Ride, TheSpeedCapFallsToThirteenInTheFrameABoostEnds) {
  struct Case {
    uint8_t boost_state;
    uint16_t boost_timer;
    int16_t speed, speed_after;
    uint8_t boost_after;
  };
  const Case cases[] = {
      {1, 1, 18, 13, 0}, {1, 2, 18, 18, 1}, {1, 2, 25, 20, 1}, {0, 0, 15, 13, 0}, {1, 1, 12, 12, 0},
  };
  for (const Case& c : cases) {
    Ride ride;
    ride.traffic = false;
    street.rival_progress_base = 1000;  // far ahead, out of the way
    ride.Frame();
    street.boost_state = c.boost_state;
    street.boost_timer = c.boost_timer;
    street.rider_speed = c.speed;
    const uint16_t scroll = street.scroll_x;
    ride.Frame();
    EXPECT_EQ(street.rider_speed, c.speed_after) << "speed " << c.speed << " boost timer " << c.boost_timer;
    EXPECT_EQ(street.boost_state, c.boost_after) << "speed " << c.speed << " boost timer " << c.boost_timer;
    EXPECT_EQ(street.scroll_x, static_cast<uint16_t>(scroll + c.speed_after));  // the street moves at the capped speed
  }
}

// In the far lane the traffic car is drawn over the rider (in the near
// lane under him): a rider coming down low over a car from behind, not
// yet low enough to bounce on its roof.
TEST(Ride, InTheFarLaneTheCarIsDrawnOverTheRider) {
  Ride ride;
  ride.traffic = false;
  ride.Frame();
  ride.Hold(SCAN_UP);
  ride.Frames(12);
  ride.Release(SCAN_UP);
  ASSERT_EQ(street.rider_lane, 0);
  ASSERT_EQ(street.lane_change_dir, 0);
  ride.traffic = true;
  for (int p = 0; p < RIDER_PICTURES; p++) {
    const PictureEntry& e = street.rider_pictures[p];
    SolidPicture(e.buffer, e.w, e.h, 9);
  }
  const PictureEntry& car = street.car_pictures[0];
  SolidPicture(car.buffer, car.w, car.h, 13);
  // Step 20 of the arc: the falling picture, 7 px down.
  const int16_t h = static_cast<int16_t>(street.rider_pictures[14].h);
  const int16_t y = static_cast<int16_t>(125 - h);  // drawn at y + 7: rows to 131, the car's top at 127
  test::FallingOverTheCar(y, 0, 127);
  ride.Frame();
  ASSERT_EQ(street.jump_state, JUMP_PLAIN);  // no bounce, no landing
  ASSERT_EQ(street.jump_frame, 21);
  ASSERT_EQ(street.rider_sprite.y, y + 7);
  EXPECT_EQ(StreetColourAt(136, 129), 13);  // the car over the rider
  EXPECT_EQ(StreetColourAt(136, 126), 9);   // the rider above the car
}

// Columns of the first terrace: 61 to 79, its top at row 72.
void RideUnderTheLedge(Ride& ride) {
  ride.traffic = false;
  street.scroll_x = 62 * 16 - 144;  // column 62 under the rider's x + 16
  street.scroll_prev = static_cast<int16_t>(street.scroll_x);
  ride.Hold(SCAN_UP);
  ride.Frames(12);  // over to the far lane
  ride.Release(SCAN_UP);
  ASSERT_EQ(street.rider_lane, 0);
  ASSERT_EQ(street.lane_change_dir, 0);
}

TEST(Ride, UpOntoTheLedgeAlongItAndDownAgain) {
  Ride ride;
  RideUnderTheLedge(ride);
  ride.Hold(SCAN_UP);
  TapSpace(ride);
  ride.Release(SCAN_UP);
  for (int f = 0; f < 20 && !street.on_ledge; f++) ride.Frame();
  ASSERT_EQ(street.on_ledge, 1);
  ride.Frame();
  EXPECT_EQ(street.rider_sprite.y, 72 - 14);
  EXPECT_GE(street.rider_picture, 4);  // riding on the ledge
  EXPECT_LE(street.rider_picture, 7);
  // Down at the release asks for the drop; Right keeps Down from steering.
  ride.Hold(SCAN_RIGHT);
  pc::KeyDown(SCAN_SPACE, false);
  ride.Frame();
  ride.Hold(SCAN_DOWN);
  pc::KeyUp(SCAN_SPACE, false);
  ride.Frame();
  ride.Release(SCAN_DOWN);
  ride.Release(SCAN_RIGHT);
  EXPECT_EQ(street.jump_request, JUMP_DOWN);
  for (int f = 0; f < 30 && street.on_ledge; f++) ride.Frame();
  EXPECT_EQ(street.on_ledge, 0);
  EXPECT_EQ(street.rider_lane, 0);
  ride.Frame();
  EXPECT_EQ(street.rider_sprite.y, FAR_LANE_Y - 16);
}

TEST(Ride, TheLedgesEndMakesTheRiderHopOff) {
  Ride ride;
  RideUnderTheLedge(ride);
  street.rider_speed = 2;
  ride.Hold(SCAN_UP);
  TapSpace(ride);
  ride.Release(SCAN_UP);
  for (int f = 0; f < 20 && !street.on_ledge; f++) ride.Frame();
  ASSERT_EQ(street.on_ledge, 1);
  ride.Hold(SCAN_RIGHT);
  int frames = 0;
  bool hopped = false;
  while (street.on_ledge && frames++ < 200) {
    ride.Frame();
    if (street.jump_state != JUMP_NONE) hopped = true;
    ASSERT_GE(street.rider_sprite.y, 0);
  }
  EXPECT_TRUE(hopped);
  EXPECT_EQ(street.on_ledge, 0);
  EXPECT_GT(street.scroll_x + 144, 78 * 16);  // past the gap, off at the end
}

TEST(Ride, AGoodyComesIntoViewAndIsCaught) {
  Ride ride;
  ride.traffic = false;
  ride.Hold(SCAN_UP);
  ride.Frames(10);
  ride.Release(SCAN_UP);
  pc::KeyDown(SCAN_SPACE, false);  // held: the rider stands up (y 107)
  ride.Hold(SCAN_RIGHT);
  bool seen = false;
  for (int f = 0; f < 120 && street.shield_state == 0; f++) {
    ride.Frame();
    if (street.goody_active) seen = true;
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(street.shield_state, 1);  // the first flagged column brings a shield
  EXPECT_EQ(street.goody_active, 0);
  pc::KeyUp(SCAN_SPACE, false);
}

TEST(Ride, PauseFreezesThePictureWithTheSoundOffUntilPIsPressedAgain) {
  Ride ride;
  ride.Frames(5);
  pc::KeyDown(SCAN_P, false);
  ASSERT_TRUE(test::RunUntil([] { return KeyTable[SCAN_P] != 0; }));
  const uint64_t start = pc::Now();
  ScheduleKey(start + Frames(3), SCAN_P, false);
  ScheduleKey(start + Frames(100), SCAN_P, true);
  ScheduleKey(start + Frames(103), SCAN_P, false);
  const uint16_t scroll = street.scroll_x;
  ride.Frame();  // pauses at its fourth step
  EXPECT_GE(pc::Now() - start, Frames(99));
  EXPECT_EQ(street.song_silenced, 0);  // back as M left it
  EXPECT_EQ(street.scroll_x, scroll + street.rider_speed);
}

TEST(Ride, EachPressOfMSwitchesTheSoundOnce) {
  Ride ride;
  ride.Frames(2);
  pc::KeyDown(SCAN_M, false);
  ride.Frames(3);  // held: it switched once
  EXPECT_EQ(street.mute_toggle, 1);
  EXPECT_EQ(street.song_silenced, 1);
  pc::KeyUp(SCAN_M, false);
  ride.Frames(2);
  EXPECT_EQ(pc::TheMachine().speaker.divisor, 0u);
  pc::KeyDown(SCAN_M, false);
  ride.Frames(2);
  EXPECT_EQ(street.mute_toggle, -1);
  EXPECT_EQ(street.song_silenced, 0);
  pc::KeyUp(SCAN_M, false);
}

TEST(Ride, EscEndsTheLevelWithCodeOneAndTheStrikesInTheBlock) {
  Ride ride;
  street.strike_total = 2;
  ride.Frames(3);
  EXPECT_EXIT(
      {
        pc::KeyDown(SCAN_ESC, false);
        ride.Frames(3);
      },
      ::testing::ExitedWithCode(1), "");
  const uint8_t* plane0 = ride.machine().ega.plane[0];
  EXPECT_EQ(plane0[HANDOFF_OFFSET + STRIKE_COUNT_AT], 2);
  for (int i = 1; i < HANDOFF_SIZE; i++) EXPECT_EQ(plane0[HANDOFF_OFFSET + i], 0) << i;
  for (int k = 1; k < 4; k++) EXPECT_EQ(ride.machine().ega.plane[k][HANDOFF_OFFSET + STRIKE_COUNT_AT], 2);
  const pc::PitChannel& timer = ride.machine().pit.channel[0];
  EXPECT_TRUE(timer.count == 0xFFFF || timer.next_count == 0xFFFF);  // the system's rate again
}

}  // namespace
}  // namespace streets

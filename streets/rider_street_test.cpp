/*
 * Checks the terrain rules, the crash and riding poses, and what DrawRider leaves in the sprites
 * and the street buffer. Each test writes street, map_words and the input tables directly, calls
 * one or two functions and reads the same globals back. Tests with a table of cases run SetUp
 * again for each row, since a call changes the state that the next row would start from.
 */
#include "streets/rider_street.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/handlers.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::FreshLevel;
using test::GiveRiderPictures;
using test::PlainLap;

// With 16 px to a column, the rider at x 128 has column 109 under x 144, where walls are looked
// for, and columns 110 and 107 under x 160 and 124, where hazards are.
class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    GiveRiderPictures();
    PlainLap();
    street.scroll_x = 1600;  // column 100 at screen x 0
    street.rider_sprite = SpriteRecord{123, 128, 3, 32, nullptr, 0};
    street.rider_lane = 0;
    // Neither 0 nor the hop's minimum of 4, so a stop shows and an untouched speed can be told
    // apart.
    street.rider_speed = 9;
  }
  // The column under a screen x at scroll 1600.
  uint16_t& At(int x) { return map_words[100 + x / 16]; }
};

// Each row puts one flag under x 144. On the ground a far-lane wall costs all speed and 8 px of
// scroll; in the air speed and scroll stay as they were and only the jump may change.
TEST_F(TerrainTest, FarLaneWalls) {
  struct Case {
    uint8_t flag, lane, jump, on_ledge;
    int16_t y;
    // expected
    int16_t speed;
    uint16_t scroll_x;
    uint8_t jump_after;
    uint16_t jump_frame;
  };
  const Case cases[] = {
      {MAP_WALL, 0, 0, 0, 123, 0, 1592, 0, 11},                                             // stopped 8 px back
      {MAP_BLOCK, 0, 0, 0, 123, 0, 1592, 0, 11}, {MAP_WALL, 1, 0, 0, 140, 9, 1600, 0, 11},  // the near lane passes
      {MAP_WALL, 0, 0, 1, 58, 9, 1600, 0, 11},                                              // so does a ledge
      {MAP_WALL, 0, 1, 0, 76, 9, 1600, 1, 5},                                               // bottom - 8 = 100: bounces
      {MAP_WALL, 0, 2, 0, 76, 9, 1600, 1, 5},                                               // an up-jump turns plain
      {MAP_WALL, 0, 1, 0, 75, 9, 1600, 1, 11},                                              // higher: over it
      {MAP_WALL, 0, 3, 1, 90, 9, 1600, 1, 5},                                               // dropping from a ledge
  };
  for (const Case& c : cases) {
    SetUp();
    At(144) = c.flag;
    street.rider_lane = c.lane;
    street.jump_state = c.jump;
    street.jump_request = c.jump;
    // A start value that only a bounce replaces, with 5, so 11 afterwards means the jump was left
    // alone.
    street.jump_frame = 11;
    street.on_ledge = c.on_ledge;
    street.rider_sprite.y = c.y;
    CheckRiderTerrain();
    EXPECT_EQ(street.rider_speed, c.speed) << int(c.flag) << " jump " << int(c.jump) << " y " << c.y;
    EXPECT_EQ(street.scroll_x, c.scroll_x);
    EXPECT_EQ(street.jump_frame, c.jump_frame);
    EXPECT_EQ(street.jump_state, c.jump_after);
    // This matters for the last row, which starts with on_ledge set: the bounce has to clear it.
    if (c.jump_frame == 5) {
      EXPECT_EQ(street.on_ledge, 0);
    }
  }
}

// Moving back 8 px from scroll 5 would pass the start, so the scroll ends at 0, yet rider_progress
// still drops by the full 8, from 100 to 92.
TEST_F(TerrainTest, AWallAtTheLapsStartStopsTheStreetAtZero) {
  street.scroll_x = 5;
  map_words[(5 + 144) / 16] = MAP_WALL;
  street.rider_progress = 100;
  // Column 10 lies under x 160 at scroll 5 (165 / 16) and also at scroll 0 (160 / 16), so a fall
  // would start here if the check went on after the stop.
  map_words[(5 + 160) / 16] = MAP_HAZARD_FAR;
  CheckRiderTerrain();
  EXPECT_EQ(street.scroll_x, 0);
  EXPECT_EQ(street.rider_progress, 92);
  EXPECT_EQ(street.fall_timer, 0);  // the test ended there
}

// Three scenes on a ledge: an edge starts a hop and raises speed 0 to 4, a ledge wall stops the
// street 8 px back, and a street hazard is ignored.
TEST_F(TerrainTest, OnALedge) {
  street.on_ledge = 1;
  street.rider_sprite.y = 58;
  At(144) = MAP_LEDGE_EDGE;
  street.rider_speed = 0;
  CheckRiderTerrain();
  EXPECT_EQ(street.jump_state, JUMP_PLAIN);  // a hop from the ledge
  EXPECT_EQ(street.on_ledge, 1);
  EXPECT_EQ(street.rider_speed, 4);
  // Starts the next scene afresh, with speed 9 and scroll 1600 again.
  SetUp();
  street.on_ledge = 1;
  At(160) = MAP_LEDGE_WALL;
  CheckRiderTerrain();
  EXPECT_EQ(street.rider_speed, 0);
  EXPECT_EQ(street.scroll_x, 1592);
  SetUp();
  street.on_ledge = 1;
  At(160) = MAP_HAZARD_FAR;  // no hazard up here
  CheckRiderTerrain();
  EXPECT_EQ(street.fall_timer, 0);
}

// A fall needs the flag of the rider's own lane in one of the two tested columns, no shield state
// and no jump; each false row breaks one of these.
TEST_F(TerrainTest, HazardsOfTheRidersLaneAheadOrBehind) {
  struct Case {
    int x;
    uint8_t flag, lane;
    uint16_t shield;
    uint8_t jump;
    bool falls;
  };
  const Case cases[] = {
      {160, MAP_HAZARD_FAR, 0, 0, 0, true},   {124, MAP_HAZARD_FAR, 0, 0, 0, true},
      {144, MAP_HAZARD_FAR, 0, 0, 0, false},  // only x + 32 and x - 4 are tested
      {160, MAP_HAZARD_FAR, 1, 0, 0, false},  {160, MAP_HAZARD_NEAR, 1, 0, 0, true},
      {124, MAP_HAZARD_NEAR, 0, 0, 0, false}, {160, MAP_HAZARD_FAR, 0, 1, 0, false},  // goody shield
      {160, MAP_HAZARD_FAR, 0, 2, 0, false},                                          // grace after a fall
      {160, MAP_HAZARD_FAR, 0, 0, 1, false},                                          // in the air
  };
  for (const Case& c : cases) {
    SetUp();
    At(c.x) = c.flag;
    street.rider_lane = c.lane;
    street.shield_state = c.shield;
    street.jump_state = c.jump;
    street.rider_sprite.y = c.jump ? 60 : 123;
    CheckRiderTerrain();
    // Exactly 1, because CheckRiderTerrain only starts the count and UpdateRiderPose, which
    // advances it, is not called here.
    EXPECT_EQ(street.fall_timer == 1, c.falls) << c.x << " flag " << int(c.flag) << " lane " << int(c.lane);
  }
}

// ---- Drawing and the riding pictures ----

TEST_F(TerrainTest, TheRidersPoseOffALedge) {
  struct Case {
    uint8_t bump, fall;
    bool held;
    uint8_t left, right;
    uint16_t picture;
    int16_t x, y;
  };
  // With the wheel at 139 the rider normally sits at 123. A bump gives 115, a fall 127 and the
  // held button 107; leaning moves x 8 px either way from 128.
  const Case cases[] = {
      {0, 0, false, 0, 0, 0, 128, 123},      {2, 0, false, 0, 0, 15, 128, 115},  // bump: 8 higher
      {0, 2, false, 0, 0, 12, 128, 127},                                         // fall: 4 lower
      {0, 0, true, 0, 0, 0, 128, 107},                                           // the button held: stood up 16 higher
      {0, 0, true, 0xFF, 0, 0, 120, 107},    {0, 0, true, 0, 0xFF, 0, 136, 107},
      {0, 0, true, 0xFF, 0xFF, 0, 120, 107},  // Left first here
      {2, 0, true, 0, 0, 15, 128, 115},       // not while crashing
  };
  for (const Case& c : cases) {
    SetUp();
    street.wheel_sprite.y = FAR_LANE_Y;
    // The call advances the frame first, so 3 wraps to 0 and the rows without a crash expect
    // picture 0.
    street.rider_frame = 3;
    street.bump_timer = c.bump;
    street.fall_timer = c.fall;
    jump_button_held = c.held ? 0xFF : 0;
    KeyTable[SCAN_LEFT] = c.left;
    KeyTable[SCAN_RIGHT] = c.right;
    UpdateRiderPose();
    EXPECT_EQ(street.rider_picture, c.picture);
    EXPECT_EQ(street.rider_sprite.x, c.x);
    EXPECT_EQ(street.rider_sprite.y, c.y);
    ChooseHoldPose();
    // Without the button, or in a crash, ChooseHoldPose returns early and leaves the old pose, so
    // there is nothing to compare.
    if (c.held && !c.bump) {
      EXPECT_EQ(street.hold_picture, c.right ? 2 : c.left ? 1 : 0);  // Right first here
      EXPECT_EQ(street.hold_sprite.y, FAR_LANE_Y - 16);
    }
  }
}

TEST_F(TerrainTest, ABumpShowsForEightFramesAndCostsNothing) {
  street.wheel_sprite.y = FAR_LANE_Y;
  street.bump_timer = 1;
  std::vector<uint16_t> pictures;
  for (int f = 0; f < 10; f++) {
    UpdateRiderPose();
    pictures.push_back(street.rider_picture);
  }
  // rider_frame keeps counting behind the bump: eight calls bring it from 0 back to 0, so the
  // ninth and tenth show pictures 1 and 2.
  const std::vector<uint16_t> expected = {15, 15, 15, 15, 15, 15, 15, 15, 1, 2};
  EXPECT_EQ(pictures, expected);
  EXPECT_EQ(street.bump_timer, 0);
  EXPECT_EQ(street.strike_total, 0);
}

// In the frame of a landing the wheel is not drawn; in the next it is.
TEST_F(TerrainTest, NoWheelInTheFrameOfALanding) {
  for (auto& picture : wheel_picture_buffers) test::SolidPicture(picture, 2, 16, 9);
  for (int16_t lane : {0, 1}) {
    for (uint8_t landed : {1, 0}) {
      // Wipes the previous pass, whose wheel pixels could otherwise be taken for this one's.
      std::memset(StreetBuffer, 0, sizeof StreetBuffer);
      street.rider_lane = static_cast<uint8_t>(lane);
      street.landed_flag = landed;
      DrawRider();
      const int y = lane == 0 ? FAR_LANE_Y : NEAR_LANE_Y;
      // The wheel's left half, clear of the rider drawn 8 px to its right.
      EXPECT_EQ(test::StreetColourAt(120, y), landed ? 0 : 9) << "lane " << lane << " landed " << int{landed};
      // The last column and bottom row of that left half; the rider's picture starts at x 128.
      EXPECT_EQ(test::StreetColourAt(127, y + 15), landed ? 0 : 9) << "lane " << lane << " landed " << int{landed};
      EXPECT_EQ(street.landed_flag, 0);
    }
  }
}

// Three draws with the button held: in the near lane, on a ledge, and during a lane change. The
// odd wheel height of 150 shows whether DrawRider sets the height or leaves it.
TEST_F(TerrainTest, TheWheelAndHoldPoseAsDrawn) {
  street.rider_lane = 1;
  street.wheel_sprite.y = 150;
  jump_button_held = 0xFF;
  DrawRider();
  EXPECT_EQ(street.wheel_sprite.y, NEAR_LANE_Y);  // back on its lane
  EXPECT_EQ(street.hold_sprite.y, NEAR_LANE_Y - 16);
  street.on_ledge = 1;
  // The ledge height sits in the high byte of the map word, so 72 here puts the hold pose at y 57.
  At(144) = 72 << 8;
  DrawRider();
  EXPECT_EQ(street.hold_sprite.y, 72 - 15);
  street.lane_change_dir = -1;
  street.on_ledge = 0;
  street.wheel_sprite.y = 150;
  DrawRider();
  EXPECT_EQ(street.wheel_sprite.y, 150);  // moved by the lane change alone
}

}  // namespace
}  // namespace streets

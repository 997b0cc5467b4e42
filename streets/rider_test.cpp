#include "streets/rider.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "streets/rider_street.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::FreshLevel;
using test::GiveRiderPictures;
using test::PlainLap;

constexpr uint8_t LEDGE = 72;

class RiderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    GiveRiderPictures();
    PlainLap();
  }
  void LedgeEverywhere(uint8_t height) {
    for (uint16_t& w : map_words) w = static_cast<uint16_t>(height << 8);
  }
  void InFarLane() {
    street.rider_lane = 0;
    street.wheel_sprite.y = FAR_LANE_Y;
    street.rider_sprite.y = FAR_LANE_Y - 16;
  }
  void OnLedge(uint8_t height) {
    LedgeEverywhere(height);
    street.rider_lane = 0;
    street.on_ledge = 1;
    street.rider_sprite.y = static_cast<int16_t>(height - 14);
  }
  // Frames of UpdateRiderJump until the jump is over; the rider's y after each.
  std::vector<int16_t> RunJump(int limit = 40) {
    std::vector<int16_t> ys;
    while (street.jump_state != JUMP_NONE && static_cast<int>(ys.size()) < limit) {
      UpdateRiderJump();
      ys.push_back(street.rider_sprite.y);
    }
    return ys;
  }
};

TEST_F(RiderTest, SpeedActions) {
  struct Case {
    int16_t speed;
    uint8_t jump;
    uint16_t jump_frame;
    uint16_t boost;
    bool faster;  // SpeedUpRider, else SlowRider
    int16_t expected;
  };
  const Case cases[] = {
      {5, 0, 0, 0, false, 4},  {2, 0, 0, 0, false, 2},  // not below the minimum
      {5, 1, 3, 0, false, 5},                           // no braking in the air
      {12, 0, 0, 0, true, 13}, {13, 0, 0, 0, true, 13}, {19, 0, 0, 1, true, 20},
      {20, 0, 0, 1, true, 20}, {0, 1, 9, 0, true, 4},  // stopped in a jump: a kick of 4
      {5, 1, 4, 0, true, 6},   {5, 1, 5, 0, true, 5},  // late in the jump: nothing
      {5, 3, 0, 0, true, 6},                           // from a ledge jump_frame stays 0
  };
  for (const Case& c : cases) {
    street.rider_speed = c.speed;
    street.jump_state = c.jump;
    street.jump_frame = c.jump_frame;
    street.boost_state = c.boost;
    c.faster ? SpeedUpRider() : SlowRider();
    EXPECT_EQ(street.rider_speed, c.expected) << c.speed << " jump " << int(c.jump);
  }
}

TEST_F(RiderTest, LaneChangeMovesTheWheelOnEightFramesAndEndsOnTheNinth) {
  street.wheel_sprite.y = NEAR_LANE_Y;
  StartLaneChangeFar();
  EXPECT_EQ(street.lane_change_dir, 1);
  EXPECT_EQ(street.rider_lane, 0);  // the target lane from the start
  const int16_t expected[] = {157, 155, 151, 145, 141, 138, 136, 137};
  for (int16_t y : expected) {
    StepLaneChange();
    EXPECT_EQ(street.wheel_sprite.y, y);
    EXPECT_EQ(street.lane_change_dir, 1);
  }
  StepLaneChange();
  EXPECT_EQ(street.lane_change_dir, 0);
  EXPECT_EQ(street.rider_lane, 0);
  StartLaneChangeNear();
  for (int i = 0; i < 8; i++) StepLaneChange();
  EXPECT_EQ(street.wheel_sprite.y, 156);  // 137 + 19
  StepLaneChange();
  EXPECT_EQ(street.rider_lane, 1);
}

TEST_F(RiderTest, LaneChangesRefused) {
  street.rider_sprite.x = 128;
  auto try_far = [&] {
    street.rider_lane = 1;
    street.lane_change_dir = 0;
    StartLaneChangeFar();
    return street.lane_change_dir != 0;
  };
  auto try_near = [&] {
    street.rider_lane = 0;
    street.lane_change_dir = 0;
    StartLaneChangeNear();
    return street.lane_change_dir != 0;
  };
  street.rival_sprite.x = 300;
  EXPECT_TRUE(try_far());
  EXPECT_TRUE(try_near());
  street.jump_request = JUMP_PLAIN;
  EXPECT_FALSE(try_far());
  EXPECT_FALSE(try_near());
  street.jump_request = JUMP_NONE;
  street.scroll_x = 0;
  map_words[9] = MAP_BLOCK;  // under x + 16 = 144
  EXPECT_FALSE(try_far());
  map_words[9] = 0;
  street.car_active = 1;
  street.car_lane = 0;
  street.car_sprite.x = 160;  // within 56 of x - 16
  EXPECT_FALSE(try_far());
  street.car_sprite.x = 169;
  EXPECT_TRUE(try_far());
  street.car_lane = 1;
  street.car_sprite.x = 160;
  EXPECT_FALSE(try_near());
  street.car_active = 0;
  street.rival_sprite.x = 180;  // within 52 of x, shown or not
  street.rival_visible = 0;
  EXPECT_FALSE(try_near());
  street.rival_sprite.x = 181;
  EXPECT_TRUE(try_near());
}

TEST_F(RiderTest, PlainJumpFollowsTheArcAndLandsAtStep25) {
  InFarLane();
  street.jump_state = JUMP_PLAIN;
  const std::vector<int16_t> ys = RunJump();
  ASSERT_EQ(ys.size(), 26u);
  EXPECT_EQ(ys[0], 96);   // 139 - 43
  EXPECT_EQ(ys[10], 41);  // the top of the arc
  EXPECT_EQ(ys[24], 108);
  EXPECT_EQ(ys[25], FAR_LANE_Y - 10);
  EXPECT_EQ(street.rider_picture, 12);
  EXPECT_EQ(street.landed_flag, 1);
  EXPECT_EQ(street.jump_frame, 0);
  EXPECT_EQ(street.jump_request, JUMP_NONE);
}

TEST_F(RiderTest, WithAShortLandingPictureTheJumpRunsOutInstead) {
  GiveRiderPictures(32, 32);
  InFarLane();
  street.jump_state = JUMP_PLAIN;
  EXPECT_EQ(RunJump().size(), 26u);
  EXPECT_EQ(street.landed_flag, 0);
  EXPECT_EQ(street.wheel_sprite.y, 120);  // left where the arc put it
}

TEST_F(RiderTest, UpJumpLandsOnALedgeAtStep12) {
  InFarLane();
  LedgeEverywhere(LEDGE);
  street.jump_state = JUMP_UP;
  const std::vector<int16_t> ys = RunJump();
  EXPECT_EQ(ys.size(), 13u);  // steps 0 to 12
  EXPECT_EQ(street.on_ledge, 1);
  EXPECT_EQ(street.rider_sprite.y, LEDGE - 14);
  EXPECT_EQ(street.rider_picture, 4 + street.rider_frame);  // riding on the ledge
}

TEST_F(RiderTest, UpJumpWithoutALedgeComesDownOnTheStreet) {
  InFarLane();
  street.jump_state = JUMP_UP;
  EXPECT_EQ(RunJump().size(), 26u);
  EXPECT_EQ(street.on_ledge, 0);
  EXPECT_EQ(street.rider_sprite.y, FAR_LANE_Y - 10);
}

TEST_F(RiderTest, DropFromALedgeLandsInTheFarLane) {
  OnLedge(LEDGE);
  street.jump_state = JUMP_DOWN;
  const std::vector<int16_t> ys = RunJump();
  ASSERT_FALSE(ys.empty());
  EXPECT_EQ(ys.front(), LEDGE - 14 - 31);
  EXPECT_EQ(ys.back(), FAR_LANE_Y - 8);
  EXPECT_EQ(street.on_ledge, 0);
  EXPECT_EQ(street.rider_lane, 0);
  EXPECT_EQ(street.wheel_sprite.y, FAR_LANE_Y);
  EXPECT_EQ(street.landed_flag, 1);
}

TEST_F(RiderTest, HopAlongTheLedgeLandsOnItAgain) {
  OnLedge(LEDGE);
  street.jump_state = JUMP_PLAIN;
  const std::vector<int16_t> ys = RunJump();
  EXPECT_EQ(street.on_ledge, 1);
  EXPECT_EQ(street.rider_sprite.y, LEDGE - 14);  // set at v - 10, then posed on the ledge
  EXPECT_EQ(street.drop_frame, 0);
  EXPECT_GE(ys.size(), 9u);  // not before step 8
  for (int16_t y : ys) EXPECT_GE(y, 0);
}

// Any height byte of 10 or more ahead is a ledge top to land on, 10 below
// it; a lower one would put the rider above the buffer and is passed by.
TEST_F(RiderTest, HopLandsOnAnyHeightThatKeepsTheRiderInTheBuffer) {
  struct Case {
    uint8_t height;
    bool lands;
    int16_t y;
  };
  const Case cases[] = {{9, false, 0}, {10, true, 0}, {31, true, 21}, {32, true, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.height));
    FreshLevel();
    GiveRiderPictures();
    OnLedge(LEDGE);
    LedgeEverywhere(c.height);
    street.jump_state = JUMP_PLAIN;
    const std::vector<int16_t> ys = RunJump();
    for (int16_t y : ys) EXPECT_GE(y, 0);
    EXPECT_EQ(street.on_ledge, c.lands ? 1 : 0);
    if (c.lands) {
      EXPECT_EQ(street.rider_sprite.y, c.y);
    } else {
      EXPECT_EQ(street.wheel_sprite.y, FAR_LANE_Y);
    }
  }
}

// A hop along a ledge may land from step 8 on. From y 106 (on a ledge at
// 120) steps 0 to 8 (-31, -7 .. -1, 0) take the rider to y 47, his bottom
// at 79, and step 9 (+1) to 80. A ledge top of 74 ahead (74 + 4 < 79)
// takes him at step 8, the first step allowed; one of 75 only at step 9.
TEST_F(RiderTest, AHopLandsOnAHigherLedgeAtStepEight) {
  for (const auto& [ahead, frames] : {std::pair{74, 9}, std::pair{75, 10}}) {
    OnLedge(120);
    street.scroll_x = 0;
    street.rider_sprite.x = 128;
    for (int c = (128 + 32) / 16; c < 200; c++) map_words[c] = static_cast<uint16_t>(ahead << 8);
    street.jump_state = JUMP_PLAIN;
    const std::vector<int16_t> ys = RunJump();
    EXPECT_EQ(static_cast<int>(ys.size()), frames) << "ledge ahead at " << ahead;
    EXPECT_EQ(street.on_ledge, 1);
    EXPECT_EQ(street.drop_frame, 0);
    EXPECT_EQ(street.rider_sprite.y, ahead - 14);  // set at v - 10, then posed on the ledge
  }
}

TEST_F(RiderTest, HopOffTheLedgeEndFallsToTheFarLaneNeverAboveTheBuffer) {
  OnLedge(LEDGE);
  PlainLap();  // nothing ahead: height 0 is no ledge
  street.jump_state = JUMP_PLAIN;
  const std::vector<int16_t> ys = RunJump();
  for (int16_t y : ys) EXPECT_GE(y, 0);
  EXPECT_EQ(street.on_ledge, 0);
  EXPECT_EQ(street.rider_lane, 0);
  EXPECT_EQ(street.wheel_sprite.y, FAR_LANE_Y);
  EXPECT_GE(ys.back(), FAR_LANE_Y);
}

TEST_F(RiderTest, RidingOnALedge) {
  struct Case {
    uint8_t height;
    bool held;
    int16_t y_before, y_after;
    uint16_t first_picture;
  };
  const Case cases[] = {
      {LEDGE, false, 0, LEDGE - 14, 4},  // pictures 4-7
      {LEDGE, true, 0, LEDGE - 33, 0},   // stood up: pictures 0-3
      {30, false, 50, 50, 4},            // too high a top: the rider keeps his y
      {50, true, 30, 11, 0},             // lifted 19 a frame ...
      {50, true, 10, 0, 0},              // ... never above row 0
  };
  for (const Case& c : cases) {
    LedgeEverywhere(c.height);
    street.on_ledge = 1;
    street.rider_frame = 3;
    street.rider_sprite.y = c.y_before;
    jump_button_held = c.held ? 0xFF : 0;
    UpdateRiderJump();
    EXPECT_EQ(street.rider_sprite.y, c.y_after) << int(c.height) << " " << c.held;
    EXPECT_EQ(street.rider_picture, c.first_picture);  // rider_frame wrapped to 0
  }
}

}  // namespace
}  // namespace streets

// What the rider, the traffic car, the rival and the goodies do comes in
// pairs: up and down, near and far lane, from behind and oncoming, left and
// right of the rider or the screen. Each pair is held here step by step in both directions.
#include <gtest/gtest.h>

#include <vector>

#include "streets/rider.h"
#include "streets/rider_street.h"
#include "streets/street_map.h"
#include "streets/street_test_support.h"
#include "streets/traffic.h"

namespace streets {
namespace {

using test::FreshLevel;
using test::GiveRiderPictures;
using test::PlainLap;

class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    GiveRiderPictures();  // riding, rising and falling 32 rows, landing 36
    PlainLap();
    street.rider_sprite.x = 128;
    street.rival_sprite.x = 400;  // out of the way
  }
  void Ledges(uint8_t height) {
    for (uint16_t& w : map_words) w = static_cast<uint16_t>(height << 8);
  }
  void Car(uint8_t lane, int16_t x, int16_t dir, uint8_t halted = 0) {
    street.car_active = 1;
    street.car_lane = lane;
    street.car_sprite = SpriteRecord{static_cast<int16_t>(lane ? 144 : 127), x, 8, 26, nullptr, 0};
    street.car_dir = dir;
    street.car_halted = halted;
    street.car_speed = 4;
  }
};

// ---- Lane changes ----

TEST_F(MirrorTest, ALaneChangeStepByStepEitherWay) {
  struct Case {
    const char* name;
    bool up;
    uint8_t lane;
    int16_t wheel_y;
    int16_t ys[8];
    uint8_t target;
    int8_t dir;
  };
  const Case cases[] = {
      {"up to the far lane", true, 1, 156, {157, 155, 151, 145, 141, 138, 136, 137}, 0, 1},
      {"down to the near lane", false, 0, 139, {138, 140, 144, 150, 154, 157, 159, 158}, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    street.rider_lane = c.lane;
    street.wheel_sprite.y = c.wheel_y;
    c.up ? StartLaneChangeFar() : StartLaneChangeNear();
    ASSERT_EQ(street.lane_change_dir, c.dir);
    EXPECT_EQ(street.rider_lane, c.target);  // the target lane from the start
    EXPECT_EQ(street.lane_change_step, 0);
    for (int step = 0; step < 8; step++) {
      StepLaneChange();
      EXPECT_EQ(street.wheel_sprite.y, c.ys[step]) << "step " << step + 1;
      EXPECT_EQ(street.lane_change_step, step + 1);
      EXPECT_EQ(street.lane_change_dir, c.dir) << "step " << step + 1;
      EXPECT_EQ(street.rider_lane, c.target);
    }
    StepLaneChange();  // the ninth frame ends it, the wheel where the steps left it
    EXPECT_EQ(street.lane_change_dir, 0);
    EXPECT_EQ(street.rider_lane, c.target);
    EXPECT_EQ(street.wheel_sprite.y, c.ys[7]);
    StepLaneChange();
    EXPECT_EQ(street.wheel_sprite.y, c.ys[7]);
  }
}

// Up is refused by a far-lane car, Down by a near-lane car and by the
// rival, each on both sides of the rider; a block column refuses Up only.
TEST_F(MirrorTest, LaneChangesRefusedOnEitherSide) {
  enum Obstacle { NONE, CAR_FAR, CAR_NEAR, RIVAL, HIDDEN_RIVAL, BLOCK, WALL };
  struct Case {
    bool up;
    Obstacle obstacle;
    int16_t x;
    bool starts;
  };
  const Case cases[] = {
      // the car's span from rider x - 16 = 112, distance 56: x 56 to 168
      {true, CAR_FAR, 55, true},
      {true, CAR_FAR, 56, false},
      {true, CAR_FAR, 168, false},
      {true, CAR_FAR, 169, true},
      {false, CAR_NEAR, 55, true},
      {false, CAR_NEAR, 56, false},
      {false, CAR_NEAR, 168, false},
      {false, CAR_NEAR, 169, true},
      // a car in the other lane is no obstacle
      {true, CAR_NEAR, 128, true},
      {false, CAR_FAR, 128, true},
      // the rival from rider x = 128, distance 52: x 76 to 180, shown or not; never for Up
      {false, RIVAL, 75, true},
      {false, RIVAL, 76, false},
      {false, RIVAL, 180, false},
      {false, RIVAL, 181, true},
      {false, HIDDEN_RIVAL, 76, false},
      {false, HIDDEN_RIVAL, 180, false},
      {true, RIVAL, 128, true},
      // a block under rider x + 16 (column 9 at scroll 0) holds back Up only; a wall does not
      {true, BLOCK, 0, false},
      {false, BLOCK, 0, true},
      {true, WALL, 0, true},
      {true, NONE, 0, true},
      {false, NONE, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.up ? "Up" : "Down") << " obstacle " << c.obstacle << " at " << c.x);
    SetUp();
    street.scroll_x = 0;
    street.rider_lane = c.up ? 1 : 0;
    switch (c.obstacle) {
      case NONE: break;
      case CAR_FAR: Car(0, c.x, -1); break;
      case CAR_NEAR: Car(1, c.x, -1); break;
      case RIVAL:
      case HIDDEN_RIVAL:
        street.rival_sprite.x = c.x;
        street.rival_visible = c.obstacle == RIVAL ? 1 : 0;
        break;
      case BLOCK: map_words[9] = MAP_BLOCK; break;
      case WALL: map_words[9] = MAP_WALL; break;
    }
    c.up ? StartLaneChangeFar() : StartLaneChangeNear();
    EXPECT_EQ(street.lane_change_dir, c.starts ? (c.up ? 1 : -1) : 0);
    EXPECT_EQ(street.rider_lane, c.starts ? (c.up ? 0 : 1) : (c.up ? 1 : 0));
  }
}

// ---- Jumps: from either lane, up onto a ledge and down from it ----

struct JumpCase {
  const char* name;
  std::vector<int16_t> ys;         // the rider's y after each frame
  std::vector<uint16_t> pictures;  // the rider's picture after each frame
};

std::vector<uint16_t> Pictures(int rising, int top, int falling, uint16_t last) {
  std::vector<uint16_t> p(rising, 13);
  p.insert(p.end(), top, 0);
  p.insert(p.end(), falling, 14);
  p.push_back(last);
  return p;
}

TEST_F(MirrorTest, AStreetJumpFromEitherLaneStepByStep) {
  struct Case {
    JumpCase jump;
    uint8_t lane;
    int16_t wheel_y;
  };
  const Case cases[] = {
      {{"far lane",
        {96, 86, 77, 69, 62, 56, 51, 47, 44, 42, 41, 41, 41, 42, 43, 45, 48, 52, 57, 63, 70, 78, 87, 97, 108, 129},
        Pictures(12, 1, 12, 12)},
       0,
       139},
      {{"near lane",
        {113, 103, 94, 86, 79, 73, 68, 64, 61, 59, 58, 58, 58, 59, 60, 62, 65, 69, 74, 80, 87, 95, 104, 114, 125, 146},
        Pictures(12, 1, 12, 12)},
       1,
       156},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jump.name);
    SetUp();
    street.rider_lane = c.lane;
    street.wheel_sprite.y = c.wheel_y;
    street.rider_sprite.y = static_cast<int16_t>(c.wheel_y - 16);
    street.jump_state = street.jump_request = JUMP_PLAIN;
    std::vector<int16_t> ys;
    std::vector<uint16_t> pictures;
    while (street.jump_state != JUMP_NONE && ys.size() < 40) {
      UpdateRiderJump();
      ys.push_back(street.rider_sprite.y);
      pictures.push_back(street.rider_picture);
      if (street.jump_state != JUMP_NONE) {
        EXPECT_EQ(street.wheel_sprite.y, street.rider_sprite.y) << "frame " << ys.size();
        EXPECT_EQ(street.rider_sprite.x, 128);
      }
    }
    EXPECT_EQ(ys, c.jump.ys);
    EXPECT_EQ(pictures, c.jump.pictures);
    EXPECT_EQ(street.landed_flag, 1);
    EXPECT_EQ(street.rider_lane, c.lane);
  }
}

// An up-jump from the far lane lands on a ledge at row 72 at step 12; a
// drop from it lands in the far lane at 131. The rider never rises above
// row 0 on the way down.
TEST_F(MirrorTest, UpOntoALedgeAndDownFromItStepByStep) {
  struct Case {
    JumpCase jump;
    uint8_t kind;
    uint8_t on_ledge;
    int16_t y;
    uint8_t on_ledge_after;
  };
  const Case cases[] = {
      {{"up", {96, 86, 77, 69, 62, 56, 51, 47, 44, 42, 41, 41, 58}, Pictures(12, 0, 0, 4)}, JUMP_UP, 0, 123, 1},
      {{"down",
        {27, 20, 14, 9, 5, 2, 0, 0, 0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66, 78, 91, 105, 120, 131},
        Pictures(8, 1, 15, 12)},
       JUMP_DOWN,
       1,
       58,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jump.name);
    SetUp();
    Ledges(72);
    street.rider_lane = 0;
    street.rider_frame = 3;  // the first pose on the ledge is picture 4
    street.on_ledge = c.on_ledge;
    street.wheel_sprite.y = FAR_LANE_Y;
    street.rider_sprite.y = c.y;
    street.jump_state = street.jump_request = c.kind;
    std::vector<int16_t> ys;
    std::vector<uint16_t> pictures;
    while (street.jump_state != JUMP_NONE && ys.size() < 40) {
      UpdateRiderJump();
      ys.push_back(street.rider_sprite.y);
      pictures.push_back(street.rider_picture);
    }
    EXPECT_EQ(ys, c.jump.ys);
    EXPECT_EQ(pictures, c.jump.pictures);
    EXPECT_EQ(street.on_ledge, c.on_ledge_after);
    EXPECT_EQ(street.rider_lane, 0);
    EXPECT_EQ(street.wheel_sprite.y, c.on_ledge_after ? 41 : 139);
  }
}

// ---- The traffic car, either way along the street ----

TEST_F(MirrorTest, ACarMovesStepByStepEitherWayAndLeavesAtEitherEdge) {
  struct Case {
    const char* name;
    int16_t dir;
    uint8_t halted;
    int16_t x;
    std::vector<int16_t> xs;  // after each frame; the last one is gone
  };
  // The rider rides at 6.
  const Case cases[] = {
      {"from behind", 1, 0, 304, {308, 312, 316, 320, 324}},
      {"oncoming", -1, 0, -66, {-76, -86, -96, -106}},
      {"halted", -1, 1, -78, {-84, -90, -96, -102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    street.rider_speed = 6;
    Car(0, c.x, c.dir, c.halted);
    for (size_t f = 0; f < c.xs.size(); f++) {
      MoveTrafficCar();
      EXPECT_EQ(street.car_sprite.x, c.xs[f]) << "frame " << f;
      EXPECT_EQ(street.car_active, f + 1 < c.xs.size() ? 1 : 0) << "frame " << f;
    }
    EXPECT_EQ(street.car_halted, 0);
  }
}

// The car in the rider's lane, on the ground: from behind it runs into him
// whichever side it is on; an oncoming or halted one left of him is pushed
// through, one at his x or right of him stops him head-on.
TEST_F(MirrorTest, ACarEitherSideOfTheRider) {
  struct Case {
    int16_t dir;
    uint8_t halted;
    int16_t x;
    uint8_t landed;
    // expected
    int16_t x_after, speed, scroll_x;
    uint8_t bump, halted_after;
  };
  // Rider x 128, speed 6, scroll 1000; the span starts at 112: x 44 to 180, or 56 to 168 in a
  // landing frame.
  const Case cases[] = {
      {-1, 0, 43, 0, 43, 6, 1000, 0, 0},                                        // left of the span
      {-1, 0, 44, 0, 28, 6, 1016, 0, 0},                                        // pushed through, once
      {-1, 0, 127, 0, 47, 6, 1080, 0, 0},                                       // five times
      {-1, 1, 127, 0, 47, 6, 1080, 0, 1},                                       // halted: the same
      {-1, 0, 128, 0, 176, 0, 952, 1, 1},                                       // at his x: head-on, three times back
      {-1, 1, 180, 0, 196, 0, 984, 1, 1}, {-1, 0, 181, 0, 181, 6, 1000, 0, 0},  // right of the span
      {-1, 0, 55, 1, 55, 6, 1000, 0, 0},  // in a landing frame the span is narrower
      {-1, 0, 56, 1, 40, 6, 1016, 0, 0},  {-1, 0, 168, 1, 184, 0, 984, 1, 1},  {-1, 0, 169, 1, 169, 6, 1000, 0, 0},
      {1, 0, 44, 0, 28, 8, 1000, 0, 1},  // from behind, either side: speed + 2, halted, 16 back
      {1, 0, 180, 0, 164, 8, 1000, 0, 1}, {1, 0, 43, 0, 43, 6, 1000, 0, 0},    {1, 0, 181, 0, 181, 6, 1000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " halted " << int{c.halted} << " x " << c.x << " landed "
                                    << int{c.landed});
    SetUp();
    street.scroll_x = 1000;
    street.rider_speed = 6;
    street.rider_lane = 1;
    street.landed_flag = c.landed;
    Car(1, c.x, c.dir, c.halted);
    CollideTrafficCar();
    EXPECT_EQ(street.car_sprite.x, c.x_after);
    EXPECT_EQ(street.rider_speed, c.speed);
    EXPECT_EQ(street.scroll_x, c.scroll_x);
    EXPECT_EQ(street.bump_timer, c.bump);
    EXPECT_EQ(street.car_halted, c.halted_after);
    if (c.dir == 1 && c.halted_after) {
      EXPECT_EQ(street.car_dir, -1);
    }
  }
}

// A jumping rider bounces off the roof of a car in his lane, far (top at
// 127) or near (top at 144), once his bottom - 8 reaches the top; never
// off a car in the other lane.
TEST_F(MirrorTest, OffTheRoofOfACarInEitherLane) {
  struct Case {
    uint8_t rider_lane, car_lane;
    int16_t y;  // the bottom is y + 32
    bool bounces;
  };
  const Case cases[] = {
      {0, 0, 103, true},  {0, 0, 102, false}, {1, 1, 120, true},
      {1, 1, 119, false}, {0, 1, 130, false}, {1, 0, 130, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rider lane " << int{c.rider_lane} << " car lane " << int{c.car_lane} << " y "
                                    << c.y);
    SetUp();
    street.rider_lane = c.rider_lane;
    street.rider_sprite.y = c.y;
    street.jump_state = street.jump_request = JUMP_UP;
    street.jump_frame = 17;
    Car(c.car_lane, 150, -1);
    CollideTrafficCar();
    EXPECT_EQ(street.jump_frame, c.bounces ? 4 : 17);
    EXPECT_EQ(street.jump_state, c.bounces ? JUMP_PLAIN : JUMP_UP);
    EXPECT_EQ(street.car_sprite.x, 150);
    EXPECT_EQ(street.bump_timer, 0);
  }
}

// A far-lane car halts at a wall under its own x when oncoming (and is put
// 16 to the right), under x + 32 + 2w when from behind (16 to the left).
TEST_F(MirrorTest, AFarLaneCarHaltsAtAWallFromEitherSide) {
  struct Case {
    int16_t dir;
    int16_t x;
    bool halts;
  };
  // A wall over pixels 256-271 (column 16) at scroll 0; cars 8 bytes wide look at x + 48 from
  // behind.
  const Case cases[] = {
      {-1, 255, false}, {-1, 256, true}, {-1, 271, true}, {-1, 272, false},
      {1, 207, false},  {1, 208, true},  {1, 223, true},  {1, 224, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " x " << c.x);
    SetUp();
    street.scroll_x = 0;
    street.rider_lane = 1;
    map_words[16] = MAP_WALL;
    Car(0, c.x, c.dir);
    CollideTrafficCar();
    EXPECT_EQ(street.car_halted, c.halts ? 1 : 0);
    EXPECT_EQ(street.car_sprite.x, !c.halts ? c.x : c.dir < 0 ? c.x + 16 : c.x - 16);
    EXPECT_EQ(street.car_dir, c.halts ? -1 : c.dir);
  }
}

// ---- The rival, either side of the rider ----

// From rider x 128 the rival is met from x 48 (the span 72 left of the
// rider) to x 184 (64 right of him). At his x or left of him the rider
// pushes past; right of him he runs into its back. In the air over it he
// bounces from step 4 either side.
TEST_F(MirrorTest, TheRivalEitherSideOfTheRider) {
  struct Case {
    int16_t x;
    uint8_t jump;
    // expected
    int16_t x_after, rider_speed, rival_speed;
    uint16_t scroll_x;
    uint8_t bump;
    uint16_t jump_frame;
  };
  const Case cases[] = {
      {47, 0, 47, 6, 12, 1000, 0, 9},   {48, 0, 32, 10, 11, 1016, 0, 9}, {128, 0, 112, 10, 11, 1016, 0, 9},
      {129, 0, 145, 0, 7, 984, 1, 9},   {184, 0, 200, 0, 7, 984, 1, 9},  {185, 0, 185, 6, 12, 1000, 0, 9},
      {47, 1, 47, 6, 12, 1000, 0, 9},   {48, 1, 48, 6, 12, 1000, 0, 4},  {184, 1, 184, 6, 12, 1000, 0, 4},
      {185, 1, 185, 6, 12, 1000, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rival x " << c.x << " jump " << int{c.jump});
    SetUp();
    street.scroll_x = 1000;
    street.rider_lane = 1;
    street.rider_speed = 6;
    street.rival_speed = 12;
    street.rival_visible = 1;
    street.rival_sprite.x = c.x;
    street.rival_sprite.y = 140;
    street.rival_position = 1500;
    street.rival_progress = 200;
    street.rider_sprite.y = c.jump ? 116 : 124;  // in the air the bottom - 8 is 140
    street.jump_state = c.jump;
    street.jump_frame = 9;
    CollideRival();
    EXPECT_EQ(street.rival_sprite.x, c.x_after);
    EXPECT_EQ(street.rider_speed, c.rider_speed);
    EXPECT_EQ(street.rival_speed, c.rival_speed);
    EXPECT_EQ(street.scroll_x, c.scroll_x);
    EXPECT_EQ(street.bump_timer, c.bump);
    EXPECT_EQ(street.jump_frame, c.jump_frame);
    const bool pushed_past = c.x_after == c.x - 16;
    EXPECT_EQ(street.rival_position, pushed_past ? 1484 : 1500);
    EXPECT_EQ(street.rival_progress, pushed_past ? 184 : 200);
  }
}

// ---- A goody, at either edge and either side of the rider ----

// A shown goody moves against the street's advance (a push back moves it
// right) and is gone at x 320 or more, or at -16 or less.
TEST_F(MirrorTest, AGoodyLeavesAtEitherEdge) {
  struct Case {
    int16_t x, advance;
    bool stays;
    int16_t x_after;
  };
  const Case cases[] = {
      {-3, 12, true, -15},  {-4, 12, false, -16},  {319, 0, true, 319},
      {320, 0, false, 320}, {309, -10, true, 319}, {310, -10, false, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " advance " << c.advance);
    SetUp();
    street.rider_lane = 1;  // never caught
    street.goody_active = 1;
    street.goody_kind = GOODY_SHIELD;
    street.goody_sprite.x = c.x;
    street.scroll_delta = c.advance;
    UpdateGoody();
    EXPECT_EQ(street.goody_active, c.stays ? 1 : 0);
    EXPECT_EQ(street.goody_sprite.x, c.x_after);
  }
}

// The far-lane rider catches a goody at x 150 from rider x 102 to 154 and
// rider y 56 to 112.
TEST_F(MirrorTest, AGoodyIsCaughtFromEitherSideAndFromAboveOrBelow) {
  struct Case {
    int16_t rider_x, rider_y;
    bool caught;
  };
  const Case cases[] = {
      {101, 100, false}, {102, 100, true}, {154, 100, true}, {155, 100, false},
      {128, 55, false},  {128, 56, true},  {128, 112, true}, {128, 113, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rider at " << c.rider_x << "," << c.rider_y);
    SetUp();
    street.rider_lane = 0;
    street.rider_sprite.x = c.rider_x;
    street.rider_sprite.y = c.rider_y;
    street.goody_active = 1;
    street.goody_kind = GOODY_SHIELD;
    street.goody_sprite.x = 150;
    street.scroll_delta = 0;
    UpdateGoody();
    EXPECT_EQ(street.shield_state, c.caught ? 1 : 0);
    EXPECT_EQ(street.goody_active, c.caught ? 0 : 1);
  }
}

}  // namespace
}  // namespace streets

/*
 * Checks the traffic car, the rival and the end of the route by setting fields of the shared
 * street state, calling one routine and comparing what it left there. TrafficTest puts the rider,
 * rival and scroll at known places, and nearly every expected number is worked out from those. The
 * rival and race tests build on the same set-up. The race tests add a machine with handlers
 * installed, because finishing the route ends the process. Many tests call a routine several
 * times, so state left by one step counts in the next unless it is set again.
 */
#include "streets/traffic.h"

#include <gtest/gtest.h>

#include "common/random.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::FreshLevel;
using test::GiveRiderPictures;
using test::PlainLap;

// The limit itself counts as overlap: 100 and 156 are 56 apart and give FFFFh, 157 gives 0. Both
// orders and negative x are covered, since cars and the rival start left of the screen.
TEST(TestSpanOverlap, WithinTheDistanceEitherWay) {
  struct Case {
    int16_t a, b, d;
    uint16_t overlap;
  };
  const Case cases[] = {
      {100, 156, 56, 0xFFFF}, {100, 157, 56, 0},      {156, 100, 56, 0xFFFF}, {157, 100, 56, 0},
      {100, 100, 0, 0xFFFF},  {-96, -40, 56, 0xFFFF}, {-40, -97, 56, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TestSpanOverlap(c.a, c.b, c.d), c.overlap) << c.a << " " << c.b << " " << c.d;
  }
}

// Starting state for the car, rival and race tests. Changing a number in SetUp shifts most
// expected positions below.
class TrafficTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    GiveRiderPictures();
    PlainLap();
    for (int t = 0; t < CAR_PICTURES; t++) {
      // 8 bytes by 26 rows in four planes, 832 bytes for each type.
      street.car_pictures[t] = PictureEntry{CarPictureBuffer(t), 8, 26, 4 * 8 * 26};
    }
    // The fields are y, x, width in bytes and height. The collision sums rest on x 128: the car
    // tests measure from 128 - 16 = 112, the rival tests from 120.
    street.rider_sprite = SpriteRecord{140, 128, 3, 32, nullptr, 0};
    street.rival_sprite.x = 400;  // out of view
    // Far enough into the lap that the rider can be pushed back in steps of 16; near the lap's
    // start he would stay put.
    street.scroll_x = 1000;
  }
  // A state of NextRandom whose next values give these low bits (-1: any).
  // Successive values share bits, so the type follows from the first.
  bool SeedFor(int first_mod16, int lane, int type) {
    for (uint32_t s = 1; s < 0x10000; s++) {
      random_state = static_cast<uint16_t>(s);
      const uint16_t a = NextRandom(), b = NextRandom(), c = NextRandom();
      if (a % 16 == first_mod16 && (lane < 0 || b % 2 == lane) && (type < 0 || c % 4 == type)) {
        // The three trial draws moved the state on, so it is put back for SpawnTrafficCar to draw
        // the same values.
        random_state = static_cast<uint16_t>(s);
        return true;
      }
    }
    return false;
  }
  // Places a running car directly, without the random draws. It overwrites position, direction,
  // halt and width, so a test that wants another width must set it afterwards.
  void Car(uint8_t lane, int16_t x, int16_t dir, uint8_t halted = 0) {
    street.car_active = 1;
    street.car_lane = lane;
    // The car stands 4 below its lane's y: top at 127 in the far lane, 144 in the near one.
    street.car_sprite = SpriteRecord{static_cast<int16_t>(traffic_lane_y[lane] + 4), x, 8, 26, nullptr, 0};
    street.car_dir = dir;
    street.car_halted = halted;
    street.car_speed = CAR_SPEED;
  }
};

// Each row forces the three draws and gives the rival's place. A near-lane car needs the rival out
// of view and on the same lap; the far lane ignores him.
TEST_F(TrafficTest, SpawnsByTheRandomNumbers) {
  struct Case {
    int first, lane, type;
    int16_t rival_x;
    uint16_t rival_laps;
    bool comes;
    int16_t x, dir;
  };
  const Case cases[] = {
      // the first number says no car
      {.first = 8, .lane = -1, .type = -1, .rival_x = 400, .rival_laps = 0, .comes = false, .x = 0, .dir = 0},
      {.first = 15, .lane = -1, .type = -1, .rival_x = 400, .rival_laps = 0, .comes = false, .x = 0, .dir = 0},
      // types 0 and 1 come towards the rider
      {.first = 0, .lane = 0, .type = 0, .rival_x = 400, .rival_laps = 0, .comes = true, .x = 320, .dir = -1},
      // far lane: the rival does not matter
      {.first = 2, .lane = 0, .type = 1, .rival_x = 130, .rival_laps = 0, .comes = true, .x = 320, .dir = -1},
      // types 2 and 3 from behind
      {.first = 6, .lane = 0, .type = 2, .rival_x = 400, .rival_laps = 0, .comes = true, .x = -96, .dir = 1},
      // near lane, the rival out of view
      {.first = 4, .lane = 1, .type = 3, .rival_x = -95, .rival_laps = 0, .comes = true, .x = -96, .dir = 1},
      {.first = 4, .lane = 1, .type = 3, .rival_x = 320, .rival_laps = 0, .comes = true, .x = -96, .dir = 1},
      // the rival on the screen
      {.first = 4, .lane = 1, .type = 3, .rival_x = 319, .rival_laps = 0, .comes = false, .x = 0, .dir = 0},
      // the rival a lap apart
      {.first = 4, .lane = 1, .type = 3, .rival_x = 400, .rival_laps = 1, .comes = false, .x = 0, .dir = 0},
  };
  for (const Case& c : cases) {
    street.car_active = 0;
    street.rival_sprite.x = c.rival_x;
    street.rival_laps = c.rival_laps;
    ASSERT_TRUE(SeedFor(c.first, c.lane, c.type));
    SpawnTrafficCar();
    ASSERT_EQ(street.car_active == 1, c.comes) << c.first << " lane " << c.lane << " rival " << c.rival_x;
    // With no car the sprite fields still hold an earlier row's values, so x and dir in such a row
    // are not compared.
    if (!c.comes) continue;
    EXPECT_EQ(street.car_lane, c.lane);
    EXPECT_EQ(street.car_sprite.y, c.lane ? 144 : 127);
    EXPECT_EQ(street.car_sprite.x, c.x);
    EXPECT_EQ(street.car_dir, c.dir);
    EXPECT_EQ(street.car_sprite.seg, CarPictureBuffer(c.type));
  }
  street.car_active = 1;
  random_state = RANDOM_SEED;
  SpawnTrafficCar();
  EXPECT_EQ(random_state, RANDOM_SEED);  // one car at a time: no number drawn
}

TEST_F(TrafficTest, MovesAndLeaves) {
  street.rider_speed = 10;
  Car(0, 100, 1);
  MoveTrafficCar();
  EXPECT_EQ(street.car_sprite.x, 104);  // 4 a frame, whatever the rider's speed
  Car(0, 100, -1);
  MoveTrafficCar();
  // An oncoming car adds the rider's speed to its own: 100 - 4 - 10 = 86.
  EXPECT_EQ(street.car_sprite.x, 86);
  Car(0, 100, -1, 1);
  MoveTrafficCar();
  EXPECT_EQ(street.car_sprite.x, 90);  // halted: with the street
  // The street carries it to -90 - 10 = -100, out at the left, and the halt flag is cleared along
  // with the car.
  Car(0, -90, -1, 1);
  MoveTrafficCar();
  EXPECT_EQ(street.car_active, 0);
  EXPECT_EQ(street.car_halted, 0);
  // 318 + 4 = 322, out at the right.
  Car(0, 318, 1);
  MoveTrafficCar();
  EXPECT_EQ(street.car_active, 0);
}

// The hit adds 2 to the rider's speed, while the car halts, turns to -1 and drops back 16, from 50
// to 34.
TEST_F(TrafficTest, ACarFromBehindRunsIntoTheRider) {
  street.rider_speed = 5;
  Car(1, 50, 1);  // 128 - 16 - 50 = 62 <= 68
  CollideTrafficCar();
  EXPECT_EQ(street.rider_speed, 7);
  EXPECT_EQ(street.car_halted, 1);
  EXPECT_EQ(street.car_dir, -1);
  EXPECT_EQ(street.car_sprite.x, 34);
}

TEST_F(TrafficTest, TheRiderPushesThroughACarBehindHim) {
  Car(1, 100, -1, 1);  // left of the rider: x 128 > 100
  const int16_t progress = street.rider_progress;
  CollideTrafficCar();
  // Measured from 112, the car goes 100, 84, 68, 52 in steps of 16. At 68 the gap is 44, at 52 it
  // is 60, so three steps are taken, and scroll and progress gain the same 48.
  EXPECT_EQ(street.car_sprite.x, 52);  // until the spans no longer meet within 56
  EXPECT_EQ(street.scroll_x, 1000 + 48);
  EXPECT_EQ(street.rider_progress, progress + 48);
  EXPECT_EQ(street.bump_timer, 0);
}

TEST_F(TrafficTest, HeadOnTheRiderStopsAndBumps) {
  street.rider_speed = 9;
  Car(1, 150, -1);
  CollideTrafficCar();
  EXPECT_EQ(street.rider_speed, 0);
  EXPECT_EQ(street.car_halted, 1);
  // Gaps from 112 are 38 at 150, 54 at 166 and 70 at 182, so two steps clear it and the rider goes
  // back 32.
  EXPECT_EQ(street.car_sprite.x, 182);  // 150 + 16 + 16: clear by 56
  EXPECT_EQ(street.scroll_x, 1000 - 32);
  EXPECT_EQ(street.bump_timer, 1);
  // In the first 16 px of the lap only the car moves.
  street.scroll_x = 10;
  Car(1, 150, -1);
  CollideTrafficCar();
  EXPECT_EQ(street.scroll_x, 10);
  EXPECT_EQ(street.car_sprite.x, 182);
}

TEST_F(TrafficTest, TheSpanIsNarrowerInTheFrameOfALanding) {
  Car(1, 180, -1);  // 180 - 112 = 68
  street.landed_flag = 1;
  CollideTrafficCar();
  EXPECT_EQ(street.bump_timer, 0);
  street.landed_flag = 0;
  // The first call left the car at 180, so the landing flag is the only difference: a gap of 68
  // counts now and did not before.
  CollideTrafficCar();
  EXPECT_EQ(street.bump_timer, 1);
}

// For y 103 the sum is 103 + 32 - 8 = 127, level with the car's top, and the rider bounces; 102
// gives 126 and the jump goes on.
TEST_F(TrafficTest, OffTheRoofOnlyWhenLowEnough) {
  struct Case {
    int16_t rider_y;  // bottom = y + 32
    bool bounces;
  };
  const Case cases[] = {{103, true}, {102, false}};  // bottom - 8 against the car's top, 127
  for (const Case& c : cases) {
    street.rider_lane = 0;
    street.rider_sprite.y = c.rider_y;
    street.jump_state = JUMP_UP;
    // Any frame but 4 would do: it shows whether the jump was restarted or left alone.
    street.jump_frame = 17;
    Car(0, 150, -1);
    CollideTrafficCar();
    EXPECT_EQ(street.jump_frame, c.bounces ? 4 : 17);
    EXPECT_EQ(street.jump_state, c.bounces ? JUMP_PLAIN : JUMP_UP);
  }
}

TEST_F(TrafficTest, ADropFromALedgeCountsAsTheFarLane) {
  street.on_ledge = 1;
  street.rider_lane = 1;
  // 110 + 32 - 8 = 134 is below the far car's top at 127, so once the rider counts as far lane he
  // bounces off the roof.
  street.rider_sprite.y = 110;
  street.jump_state = JUMP_DOWN;
  Car(0, 150, -1);
  CollideTrafficCar();
  EXPECT_EQ(street.rider_lane, 0);
  EXPECT_EQ(street.on_ledge, 0);
  EXPECT_EQ(street.jump_frame, 4);
  // On a ledge without a drop the rider is not tested at all.
  street.on_ledge = 1;
  street.jump_state = JUMP_NONE;
  Car(0, 150, -1);
  CollideTrafficCar();
  EXPECT_EQ(street.bump_timer, 0);
}

TEST_F(TrafficTest, FarLaneCarsHaltAtWalls) {
  // Keeps the rider out of the car's lane, so only the map can halt it.
  street.rider_lane = 1;
  // With no scroll, screen x equals lap x, and a map word covers 16 pixels: x 250 falls in column
  // 15.
  street.scroll_x = 0;
  map_words[250 / 16] = MAP_WALL;
  Car(0, 250, -1);  // an oncoming car looks at its own x
  CollideTrafficCar();
  EXPECT_EQ(street.car_halted, 1);
  // A halted car is set back 16 against its direction: 250 to 266 here, 200 to 184 for the one
  // from behind.
  EXPECT_EQ(street.car_sprite.x, 266);
  PlainLap();
  map_words[(200 + 32 + 16) / 16] = MAP_BLOCK;  // from behind: x + 32 + 2 w
  Car(0, 200, 1);
  CollideTrafficCar();
  EXPECT_EQ(street.car_halted, 1);
  EXPECT_EQ(street.car_dir, -1);
  EXPECT_EQ(street.car_sprite.x, 184);
  Car(1, 250, -1);  // near-lane cars pass walls
  map_words[250 / 16] = MAP_WALL;
  CollideTrafficCar();
  EXPECT_EQ(street.car_halted, 0);
}

// A car from behind looks at the column under x + 32 + 2w exactly: a
// block starting at pixel 256 halts the car whose look-ahead reaches 256,
// not the one a pixel short of it.
TEST_F(TrafficTest, ACarFromBehindLooksAheadThirtyTwoPlusTwiceItsWidth) {
  struct Case {
    uint16_t w;  // bytes
    int16_t x;
    bool halts;
  };
  // Width 8 at x 208 gives 208 + 32 + 16 = 256, column 16, where the block is; at 207 it gives
  // 255, column 15. Widths 5 and 10 show that the width is really doubled, not a constant 16
  // added.
  const Case cases[] = {{8, 208, true},  {8, 207, false}, {5, 214, true},
                        {5, 213, false}, {10, 204, true}, {10, 203, false}};
  for (const Case& c : cases) {
    PlainLap();
    street.rider_lane = 1;
    street.scroll_x = 0;
    map_words[256 / 16] = MAP_BLOCK;
    Car(0, c.x, 1);
    // Must follow Car(), which sets the width to 8.
    street.car_sprite.w = c.w;
    CollideTrafficCar();
    EXPECT_EQ(street.car_halted, c.halts ? 1 : 0) << "width " << c.w << " at x " << c.x;
    EXPECT_EQ(street.car_sprite.x, c.halts ? c.x - 16 : c.x) << "width " << c.w << " at x " << c.x;
  }
}

// ---- The rival ----

class RivalTest : public TrafficTest {};

TEST_F(RivalTest, MovesTowardsItsTopSpeedAndStandsAtTheEnd) {
  street.rider_progress = 132;
  MoveRival();
  EXPECT_EQ(street.rival_progress, 200);
  EXPECT_EQ(street.rival_sprite.x, 200);  // 64 ahead of the rider's 132 + 4
  EXPECT_EQ(street.rival_speed, 5);
  street.rival_speed = 14;
  MoveRival();
  // Above its top speed the rival loses one a call, but at the end of the route it stops at once.
  EXPECT_EQ(street.rival_speed, 13);
  street.rival_segments = ROUTE_SEGMENTS;
  MoveRival();
  EXPECT_EQ(street.rival_speed, 0);
}

TEST_F(RivalTest, ItsLapPositionWrapsBothWays) {
  street.rival_position = 3198;
  street.rival_speed = 4;
  MoveRival();
  // 3198 + 4 = 3202, and a lap is 3200 long, leaving 2 and one more lap.
  EXPECT_EQ(street.rival_position, 2);
  EXPECT_EQ(street.rival_laps, 1);
  // A finished rival pushed back goes below its lap's start.
  street.rival_segments = ROUTE_SEGMENTS;
  // The step uses the speed held on entry: the position moves by -1 although a finished rival's
  // speed is set to 0 in MoveRival.
  street.rival_speed = -1;
  street.rival_position = 0;
  MoveRival();
  EXPECT_EQ(street.rival_position, 3199);
  EXPECT_EQ(street.rival_laps, 0);
}

TEST_F(RivalTest, ComesBackIntoViewAtTheNearerEdge) {
  struct Case {
    int16_t x;
    int16_t enters;
  };
  // The choice of edge changes between 110 and 111. Entering at -93 moves the rival by -203, so
  // progress and lap position drop to 797; entering at 318 from 111 adds 207 to both.
  const Case cases[] = {{110, -93}, {111, 318}, {-94, -93}, {319, 318}};
  for (const Case& c : cases) {
    street.rival_visible = 0;
    street.rival_sprite.x = c.x;
    street.rival_progress = 1000;
    street.rival_position = 1000;
    DrawRival();
    EXPECT_EQ(street.rival_visible, 1);
    EXPECT_EQ(street.rival_sprite.x, c.enters);
    EXPECT_EQ(street.rival_progress, 1000 - (c.x - c.enters));
    EXPECT_EQ(street.rival_position, 1000 - (c.x - c.enters));
  }
  street.rival_sprite.x = 150;
  // The car need not cover the rival: it stands at 0 and the rival at 150, yet he goes out of
  // view.
  Car(1, 0, -1);  // hidden behind a near-lane car
  DrawRival();
  EXPECT_EQ(street.rival_visible, 0);
  street.car_active = 0;
  // One pixel further left than -94, which the table above still brings into view.
  street.rival_sprite.x = -95;
  DrawRival();
  EXPECT_EQ(street.rival_visible, 0);
}

// Touching reaches 64 from x 120, so 184 hits and 185 does not. Each touch moves rival and rider
// apart by a single step of 16 a call. On the roof, 116 + 32 - 8 = 140 equals RIVAL_Y and restarts
// the jump at 4; 115 passes above.
TEST_F(RivalTest, CollisionsInTheNearLane) {
  struct Case {
    int16_t rival_x;
    uint8_t jump;
    int16_t rider_y;
    // expected
    int16_t rider_speed, rival_speed, rival_x_after;
    uint16_t scroll_x;
    uint8_t bump;
    uint16_t jump_frame;
  };
  const Case cases[] = {
      // into its back: the rival drives off
      {.rival_x = 184,
       .jump = 0,
       .rider_y = 124,
       .rider_speed = 0,
       .rival_speed = 7,
       .rival_x_after = 200,
       .scroll_x = 1000 - 16,
       .bump = 1,
       .jump_frame = 0},
      // 185 - 120 = 65 > 64: no touch
      {.rival_x = 185,
       .jump = 0,
       .rider_y = 124,
       .rider_speed = 6,
       .rival_speed = 12,
       .rival_x_after = 185,
       .scroll_x = 1000,
       .bump = 0,
       .jump_frame = 0},
      // alongside, ahead of it: push past
      {.rival_x = 100,
       .jump = 0,
       .rider_y = 124,
       .rider_speed = 10,
       .rival_speed = 11,
       .rival_x_after = 84,
       .scroll_x = 1000 + 16,
       .bump = 0,
       .jump_frame = 0},
      // on its roof: on from step 4
      {.rival_x = 150,
       .jump = 1,
       .rider_y = 116,
       .rider_speed = 6,
       .rival_speed = 12,
       .rival_x_after = 150,
       .scroll_x = 1000,
       .bump = 0,
       .jump_frame = 4},
      // above it
      {.rival_x = 150,
       .jump = 1,
       .rider_y = 115,
       .rider_speed = 6,
       .rival_speed = 12,
       .rival_x_after = 150,
       .scroll_x = 1000,
       .bump = 0,
       .jump_frame = 9},
  };
  for (const Case& c : cases) {
    // CollideRival changes speeds, scroll, positions and the bump timer, so every row sets them
    // afresh.
    street.scroll_x = 1000;
    street.rider_lane = 1;
    street.rider_speed = 6;
    street.rival_speed = 12;
    street.rival_visible = 1;
    street.rival_sprite.x = c.rival_x;
    street.rival_sprite.y = RIVAL_Y;
    street.rider_sprite.y = c.rider_y;
    street.jump_state = c.jump;
    street.jump_frame = 9;
    street.bump_timer = 0;
    CollideRival();
    EXPECT_EQ(street.rider_speed, c.rider_speed) << c.rival_x;
    EXPECT_EQ(street.rival_speed, c.rival_speed) << c.rival_x;
    EXPECT_EQ(street.rival_sprite.x, c.rival_x_after) << c.rival_x;
    EXPECT_EQ(street.scroll_x, c.scroll_x) << c.rival_x;
    EXPECT_EQ(street.bump_timer, c.bump) << c.rival_x;
    // Rows without a jump ignore their own jump_frame: the 9 set above must survive.
    EXPECT_EQ(street.jump_frame, c.jump ? c.jump_frame : 9);
  }
}

TEST_F(RivalTest, NothingInTheFarLaneOrOnALedge) {
  street.rival_visible = 1;
  // Only 30 from x 120, well within touch, so the lane or the ledge alone must prevent the bump.
  street.rival_sprite.x = 150;
  street.rider_lane = 0;
  CollideRival();
  EXPECT_EQ(street.bump_timer, 0);
  street.rider_lane = 1;
  street.on_ledge = 1;
  CollideRival();
  EXPECT_EQ(street.bump_timer, 0);
}

// ---- The race: these end the level, so each runs in a child process ----

class RaceTest : public TrafficTest {
 protected:
  RaceTest() : machine_(pc::Config{}) {}
  // Runs the base set-up explicitly, as the override replaces it, then installs the handlers that
  // ending the level takes down.
  void SetUp() override {
    TrafficTest::SetUp();
    SetTickPeriods(test::FRAME_CLOCKS_60HZ);
    InstallStreetHandlers();
  }
  // Reads one byte of the handoff block in plane 0 of video memory, where the finished level
  // leaves its strikes and bonus.
  uint8_t Block(int offset) { return pc::TheMachine().ega.plane[0][HANDOFF_OFFSET + offset]; }
  pc::MachineScope machine_;
};

TEST_F(RaceTest, SegmentsCountOneAFrameForEachRacer) {
  street.rider_progress = 600;
  street.rival_progress = 290;
  RouteFinishTests();
  // A segment is 280 long and one call counts only one: 600 becomes 320, which still holds another
  // segment for the next call. The base takes up the 280 removed.
  EXPECT_EQ(street.rider_progress, 320);
  EXPECT_EQ(street.rider_progress_base, 280);
  EXPECT_EQ(street.rider_segments, 2);
  EXPECT_EQ(street.rival_progress, 10);
  EXPECT_EQ(street.rival_segments, 2);
}

TEST_F(RaceTest, TheRivalFinishingFirstTakesTheBonus) {
  street.rival_segments = ROUTE_SEGMENTS - 1;
  street.rival_progress = 280;
  RouteFinishTests();
  EXPECT_EQ(street.rival_segments, ROUTE_SEGMENTS);
  EXPECT_EQ(street.rival_speed, 0);
  EXPECT_EQ(street.race_result, 0);
  // Standing at the end in view, further off than x 120: nobody counts.
  street.rival_visible = 1;
  street.rival_sprite.x = 121;
  // 300 would be enough for a segment, so the count staying at 1 shows that the finished rival
  // blocks it.
  street.rider_progress = 300;
  RouteFinishTests();
  EXPECT_EQ(street.rider_segments, 1);
}

TEST_F(RaceTest, TheRidersLastSegmentFinishesWithTheBonus) {
  street.strike_total = 2;
  street.rider_segments = ROUTE_SEGMENTS - 1;
  street.rider_progress = 280;
  EXPECT_EXIT(RouteFinishTests(), ::testing::ExitedWithCode(0), "");
  // EXPECT_EXIT runs the call in a child process, so what it writes reaches this check only
  // through video memory shared with the child.
  EXPECT_EQ(Block(STRIKE_COUNT_AT), 2);
  // race_result is left as the set-up made it; the tests below that set it to 0 expect no bonus.
  EXPECT_EQ(Block(RACE_BONUS_AT), 1);
  EXPECT_EQ(pc::GetVector(0x1C), StreetTickIsr);  // only the child removed them
}

TEST_F(RaceTest, PassingTheFinishedRivalEndsWithoutTheBonus) {
  street.rival_segments = ROUTE_SEGMENTS;
  street.race_result = 0;
  street.rival_visible = 1;
  // 120 is the last x that counts as passed; at 121 the route goes on.
  street.rival_sprite.x = 120;
  EXPECT_EXIT(RouteFinishTests(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Block(RACE_BONUS_AT), 0);
}

TEST_F(RaceTest, RunningIntoTheFinishedRivalsBackEndsTheRoute) {
  street.rival_segments = ROUTE_SEGMENTS;
  street.race_result = 0;
  street.rider_lane = 1;
  street.rival_visible = 1;
  // 180 - 120 = 60 is within the touching distance of 64. With the rival finished, the touch ends
  // the level from CollideRival itself, without RouteFinishTests.
  street.rival_sprite.x = 180;
  EXPECT_EXIT(CollideRival(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Block(RACE_BONUS_AT), 0);
}

}  // namespace
}  // namespace streets

/*
 * Checks the map lookup, the lap moves and the life of a goody against a lap whose words the tests
 * fill themselves. The goody tests set the sprite, the lane and scroll_delta in the shared street
 * state and run one UpdateGoody per Frame, so scroll_x stays where the test put it. Results are
 * read from that state, or from StreetBuffer for the drawing.
 */
#include <gtest/gtest.h>

#include "streets/street_map.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::SolidPicture;
using test::StreetColourAt;

using test::FreshLevel;
using test::PlainLap;

class StreetMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    for (int k = 0; k < MAP_WORDS; k++) map_words[k] = static_cast<uint16_t>(k);  // word k reads k
  }
};

TEST_F(StreetMapTest, MapWordUnderAScreenX) {
  struct Case {
    uint16_t scroll_x;
    int16_t x;
    uint16_t column;
  };
  // The column is (scroll_x + x) mod 3200, divided by 16: 3000 + 319 = 3319 is pixel 119, word 7.
  // The look-ahead is asked 16 further left, so it must land on the same word.
  const Case cases[] = {
      {0, 0, 0},      {0, 15, 0},   {0, 16, 1},     {3190, 20, 0},  // past the lap's end
      {10, -40, 198}, {0, -1, 199}, {3199, 0, 199}, {3199, 1, 0},  {100, 319, 26}, {3000, 319, 7},
  };
  for (const Case& c : cases) {
    street.scroll_x = c.scroll_x;
    EXPECT_EQ(ReadMapWordAt(c.x), c.column) << "scroll " << c.scroll_x << " x " << c.x;
    EXPECT_EQ(ReadMapWordAhead(static_cast<int16_t>(c.x - 16)), c.column);
  }
}

TEST_F(StreetMapTest, AdvanceWrapsAtTheLapAndCountsIt) {
  street.scroll_x = 3195;
  street.rider_speed = 13;
  street.rider_progress = 100;
  AdvanceScroll();
  // 3195 + 13 = 3208 passes the lap's 3200 and leaves 8. The progress does not wrap with it: 100 +
  // 13 = 113.
  EXPECT_EQ(street.scroll_x, 8);
  EXPECT_EQ(street.rider_laps, 1);
  EXPECT_EQ(street.rider_progress, 113);
}

TEST_F(StreetMapTest, PushesForwardWrapAndBackwardStopAtTheStart) {
  street.scroll_x = 3190;
  MoveStreetForward(16);
  EXPECT_EQ(street.scroll_x, 6);
  EXPECT_EQ(street.rider_laps, 1);
  street.rider_progress = 50;
  EXPECT_TRUE(MoveStreetBack(16));  // would go past 0: stays at 0, no wrap
  EXPECT_EQ(street.scroll_x, 0);
  EXPECT_EQ(street.rider_laps, 1);
  EXPECT_EQ(street.rider_progress, 34);  // the progress takes the whole move
  street.scroll_x = 8;
  EXPECT_FALSE(MoveStreetBack(8));
  EXPECT_EQ(street.scroll_x, 0);
}

// ---- Goodies ----

class GoodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    PlainLap();
    street.rider_sprite.x = 128;
    street.rider_sprite.y = 123;
    street.rider_lane = 0;
  }
  // A goody flag on the column that enters at the right edge now.
  void FlagEnteringColumn() { map_words[(street.scroll_x / 16 + 20) % 200] = 0x04; }
  void Frame(int16_t advance) {
    street.scroll_delta = advance;
    UpdateGoody();
  }
};

TEST_F(GoodyTest, KindsComeInTurnAtFlaggedColumns) {
  // From the start value: shield, repair, none, boost, shield ...
  const uint16_t expected[] = {GOODY_SHIELD, GOODY_REPAIR, GOODY_NONE, GOODY_BOOST, GOODY_SHIELD};
  for (uint16_t kind : expected) {
    // The kind moves on only while no goody is on the street, so the one from the round before is
    // put away first.
    street.goody_active = 0;
    street.scroll_x = 0;
    FlagEnteringColumn();
    Frame(0);
    EXPECT_EQ(street.goody_kind, kind);
    EXPECT_EQ(street.goody_active, kind != GOODY_NONE ? 1 : 0);
    map_words[20] = 0;
  }
}

TEST_F(GoodyTest, EntersAtTheRightEdgeAndScrollsWithTheStreet) {
  street.scroll_x = 5;
  FlagEnteringColumn();
  Frame(0);
  ASSERT_EQ(street.goody_active, 1);
  EXPECT_EQ(street.goody_sprite.x, 315);  // 320 - (scroll_x mod 16)
  Frame(10);
  EXPECT_EQ(street.goody_sprite.x, 305);
}

TEST_F(GoodyTest, TheLapWrapMovesItByTheTrueAdvance) {
  street.goody_active = 1;
  street.goody_sprite.x = 200;
  // The delta is -3188, more than half a lap back, so 3200 is added and the goody moves 12 to the
  // left. Taken as it stands, it would throw the goody far to the right and drop it.
  Frame(static_cast<int16_t>(12 - 3200));  // scroll_x went from 3190 to 2
  EXPECT_EQ(street.goody_active, 1);
  EXPECT_EQ(street.goody_sprite.x, 188);
}

TEST_F(GoodyTest, LeavesAtEitherEdge) {
  street.goody_active = 1;
  // Moved by 12 it stands at -16, where its 16 pixels are wholly off the screen. In the second
  // half 320 is the first x beyond the right edge, so it goes without moving.
  street.goody_sprite.x = -4;
  Frame(12);
  EXPECT_EQ(street.goody_active, 0);
  street.goody_active = 1;
  street.goody_sprite.x = 320;
  Frame(0);
  EXPECT_EQ(street.goody_active, 0);
}

TEST_F(GoodyTest, CaughtOnlyInTheFarLaneWithinTheWindow) {
  struct Case {
    uint8_t lane;
    int16_t goody_x, rider_x, rider_y;
    bool caught;
  };
  // Both ends of the window count. With the rider at 128, a goody at 176 reaches to 176 - 48 = 128
  // and is caught, one at 177 is not; on the other side 124 + 4 = 128 is caught and 123 is not.
  const Case cases[] = {
      {0, 150, 128, 107, true},  {0, 150, 128, 123, false},  // on the ground: too low
      {0, 150, 128, 56, true},   {0, 150, 128, 55, false},  {0, 150, 128, 112, true},
      {0, 176, 128, 100, true},  {0, 177, 128, 100, false}, {0, 124, 128, 100, true},
      {0, 123, 128, 100, false}, {1, 150, 128, 100, false},  // never from the near lane
  };
  for (const Case& c : cases) {
    street.rider_lane = c.lane;
    street.rider_sprite.x = c.rider_x;
    street.rider_sprite.y = c.rider_y;
    street.goody_active = 1;
    street.goody_kind = GOODY_SHIELD;
    street.goody_sprite.x = c.goody_x;
    street.shield_state = 0;
    Frame(0);
    EXPECT_EQ(street.shield_state == 1, c.caught) << c.goody_x << " " << c.rider_y;
  }
}

TEST_F(GoodyTest, Effects) {
  street.rider_sprite.y = 100;
  auto catch_kind = [&](uint16_t kind) {
    street.goody_active = 1;
    street.goody_kind = kind;
    // A goody at 150 takes a rider between 102 and 154, so the one at 128 catches it in the same
    // frame.
    street.goody_sprite.x = 150;
    Frame(0);
  };
  street.boost_state = 1;
  street.boost_timer = 3;
  catch_kind(GOODY_BOOST);  // restarts the boost
  EXPECT_EQ(street.boost_timer, GOODY_FRAMES);
  catch_kind(GOODY_SHIELD);
  EXPECT_EQ(street.shield_state, 1);
  EXPECT_EQ(street.shield_timer, GOODY_FRAMES);
  street.strike_total = 2;
  catch_kind(GOODY_REPAIR);
  EXPECT_EQ(street.strike_total, 1);
  street.strike_total = 0;
  catch_kind(GOODY_REPAIR);
  EXPECT_EQ(street.strike_total, 0);  // never below 0
}

// Each kind shows its own picture at the goody's place, y 96: boost
// picture 2, shield 0, repair 1.
TEST_F(GoodyTest, EachKindShowsItsPicture) {
  // Colour k + 1 tells the pictures from one another and from the 0 of the cleared buffer.
  for (int k = 0; k < 3; k++) SolidPicture(goody_picture_buffers[k], 2, 16, static_cast<uint8_t>(k + 1));
  struct Case {
    uint16_t kind;
    int picture;
  };
  for (const Case& c : {Case{GOODY_BOOST, 2}, Case{GOODY_SHIELD, 0}, Case{GOODY_REPAIR, 1}}) {
    std::memset(StreetBuffer, 0, sizeof StreetBuffer);
    street.scroll_x = 3;
    street.goody_active = 1;
    street.goody_kind = c.kind;
    street.goody_sprite.x = 200;
    street.rider_lane = 1;  // not caught
    Frame(0);
    EXPECT_EQ(StreetColourAt(200, 96), c.picture + 1) << "kind " << c.kind;
    EXPECT_EQ(StreetColourAt(215, 111), c.picture + 1) << "kind " << c.kind;
    EXPECT_EQ(StreetColourAt(200, 95), 0) << "kind " << c.kind;
    EXPECT_EQ(StreetColourAt(216, 96), 0) << "kind " << c.kind;
  }
}

TEST_F(GoodyTest, AtSpeedZeroTheSameColumnComesBackWithTheNextKind) {
  street.scroll_x = 0;
  FlagEnteringColumn();
  Frame(0);
  ASSERT_EQ(street.goody_kind, GOODY_SHIELD);
  // With scroll_x 0 the goody enters at 320, which already counts as gone when the next frame does
  // not move it. The third frame finds the same flag again and turns shield into repair.
  Frame(0);  // at x 320: gone
  EXPECT_EQ(street.goody_active, 0);
  Frame(0);
  EXPECT_EQ(street.goody_kind, GOODY_REPAIR);
  EXPECT_EQ(street.goody_active, 1);
}

}  // namespace
}  // namespace streets

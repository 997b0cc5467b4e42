// The boomerang as the player sees it: where it is drawn, frame by frame,
// thrown either way, and that it is not drawn outside the hero's room.
#include <gtest/gtest.h>

#include <vector>

#include "common/handlers.h"
#include "foundry/foundry_state.h"
#include "foundry/frame_test_support.h"
#include "foundry/gags.h"
#include "foundry/moving_gags.h"

namespace foundry {

namespace {

using test::At;
using test::ColourBox;

constexpr int BOOMERANG_COLOUR = 3;

class BoomerangTest : public ::testing::Test {
 protected:
  BoomerangTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 6000;
    for (int room : {6, 7}) {
      for (int c = 0; c < ROOM_COLUMNS; c++) foundry.WalkMap[CellIndex(room, LOWER_ROW, c)] = 0;
    }
    test::PaintGag(2, 2, 8, 64, BOOMERANG_COLOUR);
    foundry.current_room = 6;
    foundry.rendered_room = 6;
    hero.y = LOWER_FLOOR_Y;
  }
  void Throw(int16_t x, int8_t walk_state) {
    hero.x = x;
    foundry.walk_state = walk_state;
    foundry.selected_gag = GAG_BOOMERANG;
    HandleUseKey();
    foundry.jump_active = 1;  // it passes the hero
  }
  void Frame() {
    test::ClearWorkBuffer();
    UpdateGagInProgress();
  }
  test::KeepSheets sheets_;
  SpriteRecord& hero = foundry.hero_sprite;
  SpriteRecord& boomerang = foundry.extra_sprite;
};

// Out 14, 12, ... 2, 0, back 2, 4, ...; 1 down at speed 4 and 2 at speed 2.
// Thrown right it starts at the hero's x + 24, thrown left at his x.
TEST_F(BoomerangTest, ItFliesOutTurnsAndComesBackEitherWayAsDrawn) {
  const int out[] = {14, 26, 36, 44, 50, 54, 56, 56, 54, 50, 44, 36, 26, 14, 0};
  const int dip[] = {0, 0, 0, 0, 0, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  struct Case {
    const char* what;
    int8_t walk_state;
    int start_x, sign;
  };
  const Case cases[] = {{"right", 1, 100 + 24, 1}, {"facing front: right", 0, 100 + 24, 1}, {"left", -1, 100, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    foundry.current_action = 0;
    Throw(100, c.walk_state);
    EXPECT_EQ(boomerang.x, c.start_x);
    EXPECT_EQ(boomerang.y, LOWER_FLOOR_Y + 8);
    for (int f = 0; f < 15; f++) {
      SCOPED_TRACE(f + 1);
      Frame();
      const int x = c.start_x + c.sign * out[f];
      const int y = LOWER_FLOOR_Y + 8 + dip[f];
      EXPECT_EQ(boomerang.x, x);
      EXPECT_EQ(boomerang.y, y);
      EXPECT_EQ(boomerang.seg, gag_pictures[2]);
      EXPECT_EQ(ColourBox(BOOMERANG_COLOUR), At(x, y, 16, 8));
    }
  }
}

// Over the room's edge it flies on unseen while the hero stays, and shows
// again when it comes back.
TEST_F(BoomerangTest, OutsideTheHerosRoomItIsNotDrawn) {
  Throw(280, 1);  // from 304: 318, then 330, that is 10 in room 7
  Frame();
  EXPECT_EQ(ColourBox(BOOMERANG_COLOUR), At(318, LOWER_FLOOR_Y + 8, 2, 8));  // clipped at the edge
  int unseen = 0;
  for (int f = 0; f < 30; f++) {
    Frame();
    if (foundry.boomerang_room != 7) break;
    EXPECT_EQ(ColourBox(BOOMERANG_COLOUR), test::NOWHERE) << f;
    unseen++;
  }
  EXPECT_EQ(unseen, 12);  // from 10 in room 7 out to 40 and back past 0
  ASSERT_EQ(foundry.current_action, GAG_BOOMERANG);
  EXPECT_EQ(foundry.boomerang_room, 6);
  EXPECT_EQ(ColourBox(BOOMERANG_COLOUR), At(318, LOWER_FLOOR_Y + 8 + 3, 2, 8));
}

}  // namespace

}  // namespace foundry

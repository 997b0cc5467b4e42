// The bounce as the player sees it: the hero's pictures and place frame by
// frame, drifting either way, and where walls and room ends turn him.
#include <gtest/gtest.h>

#include <vector>

#include "common/handlers.h"
#include "foundry/foundry_state.h"
#include "foundry/foundry_test_support.h"
#include "foundry/gags.h"
#include "foundry/moving_gags.h"

namespace foundry {

using test::MapCell;
using test::PutHero;

namespace {

class BounceTest : public ::testing::Test {
 protected:
  BounceTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    for (int room : {0, 2, 3, 6, 10}) {
      for (int c = 0; c < ROOM_COLUMNS; c++) MapCell(room, LOWER_ROW, c) = 0;
    }
    PutHero(6, 150);
  }
  void Frame(uint8_t key = 0) {
    if (key != 0) KeyTable[key] = 0xFF;
    UpdateGagInProgress();
    if (key != 0) KeyTable[key] = 0;
  }
  SpriteRecord& hero = foundry.hero_sprite;
};

// The first bounce rises on speeds -5 to 4 and lands on 5; the second on
// -6 to 5 and lands on 6. In the air the picture is 25 while the drift is
// to the right and 26 otherwise (also with no drift); 23 at each landing.
TEST_F(BounceTest, TheBouncesPicturesAndPlacesStepByStepEitherWay) {
  const int16_t ys[] = {131, 127, 124, 122, 121, 121, 122, 124, 127, 131, 136, 130,
                        125, 121, 118, 116, 115, 115, 116, 118, 121, 125, 130, 136};
  struct Case {
    const char* what;
    uint8_t first_key;
    int drift;  // per frame in the second bounce
    int picture_in_second;
  };
  for (const Case& c : {Case{"no key: to the right", 0, 1, 25}, Case{"Left once", SCAN_LEFT, -1, 26}}) {
    SCOPED_TRACE(c.what);
    ResetFoundryState();
    BuildWalkRowTable();
    for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(6, LOWER_ROW, col) = 0;
    PutHero(6, 150);
    foundry.bounce_step = 0;
    StartBounce();
    for (int f = 1; f <= 24; f++) {
      SCOPED_TRACE(f);
      Frame(f == 1 ? c.first_key : 0);
      int16_t x = 150;
      int picture = 26;
      if (f == 11 || f == 24) {
        picture = 23;
        if (f == 24) x = static_cast<int16_t>(150 + 12 * c.drift);
      } else if (f > 11) {
        x = static_cast<int16_t>(150 + (f - 11) * c.drift);
        picture = c.picture_in_second;
      }
      EXPECT_EQ(hero.y, ys[f - 1]);
      EXPECT_EQ(hero.x, x);
      EXPECT_EQ(hero.seg, hero_pictures[picture]);
    }
    EXPECT_EQ(foundry.bounce_step, 2 * c.drift);
  }
}

// A frame in the air at drift 3 or -3: walls reverse the drift (and the
// picture of that frame follows the new drift); past a room edge the hero
// goes on in the next room, except at the ends of the map, which reverse
// him after the picture is chosen.
TEST_F(BounceTest, WallsAndRoomEndsTurnTheBounceEitherWay) {
  struct Case {
    const char* what;
    uint16_t room;
    int16_t x, step;
    int wall_room, wall_column;  // -1: none
    uint16_t room_after;
    int16_t x_after, step_after;
    int picture;
  };
  const Case cases[] = {
      {"right into room 3", 2, 318, 3, -1, -1, 3, 1, 3, 25},
      {"left into room 2", 3, 1, -3, -1, -1, 2, 318, -3, 26},
      {"a wall ahead to the right", 6, 150, 3, 6, 19, 6, 153, -3, 26},
      {"a wall ahead to the left", 6, 150, -3, 6, 18, 6, 147, 3, 25},
      {"a wall at the next room's edge", 2, 318, 3, 3, 0, 3, 1, -3, 26},
      {"a wall at column 0 from x 0 or less", 3, 2, -3, 3, 0, 2, 319, 3, 25},
      {"the left end of room 0", 0, 1, -3, -1, -1, 0, -2, 3, 26},
      // Room 10's end reverses in the wall test and again at the room change.
      {"the right end of room 10", 10, 318, 3, -1, -1, 10, 321, 3, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFoundryState();
    BuildWalkRowTable();
    for (int room : {0, 2, 3, 6, 10}) {
      for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(room, LOWER_ROW, col) = 0;
    }
    if (c.wall_room >= 0) MapCell(c.wall_room, LOWER_ROW, c.wall_column) = CELL_WALL_F;
    PutHero(c.room, c.x);
    foundry.bounce_step = c.step;
    StartBounce();
    foundry.bounce_steer = c.step > 0 ? 1 : -1;
    foundry.bounce_height = 11;
    foundry.bounce_vspeed = -11;
    hero.y = 100;
    Frame();
    EXPECT_EQ(foundry.current_room, c.room_after);
    EXPECT_EQ(hero.x, c.x_after);
    EXPECT_EQ(hero.y, 89);
    EXPECT_EQ(foundry.bounce_step, c.step_after);
    EXPECT_EQ(foundry.bounce_steer, c.step_after > 0 ? 1 : -1);
    EXPECT_EQ(hero.seg, hero_pictures[c.picture]);
  }
}

// Each landing moves the drift one step toward the steering, to 3 at most
// either way.
TEST_F(BounceTest, TheDriftGrowsToThreeEitherWay) {
  for (auto [key, sign] : {std::pair<uint8_t, int>{SCAN_RIGHT, 1}, {SCAN_LEFT, -1}}) {
    SCOPED_TRACE(sign);
    ResetFoundryState();
    BuildWalkRowTable();
    for (int col = 0; col < ROOM_COLUMNS; col++) MapCell(6, LOWER_ROW, col) = 0;
    PutHero(6, 150);
    foundry.bounce_step = 0;
    StartBounce();
    Frame(key);
    std::vector<int> steps;
    for (int f = 0; f < 200 && steps.size() < 5; f++) {
      Frame();
      if (hero.seg == hero_pictures[23]) steps.push_back(foundry.bounce_step);
    }
    EXPECT_EQ(steps, (std::vector<int>{sign, 2 * sign, 3 * sign, 3 * sign, 3 * sign}));
  }
}

}  // namespace

}  // namespace foundry

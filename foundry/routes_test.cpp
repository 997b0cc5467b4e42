// Ways through the level in the running program, frame by frame with keys
// held: the elevator, a pick-up, a trapdoor through the floor, a catch, and
// the dip that wins the game.
#include <gtest/gtest.h>

#include "common/handlers.h"
#include "common/opaque_blit.h"
#include "foundry/foundry_test_support.h"

namespace foundry {

namespace {

class RouteTest : public test::RunningLevelTest {
 protected:
  // Frames with `key` held until `done`, at most `limit`.
  template <class Done>
  bool Until(Done done, std::initializer_list<uint8_t> keys = {}, int limit = 600) {
    for (int i = 0; i < limit; i++) {
      if (done()) return true;
      Frames(1, keys);
    }
    return done();
  }
  SpriteRecord& hero = foundry.hero_sprite;
};

TEST_F(RouteTest, UpTheElevatorForTheTrapdoorThenThroughTheFloorOfRoomOne) {
  // Right to the up elevator's door and up.
  ASSERT_TRUE(Until([&] { return hero.x >= 228; }, {SCAN_RIGHT}));
  ASSERT_TRUE(Until([&] { return foundry.elevator_ride == 1; }, {SCAN_UP}, 20));
  ASSERT_TRUE(Until([&] { return foundry.elevator_ride == 0; }, {}, 40));
  EXPECT_EQ(hero.y, UPPER_FLOOR_Y);
  // Left to the trapdoors, pick one up: its icon shows in the corner.
  ASSERT_TRUE(Until([&] { return hero.x <= 100; }, {SCAN_LEFT}));
  Frames(2);
  Frames(1, {SCAN_UP});
  EXPECT_EQ(foundry.selected_gag, GAG_DIP_ITEM);
  EXPECT_EQ(foundry.icon_sprite.seg, gag_icons[0]);
  // Right into room 1, to the middle of its upper floor, and lay it there.
  ASSERT_TRUE(Until([&] { return foundry.current_room == 1 && hero.x >= 140; }, {SCAN_RIGHT}, 200));
  Frames(2);
  Frames(1, {SCAN_SPACE});
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  ASSERT_TRUE(Until([&] { return foundry.fall_state == 1; }, {}, 5));
  ASSERT_TRUE(Until([&] { return foundry.fall_state == 0; }, {}, 20));
  EXPECT_EQ(foundry.current_room, 1);
  EXPECT_EQ(hero.y, LOWER_FLOOR_Y);
  EXPECT_EQ(foundry.hero_stunned, 1);
  EXPECT_EQ(foundry.pit_timer, NO_PIT_FALL);
  // Stunned for two seconds, then on into room 2, where the creature waits.
  ASSERT_TRUE(Until([&] { return foundry.hero_stunned == 0; }, {}, 200));
  const int8_t strikes = foundry.strike_total;
  ASSERT_TRUE(Until([&] { return foundry.strike_total != strikes; }, {SCAN_RIGHT}, 800));
  EXPECT_EQ(foundry.current_room, 0);
  EXPECT_EQ(hero.x, 16);
  EXPECT_EQ(hero.y, LOWER_FLOOR_Y);
}

using RouteDeathTest = RouteTest;

TEST_F(RouteDeathTest, ADipRightOfThePitsInRoomTenWinsTheGame) {
  auto win = [&] {
    PutHero(10, 232, LOWER_FLOOR_Y);
    foundry.selected_gag = GAG_DIP_ITEM;
    Frames(1, {SCAN_SPACE});  // the trapdoor laid under the hero's feet
    Frames(200);
    std::exit(3);  // no win
  };
  EXPECT_EXIT(win(), ::testing::ExitedWithCode(0), "");
}

TEST_F(RouteTest, ADipLeftOfThePitsInRoomTenComesUpInRoomNine) {
  PutHero(10, 40, LOWER_FLOOR_Y);
  foundry.selected_gag = GAG_DIP_ITEM;
  Frames(1, {SCAN_SPACE});
  ASSERT_TRUE(Until([&] { return foundry.dip_state == 0; }, {}, 60));
  EXPECT_EQ(foundry.current_room, 9);
  EXPECT_EQ(hero.x, 64 + 4);
  EXPECT_EQ(foundry.march_halted, 0);
}

}  // namespace

}  // namespace foundry

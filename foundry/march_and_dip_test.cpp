// The time-limit march, the dip and its climb out, the finale, the strike
// screens and the endings' exit codes.
#include "foundry/march_and_dip.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/handlers.h"
#include "common/song.h"
#include "foundry/foundry_test_support.h"
#include "foundry/strikes_and_endings.h"
#include "platform/machine.h"

namespace foundry {

namespace {

class MarchTest : public ::testing::Test {
 protected:
  MarchTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 1000;
  }
};

TEST_F(MarchTest, TheGroupStandsUntilTheDeadlineThenStepsEveryFortyFrames) {
  foundry.march_deadline = 1100;
  foundry.march_frame_count = 40;
  UpdateTimeLimitMarch();
  EXPECT_EQ(foundry.march_sprite.x, 0);
  EXPECT_EQ(foundry.march_frame_count, 40);  // the count runs on meanwhile
  tick_count = 1100;
  UpdateTimeLimitMarch();
  EXPECT_EQ(foundry.march_deadline, 0);
  EXPECT_EQ(foundry.march_sprite.x, 1);
  EXPECT_EQ(foundry.march_frame_count, 0);
  for (int frame = 1; frame <= 80; frame++) {
    foundry.march_frame_count++;
    UpdateTimeLimitMarch();
  }
  EXPECT_EQ(foundry.march_sprite.x, 3);
  foundry.march_halted = 1;
  foundry.march_frame_count = 40;
  UpdateTimeLimitMarch();
  EXPECT_EQ(foundry.march_sprite.x, 3);
}

TEST_F(MarchTest, AGraceDeadlineAcrossTheTickWrapStillHolds) {
  tick_count = 0xFF00;
  foundry.march_deadline = 0x0100;  // 512 ticks ahead
  foundry.march_frame_count = 50;
  UpdateTimeLimitMarch();
  EXPECT_EQ(foundry.march_sprite.x, 0);
}

class DipTest : public MarchTest {
 protected:
  void StartDipAt(uint16_t room, int16_t x) {
    foundry.current_room = room;
    foundry.rendered_room = room;
    foundry.hero_sprite.x = x;
    foundry.hero_sprite.y = LOWER_FLOOR_Y;
    foundry.dip_state = 1;
    foundry.walk_update_off = 1;
  }
};

TEST_F(DipTest, TheHeroSinksFiveFramesThenClimbsOutAtTheRoomsPlace) {
  StartDipAt(2, 100);
  for (int16_t y : {141, 144, 150, 156}) {
    UpdateDip();
    EXPECT_EQ(foundry.hero_sprite.y, y);
    EXPECT_EQ(foundry.input_locked, 1);
  }
  UpdateDip();
  EXPECT_EQ(foundry.dip_state, 2);
  EXPECT_EQ(foundry.hero_sprite.seg, blank_picture.data());
  EXPECT_EQ(foundry.hero_sprite.x, DipXTable[2] - 8);
  int16_t highest = LOWER_FLOOR_Y;
  for (int frame = 0; frame < 29; frame++) {
    UpdateDip();
    highest = std::min(highest, foundry.hero_sprite.y);
  }
  EXPECT_EQ(foundry.dip_state, 2);
  UpdateDip();
  EXPECT_EQ(foundry.dip_state, 0);
  EXPECT_EQ(foundry.hero_sprite.y, LOWER_FLOOR_Y);
  EXPECT_EQ(foundry.hero_sprite.x, DipXTable[2] - 8 + 4);
  EXPECT_EQ(highest, LOWER_FLOOR_Y - 45);
  EXPECT_EQ(foundry.input_locked, 0);
  EXPECT_EQ(foundry.walk_update_off, 0);
}

TEST_F(DipTest, InRoomTenADipLeftOfEightyEightComesUpInRoomNine) {
  StartDipAt(10, 84);
  foundry.RoomCreature[10].state = 0;
  for (int frame = 0; frame < 5; frame++) UpdateDip();
  EXPECT_EQ(foundry.current_room, 9);
  EXPECT_EQ(foundry.rendered_room, 9);
  EXPECT_EQ(foundry.hero_sprite.x, 64);
  EXPECT_EQ(foundry.dip_state, 2);
}

TEST_F(DipTest, InRoomTenADipRightOfEightyEightStartsTheFinale) {
  StartDipAt(10, 91);
  foundry.march_sprite.x = 60;
  for (int frame = 0; frame < 5; frame++) UpdateDip();
  EXPECT_EQ(foundry.current_room, 10);
  EXPECT_EQ(foundry.dip_state, 3);
  EXPECT_EQ(foundry.march_halted, 1);
  EXPECT_EQ(foundry.hero_draw_off, 1);
  EXPECT_EQ(foundry.finale_sprite.x, 60);
  for (int frame = 0; frame < 32; frame++) {
    UpdateDip();
    EXPECT_EQ(foundry.march_figures_off, frame + 1 >= 7 ? 1 : 0) << frame;
    EXPECT_EQ(foundry.march_extras_off, frame + 1 >= 32 ? 0 : 1) << frame;
  }
  EXPECT_EQ(foundry.finale_sprite.x, 60 + 1);
  EXPECT_EQ(foundry.finale_sprite.y, 180);
}

class StrikeScreenTest : public test::RunningLevelTest {
 protected:
  // Bucket icons on the page now shown, by their places.
  int IconsShown() {
    const uint16_t shown = back_page == PAGE0 ? PAGE1 : PAGE0;
    int icons = 0;
    for (int x = 48; x <= 240; x += 48) {
      bool any = false;
      for (int row = 20; row < 44; row++) {
        for (int b = 0; b < 4; b++) {
          for (int k = 0; k < 4; k++)
            any |= pc::TheMachine().ega.plane[k][shown + row * 40 + x / 8 + b] != 0;
        }
      }
      icons += any ? 1 : 0;
    }
    return icons;
  }
};

TEST_F(StrikeScreenTest, TheScreensShowTheStrikesAndLeaveTheSongSilenced) {
  for (int8_t strikes : {0, 1, 3, 4, 7}) {
    foundry.strike_total = strikes;
    const uint16_t start = tick_count;
    ShowStrikeScreen();
    EXPECT_EQ(IconsShown(), std::min<int>(strikes, 5));
    EXPECT_GE(static_cast<uint16_t>(tick_count - start), 512);
    EXPECT_EQ(song_silenced, 1);
  }
  foundry.strike_total = 4;
  ShowStrikeScreenOrEnd();  // returns below five
  EXPECT_EQ(IconsShown(), 4);
}

TEST_F(StrikeScreenTest, TheLoseTuneAlwaysEndsWithinItsSevenNotes) {
  std::memset(lose_tune, 0, sizeof lose_tune);  // as when the tune did not load
  InstallFoundryLoseSong();
  EXPECT_EQ(SongNoteAt(28).divisor, SONG_END);
  const uint8_t tune[] = {0x10, 0x20, 5, 0, 0xFF, 0xFF, 0, 0, 1, 2, 3};
  std::memcpy(lose_tune, tune, sizeof tune);
  InstallFoundryLoseSong();
  EXPECT_EQ(SongNoteAt(0).divisor, 0x2010);
  EXPECT_EQ(SongNoteAt(4).divisor, SONG_END);
  EXPECT_EQ(level_song[28], 0);  // left as copied
}

using EndingDeathTest = StrikeScreenTest;

TEST_F(EndingDeathTest, TheFifthStrikeEndsTheLevelWithCodeZero) {
  foundry.strike_total = 5;
  EXPECT_EXIT(ShowStrikeScreenOrEnd(), ::testing::ExitedWithCode(0), "");
}

TEST_F(EndingDeathTest, TheMarchAtItsLimitEndsTheLevelWithCodeZero) {
  foundry.march_sprite.x = MARCH_LIMIT_X;
  EXPECT_EXIT(UpdateTimeLimitMarch(), ::testing::ExitedWithCode(0), "");
}

TEST_F(EndingDeathTest, TheFinaleRunsSeventyFramesIntoTheWinEnding) {
  foundry.current_room = 10;
  foundry.hero_sprite.x = 200;
  foundry.dip_state = 1;
  auto finale = [] {
    for (int frame = 0; frame < 5 + 69; frame++) UpdateDip();
    std::exit(3);  // not over yet
  };
  EXPECT_EXIT(finale(), ::testing::ExitedWithCode(3), "");
  auto finale_and_one = [] {
    for (int frame = 0; frame < 5 + 70; frame++) UpdateDip();
    std::exit(3);
  };
  EXPECT_EXIT(finale_and_one(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace foundry

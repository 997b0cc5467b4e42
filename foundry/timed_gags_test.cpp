// The timed gags, the slide and the slow walk: how long each runs, what it
// locks, and how it ends.
#include "foundry/timed_gags.h"

#include <gtest/gtest.h>

#include "common/handlers.h"
#include "foundry/gags.h"
#include "foundry/hero.h"
#include "foundry/foundry_state.h"

namespace foundry {

namespace {

class TimedGagTest : public ::testing::Test {
 protected:
  TimedGagTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 1000;
    PutHero(6, 100, LOWER_FLOOR_Y);
  }
  void PutHero(uint16_t room, int16_t x, int16_t y) {
    foundry.current_room = room;
    foundry.rendered_room = room;
    foundry.hero_sprite.x = x;
    foundry.hero_sprite.y = y;
  }
  void Use(uint16_t gag) {
    foundry.selected_gag = gag;
    HandleUseKey();
  }
  // Frames of the gag system while the action runs (ticks advance `ticks` a frame).
  int FramesOfAction(int ticks_per_frame = 5, int limit = 2000) {
    int frames = 0;
    while (foundry.current_action != 0 && frames < limit) {
      UpdateGagInProgress();
      tick_count = static_cast<uint16_t>(tick_count + ticks_per_frame);
      frames++;
    }
    return frames;
  }
  SpriteRecord& hero = foundry.hero_sprite;
};

TEST_F(TimedGagTest, TheBlastRunsTwentyFiveFramesThenTheHeroStandsFront) {
  Use(GAG_BLAST);
  EXPECT_EQ(foundry.input_locked, 1);
  EXPECT_EQ(foundry.hero_draw_off, 1);
  EXPECT_EQ(FramesOfAction(), 25 + 1);  // the frame after the last picture ends it
  EXPECT_EQ(hero.seg, hero_pictures[17]);
  EXPECT_EQ(foundry.input_locked, 0);
  EXPECT_EQ(foundry.hero_draw_off, 0);
  EXPECT_EQ(foundry.walk_update_off, 0);
}

TEST_F(TimedGagTest, TheHideShowsFiveEntryPicturesThenHidesFor134Frames) {
  foundry.walk_state = -1;
  Use(GAG_HIDE);
  EXPECT_EQ(foundry.hidden_state, 1);
  EXPECT_EQ(foundry.input_locked, 0);
  for (int frame = 0; frame < 5; frame++) {
    HandleUseKey();  // Use does nothing in the entry pictures
    EXPECT_EQ(foundry.jump_active, 0);
    UpdateGagInProgress();
  }
  EXPECT_EQ(foundry.hide_step, 5);
  int hidden = 0;
  while (foundry.current_action == GAG_HIDE) {
    UpdateGagInProgress();
    if (foundry.current_action == GAG_HIDE) {
      EXPECT_EQ(hero.seg, blank_picture.data());
      hidden++;
    }
  }
  EXPECT_EQ(hidden, 134);
  EXPECT_EQ(foundry.hidden_state, 2);
  EXPECT_EQ(hero.seg, hero_pictures[18]);  // facing the way he last went
}

TEST_F(TimedGagTest, UseJumpsOutOfTheHideOnceItsEntryIsOver) {
  Use(GAG_HIDE);
  for (int frame = 0; frame < 5; frame++) UpdateGagInProgress();
  HandleUseKey();
  EXPECT_EQ(foundry.jump_active, 1);
  EXPECT_EQ(foundry.current_action, GAG_HIDE);
}

TEST_F(TimedGagTest, TheReversalRunsFiveSecondsAndTakesWhateverGagIsInHand) {
  foundry.walk_state = 2;
  foundry.hero_speed = 4;
  Use(GAG_REVERSAL);
  EXPECT_EQ(foundry.reversed_walk, 1);
  EXPECT_EQ(foundry.hero_speed, -4);
  const uint16_t start = foundry.reversal_start;
  tick_count = static_cast<uint16_t>(tick_count + 100);
  HandleUseKey();  // a second Use changes nothing
  EXPECT_EQ(foundry.reversal_start, start);
  EXPECT_EQ(foundry.hero_speed, -4);
  HandleDownKey();                 // throws gag 9 away; the reversal runs on
  foundry.selected_gag = GAG_REACH;  // a gag picked up meanwhile
  tick_count = static_cast<uint16_t>(start + 5 * 256 - 1);
  UpdateGagInProgress();
  EXPECT_EQ(foundry.reversal_active, 1);
  tick_count = static_cast<uint16_t>(start + 5 * 256);
  UpdateGagInProgress();
  EXPECT_EQ(foundry.reversal_active, 0);
  EXPECT_EQ(foundry.reversed_walk, 0);
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  EXPECT_EQ(foundry.walk_state, 0);
}

TEST_F(TimedGagTest, TheExtraPoseLastsFiveSeconds) {
  Use(GAG_EXTRA_POSE);
  EXPECT_EQ(FramesOfAction(5), (5 * 256 + 4) / 5 + 1);
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  EXPECT_EQ(foundry.input_locked, 0);
}

// The high byte of the tick difference is read unsigned: a time stamped
// more than 128 seconds ago has passed, and one just short of the time not.
TEST_F(TimedGagTest, TimersEndOnceTheirTimeHasPassedHoweverLongAgo) {
  enum Timer { REVERSAL, EXTRA_POSE, SLOW_WALK };
  struct Case {
    Timer timer;
    uint16_t since;
    bool ended;
  };
  const Case cases[] = {
      {REVERSAL, 5 * 256 - 1, false},   {REVERSAL, 0x8000, true},   {REVERSAL, 0xFFFF, true},
      {EXTRA_POSE, 5 * 256 - 1, false}, {EXTRA_POSE, 0x8000, true}, {EXTRA_POSE, 0xFF00, true},
      {SLOW_WALK, 255, false},          {SLOW_WALK, 0x8000, true},  {SLOW_WALK, 0xFF00, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer << " " << c.since);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(6, 100, LOWER_FLOOR_Y);
    tick_count = 1000;
    foundry.walk_state = 2;
    bool ended = false;
    if (c.timer == REVERSAL) {
      Use(GAG_REVERSAL);
      tick_count = static_cast<uint16_t>(1000 + c.since);
      UpdateGagInProgress();
      ended = foundry.reversal_active == 0;
    } else {
      if (c.timer == EXTRA_POSE) {
        Use(GAG_EXTRA_POSE);
      } else {
        foundry.current_action = ACTION_SLOW_WALK;
        foundry.slow_start = tick_count;
      }
      tick_count = static_cast<uint16_t>(1000 + c.since);
      UpdateGagInProgress();
      ended = foundry.current_action == 0;
    }
    EXPECT_EQ(ended, c.ended);
  }
}

TEST_F(TimedGagTest, TheScriptedMoveRuns112FramesAndEndsOnTheFloorWhereItBegan) {
  Use(GAG_SCRIPTED_MOVE);
  EXPECT_EQ(FramesOfAction(), 112 + 1);
  EXPECT_EQ(hero.x, 100);
  EXPECT_EQ(hero.y, LOWER_FLOOR_Y);
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  EXPECT_EQ(foundry.input_locked, 0);
}

TEST_F(TimedGagTest, ASlideGoesThirtySixPixelsInEightFramesAndEndsInTheNinth) {
  for (auto [walk, moved] : {std::pair{2, 36}, {0, 36}, {-1, -36}}) {
    PutHero(6, 150, LOWER_FLOOR_Y);
    foundry.walk_state = static_cast<int8_t>(walk);
    foundry.current_action = ACTION_SLIDE;
    foundry.slide_speed = 8;
    foundry.slide_frame = 0;
    EXPECT_EQ(FramesOfAction(), 9) << walk;
    EXPECT_EQ(hero.x, 150 + moved) << walk;
  }
}

TEST_F(TimedGagTest, ASlideCrossesIntoTheNextRoomButNotOutOfTheStrip) {
  PutHero(3, 300, LOWER_FLOOR_Y);
  foundry.walk_state = 2;
  foundry.current_action = ACTION_SLIDE;
  foundry.slide_speed = 8;
  UpdateGagInProgress();
  EXPECT_EQ(foundry.current_room, 4);
  EXPECT_EQ(hero.x, 0);
  PutHero(4, 300, LOWER_FLOOR_Y);
  foundry.slide_speed = 8;
  UpdateGagInProgress();
  EXPECT_EQ(foundry.current_room, 4);
  EXPECT_EQ(hero.x, 308);
  EXPECT_EQ(foundry.slide_speed, 8);  // nothing more this frame
}

TEST_F(TimedGagTest, TheSlowWalkCreepsForASecondAgainstAReversal) {
  foundry.walk_state = 2;
  foundry.current_action = ACTION_SLOW_WALK;
  foundry.slow_start = tick_count;
  UpdateGagInProgress();
  EXPECT_EQ(foundry.hero_speed, 1);
  foundry.reversal_active = 1;
  foundry.reversal_start = tick_count;
  UpdateGagInProgress();
  EXPECT_EQ(foundry.hero_speed, -1);
  foundry.reversal_active = 0;
  tick_count = static_cast<uint16_t>(foundry.slow_start + 256);
  UpdateGagInProgress();
  EXPECT_EQ(foundry.current_action, 0);
  EXPECT_EQ(foundry.hero_speed, 4);
}

}  // namespace

}  // namespace foundry

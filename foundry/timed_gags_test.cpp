// The timed gags, the slide and the slow walk: how long each runs, what it
// locks, and how it ends.
#include "foundry/timed_gags.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/handlers.h"
#include "foundry/foundry_state.h"
#include "foundry/foundry_test_support.h"
#include "foundry/frame_test_support.h"
#include "foundry/gags.h"
#include "foundry/hero.h"

namespace foundry {

using test::PutHero;

namespace {

class TimedGagTest : public ::testing::Test {
 protected:
  TimedGagTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 1000;
    PutHero(6, 100, LOWER_FLOOR_Y);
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
  // Frame 0 once, then frames 1 to 3 eight times: 1 + 24 = 25.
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
    // Asked again after the update because the ending call puts a standing picture back and must
    // not count as hidden.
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
  // The jump does not end the hide; both are active together.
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
  HandleDownKey();                   // throws gag 9 away; the reversal runs on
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
  // Call n sees 5 * (n - 1) ticks, and 1280 are first reached at call 257: 256 posing frames and
  // the one that ends it.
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

// 22 opening steps and five passes of 18 make 112. The path gains 8 pixels and the ending takes
// them back, so x returns to 100.
TEST_F(TimedGagTest, TheScriptedMoveRuns112FramesAndEndsOnTheFloorWhereItBegan) {
  Use(GAG_SCRIPTED_MOVE);
  EXPECT_EQ(FramesOfAction(), 112 + 1);
  EXPECT_EQ(hero.x, 100);
  EXPECT_EQ(hero.y, LOWER_FLOOR_Y);
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  EXPECT_EQ(foundry.input_locked, 0);
}

TEST_F(TimedGagTest, ASlideGoesThirtySixPixelsInEightFramesAndEndsInTheNinth) {
  // 8 + 7 + ... + 1 = 36. Walk state 0 counts as rightward, and from x 150 no case reaches a room
  // edge.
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
  // 300 + 8 = 308 is past the edge at 304, so room 4 is entered at x 0, not at the overshoot.
  PutHero(3, 300, LOWER_FLOOR_Y);
  foundry.walk_state = 2;
  foundry.current_action = ACTION_SLIDE;
  foundry.slide_speed = 8;
  UpdateGagInProgress();
  EXPECT_EQ(foundry.current_room, 4);
  EXPECT_EQ(hero.x, 0);
  PutHero(4, 300, LOWER_FLOOR_Y);
  // The crossing frame counted the speed down to 7; 8 is set again so that the check below can
  // show it untouched.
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
  // A fresh stamp means no seconds have passed, so the reversal timer, run by the same update,
  // leaves the reversal on.
  foundry.reversal_start = tick_count;
  UpdateGagInProgress();
  EXPECT_EQ(foundry.hero_speed, -1);
  foundry.reversal_active = 0;
  // 256 ticks are exactly one second, the first difference that ends the walk; walk_state 2 then
  // gives the rightward speed 4.
  tick_count = static_cast<uint16_t>(foundry.slow_start + 256);
  UpdateGagInProgress();
  EXPECT_EQ(foundry.current_action, 0);
  EXPECT_EQ(foundry.hero_speed, 4);
}

// Each blast frame draws the hero's picture, then the overlay over it: 17
// under the blast picture, then 20, 21, 22 under picture 38, and that
// last three seven more times; the frame after draws nothing.
TEST_F(TimedGagTest, TheBlastsPicturesFrameByFrameAsDrawn) {
  test::KeepSheets sheets;
  test::PaintHero(17, 1);
  test::PaintHero(20, 2);
  test::PaintHero(21, 3);
  test::PaintHero(22, 4);
  test::PaintHero(38, 5, 12);            // only its top half shows
  test::PaintGag(5, 4, 24, 384, 6, 12);  // the blast, likewise
  PutHero(6, 101, LOWER_FLOOR_Y);
  Use(GAG_BLAST);
  std::vector<int> under = {1}, over = {6};
  for (int k = 0; k < 8; k++) {
    for (int colour : {2, 3, 4}) {
      under.push_back(colour);
      over.push_back(5);
    }
  }
  ASSERT_EQ(under.size(), 25u);
  for (int f = 0; f < 26; f++) {
    SCOPED_TRACE(f);
    test::ClearWorkBuffer();
    UpdateGagInProgress();
    if (f == 25) {  // the frame after ends it without drawing
      for (int colour = 1; colour <= 6; colour++) EXPECT_EQ(test::ColourBox(colour), test::NOWHERE);
      break;
    }
    EXPECT_EQ(test::ColourBox(over[f]), test::At(101, LOWER_FLOOR_Y, 32, 12));
    EXPECT_EQ(test::ColourBox(under[f]), test::At(101, LOWER_FLOOR_Y + 12, 32, 12));
  }
  EXPECT_EQ(foundry.hero_sprite.seg, hero_pictures[17]);
}

// The hide sinks through 39, 39, 40, 41, 42, shows nothing for 134 frames
// and ends facing the way the hero last went: 18 left, 16 right, 17 front.
TEST_F(TimedGagTest, TheHidesPicturesAndTheWayItEndsFacing) {
  struct Case {
    int8_t walk_state;
    int end_picture;
  };
  for (const Case& c : {Case{-1, 18}, Case{2, 16}, Case{0, 17}}) {
    SCOPED_TRACE(int(c.walk_state));
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(6, 100, LOWER_FLOOR_Y);
    foundry.walk_state = c.walk_state;
    Use(GAG_HIDE);
    std::vector<const uint8_t*> entry;
    for (int f = 0; f < 5; f++) {
      UpdateGagInProgress();
      entry.push_back(hero.seg);
    }
    EXPECT_EQ(entry, (std::vector<const uint8_t*>{hero_pictures[39], hero_pictures[39], hero_pictures[40],
                                                  hero_pictures[41], hero_pictures[42]}));
    for (int f = 0; f < 134; f++) {
      UpdateGagInProgress();
      ASSERT_EQ(hero.seg, blank_picture.data()) << f;
    }
    UpdateGagInProgress();
    EXPECT_EQ(foundry.current_action, 0);
    EXPECT_EQ(hero.seg, hero_pictures[c.end_picture]);
  }
}

// The pose: the hero standing front (17), and over him the 16 x 16
// overlay 8 pixels in from his left, at his top.
TEST_F(TimedGagTest, TheExtraPosesOverlayStandsAtTheHerosTopEightIn) {
  test::KeepSheets sheets;
  test::PaintHero(17, 1);
  test::PaintGag(4, 2, 16, 128, 2);
  for (auto [x, y] : {std::pair<int16_t, int16_t>{101, LOWER_FLOOR_Y}, {40, UPPER_FLOOR_Y}}) {
    SCOPED_TRACE(x);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(6, x, y);
    Use(GAG_EXTRA_POSE);
    test::ClearWorkBuffer();
    UpdateGagInProgress();
    EXPECT_EQ(hero.seg, hero_pictures[17]);
    EXPECT_EQ(test::ColourBox(2), test::At(x + 8, y, 16, 16));
    EXPECT_EQ(test::ColourBox(1), test::At(x, y, 32, 24));
    EXPECT_EQ(test::PixelColour(x + 8, y + 15), 2);  // drawn over the hero
    EXPECT_EQ(test::PixelColour(x + 7, y), 1);
    EXPECT_EQ(test::PixelColour(x + 24, y), 1);
    EXPECT_EQ(test::PixelColour(x + 8, y + 16), 1);
  }
}

// Step by step: 8, 7, ... 1 pixels in the pictures 20, 21, 22, 20, 21,
// 22, 20, 21; to the left when the hero faces left, otherwise to the right.
TEST_F(TimedGagTest, ASlideStepByStepEitherWay) {
  const int pictures[] = {20, 21, 22, 20, 21, 22, 20, 21};
  for (auto [walk, sign] : {std::pair{1, 1}, {0, 1}, {-2, -1}}) {
    SCOPED_TRACE(walk);
    PutHero(6, 150, LOWER_FLOOR_Y);
    foundry.walk_state = static_cast<int8_t>(walk);
    foundry.current_action = ACTION_SLIDE;
    foundry.slide_speed = 8;
    foundry.slide_frame = 0;
    int16_t x = 150;
    for (int f = 0; f < 8; f++) {
      UpdateGagInProgress();
      x = static_cast<int16_t>(x + sign * (8 - f));
      EXPECT_EQ(hero.x, x) << f;
      EXPECT_EQ(foundry.hero_speed, sign * (8 - f)) << f;
      EXPECT_EQ(hero.seg, hero_pictures[pictures[f]]) << f;
    }
    EXPECT_EQ(foundry.walk_state, walk == 0 ? 1 : walk);
  }
}

// Past x 304 (or below -12) the slide goes on in the next room, except at
// the strips' outer ends (rooms 4 and 10, 0 and 6), where the frame ends
// with the speed and picture as they were.
TEST_F(TimedGagTest, TheSlidesRoomEdgesEitherWay) {
  struct Case {
    uint16_t room;
    int16_t x;
    int8_t walk;
    uint16_t room_after;
    int16_t x_after, speed_after;
  };
  const Case cases[] = {
      {3, 296, 1, 4, 0, 7},   {3, 295, 1, 3, 303, 7}, {4, 296, 1, 4, 304, 8}, {10, 296, 1, 10, 304, 8},
      {7, -5, -1, 6, 307, 7}, {7, -4, -1, 7, -12, 7}, {6, -5, -1, 6, -13, 8}, {0, -5, -1, 0, -13, 8},
      {9, 300, 1, 10, 0, 7},  {1, -8, -1, 0, 304, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.room << " " << c.x);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(c.room, c.x, LOWER_FLOOR_Y);
    foundry.walk_state = c.walk;
    foundry.current_action = ACTION_SLIDE;
    foundry.slide_speed = 8;
    foundry.slide_frame = 0;
    UpdateGagInProgress();
    EXPECT_EQ(foundry.current_room, c.room_after);
    EXPECT_EQ(hero.x, c.x_after);
    EXPECT_EQ(foundry.slide_speed, c.speed_after);
    EXPECT_EQ(foundry.slide_frame, c.speed_after == 7 ? 1 : 0);
  }
}

// The move's path as the player sees it: 12 steps up and down in picture
// 47, 10 steps forward, then 18 steps of a loop four more times, pictures
// 48 and 47 in turn from step 12 on.
TEST_F(TimedGagTest, TheScriptedMoveFollowsItsPathStepByStep) {
  int dx[40] = {}, dy[40] = {};
  const int dy_up[12] = {-8, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7};
  const int dx_on[10] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
  const int dy_on[10] = {-3, -2, -1, 0, 1, 2, 3, 0, 0, 0};
  const int dx_loop[18] = {-1, -2, -3, -4, -3, -2, -1, 0, 1, 2, 3, 4, 2, 1, 1, 1, 1, 0};
  const int dy_loop[18] = {1, 1, 0, 1, 0, 0, -1, -1, -1, -1, 0, -1, 0, 0, 1, 0, 1, 1};
  for (int k = 0; k < 12; k++) dy[k] = dy_up[k];
  for (int k = 0; k < 10; k++) {
    dx[12 + k] = dx_on[k];
    dy[12 + k] = dy_on[k];
  }
  for (int k = 0; k < 18; k++) {
    dx[22 + k] = dx_loop[k];
    dy[22 + k] = dy_loop[k];
  }
  std::vector<int> steps;
  for (int k = 0; k < 40; k++) steps.push_back(k);
  for (int pass = 0; pass < 4; pass++) {
    for (int k = 22; k < 40; k++) steps.push_back(k);
  }
  ASSERT_EQ(steps.size(), 112u);
  PutHero(6, 100, LOWER_FLOOR_Y);
  Use(GAG_SCRIPTED_MOVE);
  int x = 100, y = LOWER_FLOOR_Y;
  for (size_t f = 0; f < steps.size(); f++) {
    const int k = steps[f];
    UpdateGagInProgress();
    x += dx[k];
    y += dy[k];
    ASSERT_EQ(hero.x, x) << f;
    ASSERT_EQ(hero.y, y) << f;
    ASSERT_EQ(hero.seg, hero_pictures[k < 12 || k % 2 == 1 ? 47 : 48]) << f;
  }
  EXPECT_EQ(y, LOWER_FLOOR_Y + 19);
  UpdateGagInProgress();
  EXPECT_EQ(hero.x, x - 8);
  EXPECT_EQ(hero.y, LOWER_FLOOR_Y);
}

// Creeping 1 a frame, the way the hero faces (left also when he faces
// front), against it while the reversal runs; after the second, 4.
TEST_F(TimedGagTest, TheSlowWalksSpeedsEitherWay) {
  struct Case {
    int8_t walk_state;
    uint8_t reversal;
    int16_t creep, after;
  };
  const Case cases[] = {
      {1, 0, 1, 4}, {0, 0, -1, 4}, {-1, 0, -1, -4}, {1, 1, -1, 4}, {0, 1, 1, 4}, {-1, 1, 1, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.walk_state) << " " << int(c.reversal));
    ResetFoundryState();
    tick_count = 1000;
    foundry.walk_state = c.walk_state;
    foundry.current_action = ACTION_SLOW_WALK;
    foundry.slow_start = tick_count;
    foundry.reversal_active = c.reversal;
    foundry.reversal_start = tick_count;
    UpdateGagInProgress();
    EXPECT_EQ(foundry.hero_speed, c.creep);
    tick_count = static_cast<uint16_t>(1000 + 256);
    UpdateGagInProgress();
    EXPECT_EQ(foundry.current_action, 0);
    EXPECT_EQ(foundry.hero_speed, c.after);
  }
}

// The move ends 8 back where it began in x and on the floor it is over:
// the lower from y 100 on.
TEST_F(TimedGagTest, TheScriptedMoveEndsOnItsOwnFloor) {
  struct Case {
    int16_t y, y_after;
  };
  for (const Case& c :
       {Case{UPPER_FLOOR_Y, UPPER_FLOOR_Y}, Case{LOWER_FLOOR_Y, LOWER_FLOOR_Y}, Case{81, 136}, Case{80, 50}}) {
    SCOPED_TRACE(c.y);
    ResetFoundryState();
    BuildWalkRowTable();
    PutHero(6, 100, c.y);  // the move ends 19 lower
    Use(GAG_SCRIPTED_MOVE);
    EXPECT_EQ(FramesOfAction(), 113);
    EXPECT_EQ(hero.x, 100);
    EXPECT_EQ(hero.y, c.y_after);
  }
}

}  // namespace

}  // namespace foundry

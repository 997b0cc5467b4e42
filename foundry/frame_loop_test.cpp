// The level started from the sample disk and run frame by frame: start-up,
// the inputs, the frame pacing, the sound switch and the timers the loop keeps.
#include <gtest/gtest.h>

#include <cstring>
#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/handoff.h"
#include "common/joystick.h"
#include "foundry/foundry_test_support.h"
#include "foundry/gags.h"
#include "foundry/room_display.h"
#include "platform/gameport.h"
#include "platform/platform.h"

namespace foundry {

namespace {

using test::LevelTest;
using test::RunningLevelTest;

class FrameLoopTest : public RunningLevelTest {};

TEST_F(FrameLoopTest, StartUpShowsRoomZeroWithTheHeroAndStartsTheSong) {
  EXPECT_EQ(pc::GetVector(9), KeyboardIsr);
  EXPECT_EQ(pc::GetVector(0x1C), TickIsr);
  EXPECT_EQ(foundry.current_room, 0);
  EXPECT_EQ(foundry.rendered_room, 0);
  EXPECT_EQ(foundry.hero_sprite.x, 151);
  EXPECT_EQ(foundry.hero_sprite.y, LOWER_FLOOR_Y);
  EXPECT_EQ(song_silenced, 0);
  EXPECT_EQ(song_enabled, 1);
  EXPECT_EQ(back_page, PAGE0);  // the first room scrolled in from page 1
  // The data came from the disk: the hero's standing picture has colour.
  int coloured = 0;
  for (uint32_t i = 0; i < 4 * 4 * 24; i++) coloured += hero_pictures[17][i] != 0;
  EXPECT_GT(coloured, 0);
  EXPECT_NE(RoomMapWord(0, 0) + RoomMapWord(3, 500), 0);
  EXPECT_EQ(pc::TheMachine().speaker.bells, 0u);  // every file opened and fitted
}

TEST_F(FrameLoopTest, LeftWinsOverRightAndReleasingBothStandsTheHeroFacingHisWay) {
  Frames(3, {SCAN_LEFT, SCAN_RIGHT});
  EXPECT_EQ(foundry.walk_state, -2);
  const int16_t x = foundry.hero_sprite.x;
  Frames(2, {SCAN_RIGHT});
  EXPECT_EQ(foundry.walk_state, 0);
  Frames(2, {SCAN_RIGHT});
  EXPECT_EQ(foundry.walk_state, 2);
  Frames(1, {SCAN_RIGHT});
  EXPECT_GT(foundry.hero_sprite.x, x);
  Frames(1);
  EXPECT_EQ(foundry.walk_state, 1);
  EXPECT_EQ(foundry.hero_speed, 0);
}

TEST_F(FrameLoopTest, SpaceJumpsAndIsTakenFromTheKeyTable) {
  KeyTable[SCAN_SPACE] = 0xFF;
  Frames(1);
  EXPECT_EQ(foundry.jump_active, 1);
  EXPECT_EQ(KeyTable[SCAN_SPACE], 0);
  Frames(13);
  EXPECT_EQ(foundry.jump_active, 0);
  EXPECT_EQ(foundry.hero_sprite.y, LOWER_FLOOR_Y);
}

TEST_F(FrameLoopTest, AFrameTakesAtLeastFiveTicks) {
  for (int i = 0; i < 20; i++) {
    const uint16_t before = tick_count;
    Frames(1, {SCAN_RIGHT});
    EXPECT_GE(static_cast<uint16_t>(tick_count - before), FRAME_MIN_TICKS);
  }
}

TEST_F(FrameLoopTest, MSwitchesTheSoundInEveryFrameItIsHeld) {
  Frames(1, {SCAN_M});
  EXPECT_EQ(foundry.sound_off, 1);
  EXPECT_EQ(song_silenced, 1);
  Frames(5);
  EXPECT_EQ(pc::In8(0x61) & 0x03, 0);  // the speaker stays off
  Frames(1, {SCAN_M});
  EXPECT_EQ(foundry.sound_off, 0);
  EXPECT_EQ(song_silenced, 0);
  Frames(2, {SCAN_M});  // held: off and on again
  EXPECT_EQ(foundry.sound_off, 0);
}

TEST_F(FrameLoopTest, EscAndMStillActWhileInputIsLocked) {
  foundry.input_locked = 1;
  const int16_t x = foundry.hero_sprite.x;
  Frames(5, {SCAN_RIGHT, SCAN_SPACE});
  EXPECT_EQ(foundry.hero_sprite.x, x);
  EXPECT_EQ(foundry.jump_active, 0);
  Frames(1, {SCAN_M});
  EXPECT_EQ(foundry.sound_off, 1);
  KeyTable[SCAN_ESC] = 0xFF;
  EXPECT_FALSE(RunFoundryFrame());
  KeyTable[SCAN_ESC] = 0;
}

TEST_F(FrameLoopTest, AmusementFadesEveryThirtySecondsAboveZeroAndBelowSixteen) {
  const int16_t before[] = {-1, 0, 1, 5, 10, 15, 16, 20};
  const int16_t after[] = {-1, 0, -4, 0, 5, 10, 16, 20};
  for (int i = 0; i < 8; i++) foundry.RoomCreature[i].state = before[i];
  foundry.decay_mark = static_cast<uint16_t>(tick_count - 30 * 256 + 2);
  Frames(1);  // not yet 30 seconds when the frame began
  EXPECT_EQ(foundry.RoomCreature[4].state, 10);
  Frames(1);
  for (int i = 0; i < 8; i++) EXPECT_EQ(foundry.RoomCreature[i].state, after[i]) << i;
}

TEST_F(FrameLoopTest, ADelayedAmusementLandsAtTheEndOfTheNextFrame) {
  foundry.current_room = 2;
  foundry.hero_sprite.x = 20;  // far from the creature
  foundry.delayed_amusement = -(2 + 1);
  foundry.RoomCreature[2].state = 0;
  Frames(1);
  EXPECT_EQ(foundry.RoomCreature[2].state, 0);
  EXPECT_EQ(foundry.delayed_amusement, 3);
  Frames(1);
  EXPECT_EQ(foundry.RoomCreature[2].state, AMUSE_STEP);
  EXPECT_EQ(foundry.delayed_amusement, 0);
}

// The thrown item updates before the gag in progress: a slide begun under
// a wind-up shows the slide's picture, not the throw's.
TEST_F(FrameLoopTest, TheGagInProgressDrawsOverTheThrowsPose) {
  foundry.throw_phase = 1;
  foundry.throw_dir = 1;
  foundry.current_action = ACTION_SLIDE;
  foundry.slide_speed = 8;
  foundry.slide_frame = 0;
  foundry.input_locked = 1;
  Frames(1);
  EXPECT_EQ(foundry.throw_phase, 2);  // the wind-up ran
  EXPECT_EQ(foundry.hero_sprite.seg, hero_pictures[20]);
}

// The frame in which a hide ends has no catch; the next one has.
TEST_F(FrameLoopTest, NoCatchInTheFrameAHideEnds) {
  RoomCreatureRecord& creature = foundry.RoomCreature[2];
  creature.state = -1;  // stunned: it stays where it is
  foundry.creature_stun_time = tick_count;
  PutHero(2, creature.x, creature.y);
  foundry.selected_gag = GAG_HIDE;
  HandleUseKey();
  int frames = 0;
  while (foundry.current_action == GAG_HIDE && frames < 300) {
    Frames(1);
    frames++;
  }
  ASSERT_EQ(foundry.current_action, 0);
  EXPECT_EQ(foundry.strike_total, 0);
  EXPECT_EQ(foundry.current_room, 2);
  EXPECT_EQ(foundry.hidden_state, 0);
  Frames(1);
  EXPECT_EQ(foundry.strike_total, 1);
  EXPECT_EQ(foundry.current_room, 0);
}

// The march's grace from the race bonus in the hand-off block.
class MarchGraceTest : public LevelTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MarchGraceTest, TheRaceBonusBuysTheMarchItsGrace) {
  auto [bonus, seconds] = GetParam();
  pc::BiosSetMode(MODE_0D);
  HandOffBlock block{};
  block.strike_count = 3;
  block.race_bonus = static_cast<uint8_t>(bonus);
  block.lounge_result = 1;
  WriteHandOffBlock(block, 0xFF);
  StartFoundryLevel();
  EXPECT_EQ(foundry.strike_total, 3);
  EXPECT_EQ(foundry.lounge_result, 1);
  EXPECT_EQ(static_cast<uint16_t>(foundry.march_deadline - tick_count), seconds * 256);
  RemoveHandlers();
}

INSTANTIATE_TEST_SUITE_P(Bonuses, MarchGraceTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 60}, std::pair{2, 120}, std::pair{3, 120}));

// The stick and its button, as centred by the opener.
class JoystickTest : public LevelTest {
 protected:
  void StartWithStick(bool centred) {
    pc::SetStick(true, 0, 0);
    HandOffBlock block{};
    if (centred) {
      joy_centre_x = joy_centre_y = 1;  // any centre: the reading is what counts
      ReadJoystick();
      block.joy_centre_x = joy_x;
      block.joy_centre_y = joy_y;
    }
    pc::BiosSetMode(MODE_0D);
    WriteHandOffBlock(block, 0xFF);
    StartFoundryLevel();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) ASSERT_TRUE(RunFoundryFrame());
  }
  ~JoystickTest() override { RemoveHandlers(); }
};

TEST_F(JoystickTest, TheStickWalksTheHeroAndItsButtonJumps) {
  StartWithStick(true);
  EXPECT_GT(joy_threshold_x, 0);
  const int16_t x = foundry.hero_sprite.x;
  pc::SetStick(true, -1, 0);
  Frames(6);
  EXPECT_EQ(foundry.walk_state, -2);
  EXPECT_LT(foundry.hero_sprite.x, x);
  pc::SetStick(true, 0, 0);
  Frames(1);
  EXPECT_EQ(foundry.walk_state, -1);
  pc::SetButton(0, true);
  Frames(1);
  EXPECT_EQ(foundry.jump_active, 1);
}

TEST_F(JoystickTest, WithTheKeyboardChosenTheStickAndButtonAreIgnored) {
  StartWithStick(false);
  pc::SetStick(true, -1, 0);
  pc::SetButton(0, true);
  Frames(6);
  EXPECT_EQ(foundry.walk_state, 0);
  EXPECT_EQ(foundry.jump_active, 0);
}

// The 30 seconds are read from the high byte of the tick difference taken
// as signed: after more than 128 seconds without a frame (a long pause)
// the fading waits until the difference wraps round.
TEST_F(FrameLoopTest, AfterAGapOfMoreThan128SecondsTheFadingWaits) {
  struct Case {
    uint16_t gap;  // ticks since decay_mark; a few more pass before the frame reads it
    int16_t after;
  };
  const Case cases[] = {
      {30 * 256, 5}, {127 * 256, 5}, {128 * 256, 10}, {130 * 256, 10}, {200 * 256, 10}, {255 * 256 + 255, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    foundry.RoomCreature[4].state = 10;
    foundry.decay_mark = static_cast<uint16_t>(tick_count - c.gap);
    const uint16_t mark = foundry.decay_mark;
    Frames(1);
    EXPECT_EQ(foundry.RoomCreature[4].state, c.after);
    EXPECT_EQ(foundry.decay_mark != mark, c.after == 5);
  }
}

// The frame's layers, each picture one colour: the creature under the
// hero, the pillars over him, the bomb over him, the hook over the pillars
// and the hanging hero over the pillars and his grip.
class ComposedFrameTest : public RunningLevelTest {
 protected:
  ComposedFrameTest() {
    std::memcpy(saved_hero_, hero_pictures, sizeof saved_hero_);
    std::memcpy(saved_creatures_, creature_pictures, sizeof saved_creatures_);
    std::memcpy(saved_gags_, gag_pictures, sizeof saved_gags_);
    std::memcpy(saved_pillar_, pillar_picture, sizeof saved_pillar_);
    for (auto& p : hero_pictures) test::FillSprite(p, 4, 24, HERO);
    for (auto& p : creature_pictures) test::FillSprite(p, 4, 24, CREATURE);
    test::FillSprite(gag_pictures[11], 4, 40, BOMB);
    test::FillSprite(gag_pictures[12], 4, 88, HOOK);
    test::FillSprite(gag_pictures[9], 2, 8, GRIP);
    std::memset(pillar_picture, 0xFF, sizeof pillar_picture);  // opaque, colour 15
  }
  ~ComposedFrameTest() override {
    std::memcpy(hero_pictures, saved_hero_, sizeof saved_hero_);
    std::memcpy(creature_pictures, saved_creatures_, sizeof saved_creatures_);
    std::memcpy(gag_pictures, saved_gags_, sizeof saved_gags_);
    std::memcpy(pillar_picture, saved_pillar_, sizeof saved_pillar_);
  }
  static constexpr int HOOK = 1, HERO = 2, BOMB = 4, GRIP = 6, CREATURE = 8, PILLAR = 15;

 private:
  uint8_t saved_hero_[sizeof hero_pictures];
  uint8_t saved_creatures_[sizeof creature_pictures];
  uint8_t saved_gags_[sizeof gag_pictures];
  uint8_t saved_pillar_[sizeof pillar_picture];
};

TEST_F(ComposedFrameTest, PillarsHideTheWalkingHero) {
  PutHero(4, 150, UPPER_FLOOR_Y);  // room 4's pillar at 152 covers x 152-175, y 32-79
  Frames(1);
  EXPECT_EQ(test::WorkPixel(160, 60), PILLAR);
  EXPECT_EQ(test::WorkPixel(151, 60), HERO);
  EXPECT_EQ(test::WorkPixel(178, 60), HERO);
}

TEST_F(ComposedFrameTest, TheHookSwingsInFrontOfThePillars) {
  PutHero(4, 20, LOWER_FLOOR_Y);
  foundry.hook_state = 2;
  foundry.hook_step = 32;  // the last step, (7, 3)
  foundry.hook_time = tick_count;
  foundry.hook_sprite.x = 143;
  foundry.hook_sprite.y = -4;
  Frames(1);
  ASSERT_EQ(foundry.hook_sprite.x, 150);
  EXPECT_EQ(test::WorkPixel(160, 60), HOOK);
  EXPECT_EQ(test::WorkPixel(160, 79), HOOK);
}

TEST_F(ComposedFrameTest, TheHangingHeroIsDrawnOverThePillarsAndHisGrip) {
  PutHero(4, 100, UPPER_FLOOR_Y);
  foundry.hook_state = 2;
  foundry.hook_grabbed = 1;
  foundry.hero_draw_off = foundry.input_locked = foundry.floor_check_off = 1;
  foundry.hook_step = 5;  // (0, -1)
  foundry.hook_time = tick_count;
  foundry.hook_sprite.x = 150;
  foundry.hook_sprite.y = -33;
  Frames(1);
  ASSERT_EQ(foundry.hero_sprite.x, 144);  // hook x - 6
  ASSERT_EQ(foundry.hero_sprite.y, 59);   // hook y + 93
  EXPECT_EQ(test::WorkPixel(160, 70), HERO);
  EXPECT_EQ(test::WorkPixel(160, 59), HERO);  // the grip's last rows, 53-60
  EXPECT_EQ(test::WorkPixel(160, 56), GRIP);
  EXPECT_EQ(test::WorkPixel(160, 53), GRIP);  // over the hook's last row
  EXPECT_EQ(test::WorkPixel(160, 50), HOOK);
}

TEST_F(ComposedFrameTest, TheFallingBombIsDrawnOverTheHero) {
  PutHero(3, 152, UPPER_FLOOR_Y);
  foundry.bomb_room = 3;
  foundry.bomb_state = 1;
  foundry.bomb_fall_step = 3;  // y 41: rows 41-80 over the hero's 50-73
  Frames(1);
  ASSERT_EQ(foundry.bomb_sprite.y, 41);
  EXPECT_EQ(test::WorkPixel(160, 60), BOMB);
  EXPECT_EQ(test::WorkPixel(160, 78), BOMB);
}

TEST_F(ComposedFrameTest, TheHeroIsDrawnOverTheCreature) {
  PutHero(3, 132, UPPER_FLOOR_Y);
  RoomCreatureRecord& creature = foundry.RoomCreature[3];
  creature.x = 120;
  creature.state = -1;  // stunned: stands still
  foundry.creature_stun_time = tick_count;
  foundry.no_catch = 1;
  Frames(1);
  EXPECT_EQ(test::WorkPixel(125, 60), CREATURE);
  EXPECT_EQ(test::WorkPixel(140, 60), HERO);
}

}  // namespace

}  // namespace foundry

// The room fixtures: the hook's swing and ride into the second strip, the
// pillars, and the bombs with their blast.
#include "foundry/bombs_hook_pillars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/handlers.h"
#include "common/pages.h"
#include "foundry/foundry_test_support.h"

namespace foundry {

namespace {

// Drives UpdateHook, DrawPillars and UpdateBomb a frame at a time against the shared foundry
// state, with a tick count the tests set by hand so that waits can be checked to the tick. The
// hook and pillar tests share this fixture, which starts in room 4, where the hook is; the bomb
// tests have a fixture of their own. One ride goes through the running level's frames and keys
// instead. Ticks run 256 to the second, so 128 is half a second and 768 is three.
class FixtureTest : public ::testing::Test {
 protected:
  FixtureTest() {
    ResetFoundryState();
    BuildWalkRowTable();
    tick_count = 2000;
    foundry.current_room = 4;
    foundry.rendered_room = 4;
  }
  // Frames of the hook; ticks advance five a frame.
  void HookFrames(int n) {
    // The update runs before the ticks advance, so the first frame sees exactly the count the test
    // has set.
    for (int i = 0; i < n; i++) {
      UpdateHook();
      tick_count = static_cast<uint16_t>(tick_count + 5);
    }
  }
  SpriteRecord& hook = foundry.hook_sprite;
};

// The start time must stay at 2000 after the second StartHook, or the wait would begin again. It
// ends at 2000 + 128 = 2128; one tick earlier the state is still 1.
TEST_F(FixtureTest, TheHookStartsOnceWaitsThenSwingsEveryThreeSeconds) {
  StartHook();
  EXPECT_EQ(foundry.hook_state, 1);
  tick_count = 2100;
  StartHook();
  EXPECT_EQ(foundry.hook_time, 2000);
  tick_count = 2127;
  UpdateHook();
  EXPECT_EQ(foundry.hook_state, 1);
  tick_count = 2128;
  UpdateHook();
  EXPECT_EQ(foundry.hook_state, 2);
  // The path has 33 steps, after which the hook hangs at its end until 768 ticks past hook_time,
  // then jumps back to the start with hook_step 0.
  HookFrames(33);
  EXPECT_EQ(hook.x, 315);
  EXPECT_EQ(hook.y, -1);
  tick_count = static_cast<uint16_t>(foundry.hook_time + 767);
  HookFrames(1);
  EXPECT_EQ(hook.x, 315);  // waits for the three-second mark
  tick_count = static_cast<uint16_t>(foundry.hook_time + 768);
  HookFrames(1);
  EXPECT_EQ(hook.x, 248);
  EXPECT_EQ(hook.y, -76);
  EXPECT_EQ(foundry.hook_step, 0);
}

// In room 3 the wait does not end though 1000 ticks have passed. It ends on the first frame back
// in room 4, and a hook in mid-swing freezes the same way.
TEST_F(FixtureTest, TheHookPausesWhileTheHeroIsInTheFirstRooms) {
  StartHook();
  foundry.current_room = 3;
  tick_count = 3000;
  HookFrames(10);
  EXPECT_EQ(foundry.hook_state, 1);
  foundry.current_room = 4;
  HookFrames(1);
  EXPECT_EQ(foundry.hook_state, 2);
  HookFrames(5);
  const int16_t x = hook.x;
  foundry.current_room = 0;
  HookFrames(20);
  EXPECT_EQ(hook.x, x);
}

TEST_F(FixtureTest, AGrabbedHookCarriesTheHeroThroughRoomFiveInEightyFrames) {
  StartHook();
  foundry.hook_state = 2;
  foundry.hook_grabbed = 1;
  // The grab is set up by hand, locks included, so that the later checks show when they are
  // cleared: floor_check_off as the ride begins, the other two by its end.
  foundry.hero_draw_off = foundry.input_locked = foundry.floor_check_off = 1;
  HookFrames(33);
  EXPECT_EQ(foundry.hero_sprite.x, hook.x - 6);
  EXPECT_EQ(foundry.hero_sprite.y, hook.y + 93);
  EXPECT_EQ(foundry.extra_sprite.x, hook.x + 4);  // the grip at the hook's bottom
  EXPECT_EQ(foundry.extra_sprite.y, hook.y + 87);
  tick_count = static_cast<uint16_t>(foundry.hook_time + 768);
  HookFrames(1);
  EXPECT_EQ(foundry.hook_state, 3);
  EXPECT_EQ(foundry.current_room, 5);
  EXPECT_EQ(foundry.floor_check_off, 0);
  int frames = 0;
  // 80 frames at 4 pixels make 320, one room's width. The frame that ends the ride is counted but
  // skips the inner checks, since the hero has then left the hook. The limit of 200 keeps an
  // endless ride from hanging the test.
  while (foundry.hook_state == 3 && frames < 200) {
    HookFrames(1);
    if (foundry.hook_state == 3) {
      EXPECT_EQ(foundry.extra_sprite.x, hook.x);  // x + 4, drawn before the hook moved on by 4
      EXPECT_EQ(foundry.extra_sprite.y, hook.y + 87);
      EXPECT_EQ(foundry.hero_sprite.y, 69);
    }
    frames++;
  }
  EXPECT_EQ(frames, 80);
  EXPECT_EQ(foundry.current_room, 6);
  EXPECT_EQ(foundry.hero_sprite.x, 44);
  EXPECT_EQ(foundry.hero_sprite.y, UPPER_FLOOR_Y);
  EXPECT_EQ(foundry.fall_state, 2);
  EXPECT_EQ(foundry.hook_grabbed, 0);
  EXPECT_EQ(foundry.input_locked, 0);
  EXPECT_EQ(foundry.hero_draw_off, 0);
}

TEST_F(FixtureTest, PillarsDrawTheirFirstThreeByteColumnsOverTheUpperFloor) {
  for (uint32_t i = 0; i < sizeof pillar_picture; i++) pillar_picture[i] = 0xC3;
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  foundry.current_room = 3;  // pillars at 80 and 208
  DrawPillars();
  for (int plane = 0; plane < 4; plane++) {
    const uint8_t* p = WorkBuffer + plane * PLANE_BYTES;
    // A row is 40 bytes, so x 80 is byte 10 and x 208 is byte 26. The pillar fills rows 32 to 79;
    // rows 31 and 80 must stay empty.
    EXPECT_EQ(p[32 * 40 + 10], 0xC3);
    EXPECT_EQ(p[79 * 40 + 12], 0xC3);
    EXPECT_EQ(p[79 * 40 + 13], 0);  // the fourth column is left out
    EXPECT_EQ(p[80 * 40 + 10], 0);
    EXPECT_EQ(p[31 * 40 + 26], 0);
    EXPECT_EQ(p[50 * 40 + 26], 0xC3);
  }
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  foundry.current_room = 5;
  DrawPillars();
  for (uint8_t b : WorkBuffer) ASSERT_EQ(b, 0);
}

// The ride from room 4's upper floor in the running level.
class HookRideTest : public test::RunningLevelTest {};

TEST_F(HookRideTest, UpStartsTheHookAndGagTwoRidesItIntoRoomSix) {
  PutHero(4, 220, UPPER_FLOOR_Y);
  foundry.rendered_room = NO_ROOM_RENDERED;
  foundry.selected_gag = GAG_HANG;
  Frames(1, {SCAN_UP});
  ASSERT_EQ(foundry.hook_state, 1);
  Frames(1, {SCAN_UP});  // a second Up changes nothing
  // Use once the swinging hook comes within reach.
  const SpriteRecord& hook = foundry.hook_sprite;
  // With the hero at 220 the point tested is 220 + 24 = 244, so hook.x must lie from 220 to 244.
  // The swing goes 248, 246, 244 and is first in reach after its second step.
  auto in_reach = [&] { return foundry.hook_state == 2 && hook.x <= 244 && 244 <= hook.x + 24; };
  int frames = 0;
  while (!in_reach() && frames < 400) {
    Frames(1);
    frames++;
  }
  Frames(1, {SCAN_SPACE});
  ASSERT_TRUE(foundry.hook_grabbed);
  EXPECT_EQ(foundry.selected_gag, GAG_NONE);
  frames = 0;
  while (foundry.hook_state != 4 && frames < 1000) {
    Frames(1);
    frames++;
  }
  EXPECT_EQ(foundry.current_room, 6);
  Frames(1);
  EXPECT_EQ(foundry.hero_sprite.x, 44);
  EXPECT_EQ(foundry.hero_sprite.y, UPPER_FLOOR_Y);
  EXPECT_EQ(foundry.hero_stunned, 1);
}

// The bombs need the machine: the flash goes through the BIOS palette.
class BombTest : public test::LevelTest {
 protected:
  BombTest() {
    tick_count = 4000;
    foundry.current_room = 3;
    foundry.rendered_room = 3;
    foundry.hero_sprite.y = LOWER_FLOOR_Y;
  }
  // Frames of the bomb; ticks advance five a frame.
  void BombFrames(int n) {
    for (int i = 0; i < n; i++) {
      UpdateBomb();
      tick_count = static_cast<uint16_t>(tick_count + 5);
    }
  }
  // Compares the 16 palette registers only; the table's last entry, the border, is not looked at.
  bool PaletteIs(const uint8_t* palette) {
    for (int i = 0; i < 16; i++) {
      if (pc::TheMachine().ega.attr[i] != palette[i]) return false;
    }
    return true;
  }
  SpriteRecord& bomb = foundry.bomb_sprite;
};

TEST_F(BombTest, ABombFallsSevenFramesBlastsWithOneWhiteFrameAndIsUsedUp) {
  StartBomb();
  // From rest at y 10 the bomb gains speed, with steps of 3, 6, 9, 13, 15, 18 and 22. The eighth
  // frame starts the blast, the ninth shows the flash palette and the tenth has the normal one
  // back.
  const int16_t falls[] = {13, 19, 28, 41, 56, 74, 96};
  for (int16_t y : falls) {
    BombFrames(1);
    EXPECT_EQ(bomb.y, y);
  }
  BombFrames(1);
  EXPECT_EQ(foundry.bomb_state, 2);
  EXPECT_EQ(bomb.h, 24);
  BombFrames(1);
  EXPECT_TRUE(PaletteIs(FlashPalette));
  BombFrames(1);
  EXPECT_TRUE(PaletteIs(NormalPalette));
  // The blast lasts 128 ticks from blast_start. The sprite then returns to its resting place and
  // height, while -1 in BombXTable marks the room's bomb as spent.
  tick_count = static_cast<uint16_t>(foundry.blast_start + 127);
  BombFrames(1);
  EXPECT_EQ(foundry.bomb_state, 2);
  tick_count = static_cast<uint16_t>(foundry.blast_start + 128);
  BombFrames(1);
  EXPECT_EQ(foundry.bomb_state, 0);
  EXPECT_EQ(foundry.BombXTable[3], -1);
  EXPECT_EQ(bomb.y, 10);
  EXPECT_EQ(bomb.h, 40);
  StartBomb();  // used up
  EXPECT_EQ(foundry.bomb_state, 0);
}

TEST_F(BombTest, OnlyOneBombAtATime) {
  StartBomb();
  foundry.current_room = 7;
  StartBomb();
  EXPECT_EQ(foundry.bomb_room, 3);
}

// The reach is 24 pixels either side, inclusive: with the bomb at 136, a hero at 160 or 112 is
// stunned and one at 161 is not. The creature's amusement depends on that stun, so a hero out of
// reach or on the upper floor leaves its state at 0.
TEST_F(BombTest, TheBlastStunsALowerFloorHeroNearItAndAmusesTheCreatureOnce) {
  struct Case {
    int16_t hero_x, hero_y;
    int16_t creature_y;
    bool stunned, amused;
  };
  const int16_t bomb_x = 136;  // room 9's
  for (const Case& c : {Case{bomb_x + 24, LOWER_FLOOR_Y, LOWER_FLOOR_Y, true, true},
                        Case{bomb_x - 24, LOWER_FLOOR_Y, LOWER_FLOOR_Y, true, true},
                        Case{bomb_x + 25, LOWER_FLOOR_Y, LOWER_FLOOR_Y, false, false},
                        Case{bomb_x, UPPER_FLOOR_Y, LOWER_FLOOR_Y, false, false},
                        Case{bomb_x, LOWER_FLOOR_Y, UPPER_FLOOR_Y, true, false}}) {  // an upper creature is left alone
    SCOPED_TRACE(testing::Message() << c.hero_x << " " << c.hero_y << " " << c.creature_y);
    // Each blast uses up room 9's bomb, so without the reset the second case could not start one.
    ResetFoundryState();
    foundry.current_room = 9;  // its creature far from the bomb
    foundry.RoomCreature[9].x = 300;
    foundry.RoomCreature[9].y = c.creature_y;
    foundry.hero_sprite.x = c.hero_x;
    foundry.hero_sprite.y = c.hero_y;
    StartBomb();
    // Seven falling frames and the one that starts the blast; only after that can its end be timed
    // from blast_start.
    BombFrames(8);
    tick_count = static_cast<uint16_t>(foundry.blast_start + 128);
    BombFrames(1);
    EXPECT_EQ(foundry.hero_stunned, c.stunned ? 1 : 0);
    EXPECT_EQ(foundry.RoomCreature[9].state, c.amused ? AMUSE_STEP : 0);
    EXPECT_EQ(foundry.LastGagByRoom[9], c.amused ? 1000 : 0);
    EXPECT_NE(foundry.RoomCreature[9].frames, NO_CREATURE);
  }
}

TEST_F(BombTest, ACreatureInTheBlastHidesUntilTheHeroIsElsewhere) {
  foundry.current_room = 9;
  foundry.RoomCreature[9].x = 136 + 20;
  foundry.hero_sprite.x = 20;
  // Kept because NO_CREATURE overwrites the field while the creature hides. UpdateBomb puts the
  // value back even though no bomb is active any more, so it has to go on being called after the
  // blast.
  const uint16_t frames = foundry.RoomCreature[9].frames;
  StartBomb();
  BombFrames(8);
  tick_count = static_cast<uint16_t>(foundry.blast_start + 128);
  BombFrames(1);
  EXPECT_EQ(foundry.RoomCreature[9].frames, NO_CREATURE);
  BombFrames(3);
  EXPECT_EQ(foundry.RoomCreature[9].frames, NO_CREATURE);
  foundry.current_room = 8;
  BombFrames(1);
  EXPECT_EQ(foundry.RoomCreature[9].frames, frames);
}

// The hook's waits read the tick difference signed: the first wait as a
// 16-bit value, the three seconds between swings by its high byte. After
// a gap of more than 128 seconds both read as negative and go on waiting.
TEST_F(FixtureTest, AfterAGapOfMoreThan128SecondsTheHookWaitsOn) {
  struct Case {
    uint16_t gap;
    bool waiting_ends, next_swing;
  };
  // 767 is 2 * 256 + 255, so its high byte is 2 and the swing waits; 768 makes it 3. At 128 * 256
  // the high byte reads as -128.
  const Case cases[] = {
      {128, true, false},
      {767, true, false},
      {768, true, true},
      {127 * 256 + 255, true, true},
      {128 * 256, false, false},
      {130 * 256, false, false},
      {255 * 256 + 255, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    foundry.hook_state = 1;
    // The subtraction wraps in 16 bits: with the count at 2000, a gap of 32768 gives a start time
    // of 34768, and the difference comes out as 32768 again.
    foundry.hook_time = static_cast<uint16_t>(tick_count - c.gap);
    UpdateHook();
    EXPECT_EQ(foundry.hook_state, c.waiting_ends ? 2 : 1);
    foundry.hook_state = 2;
    foundry.hook_step = 33;  // the path is done
    hook.x = 315;
    foundry.hook_time = static_cast<uint16_t>(tick_count - c.gap);
    UpdateHook();
    EXPECT_EQ(foundry.hook_step, c.next_swing ? 0 : 33);
    EXPECT_EQ(hook.x, c.next_swing ? 248 : 315);
  }
}

// Each room's pillars, read from the frame: where their 24 columns stand.
TEST_F(FixtureTest, EachRoomDrawsItsPillarsAtTheirPlaces) {
  const std::vector<int> pillars[11] = {
      {16, 144, 280}, {88, 216}, {24, 144, 280}, {80, 208}, {24, 152, 280}, {},
      {16, 144, 280}, {88, 216}, {24, 152, 280}, {80, 208}, {24, 152, 280},
  };
  std::memset(pillar_picture, 0xFF, sizeof pillar_picture);
  for (uint16_t room = 0; room < 11; room++) {
    SCOPED_TRACE(room);
    foundry.current_room = room;
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    DrawPillars();
    // Rows 32 and 79 are a pillar's first and last, 31 and 80 the ones just outside. A lit pixel
    // with a dark one to its left counts as a left edge.
    for (int y : {31, 32, 79, 80}) {
      std::vector<int> starts;
      for (int x = 0; x < 320; x++) {
        const bool lit = test::WorkPixel(x, y) != 0;
        if (lit && (x == 0 || test::WorkPixel(x - 1, y) == 0)) starts.push_back(x);
        // The places in the table are at least 120 apart, so two lit pixels 24 apart can only mean
        // a pillar that is too wide.
        if (lit && x >= 24) {
          EXPECT_NE(test::WorkPixel(x - 24, y), 15) << "wider than 24 at " << x;
        }
      }
      EXPECT_EQ(starts, (y == 31 || y == 80) ? std::vector<int>{} : pillars[room]) << y;
    }
  }
}

// Each room's bomb at rest and what Up on its special spots starts.
TEST_F(BombTest, EachRoomHasItsBombAndItsUpSpecial) {
  const int bomb_x[11] = {-1, -1, -1, 152, -1, -1, -1, 152, 88, 136, -1};
  for (uint16_t room = 0; room < 11; room++) {
    SCOPED_TRACE(room);
    // Without the reset, room 3's falling bomb would keep room 7 from starting its own.
    ResetFoundryState();
    foundry.current_room = room;
    // 999 is no bomb's place, so it survives UpdateBomb only in rooms without one.
    bomb.x = 999;
    UpdateBomb();
    EXPECT_EQ(bomb.x, bomb_x[room] < 0 ? 999 : bomb_x[room]);
    EXPECT_EQ(bomb.y, 10);
    UpSpecialTable[room]();
    EXPECT_EQ(foundry.bomb_state, bomb_x[room] < 0 ? 0 : 1);
    EXPECT_EQ(foundry.hook_state, room == 4 ? 1 : 0);
  }
}

// The swing, step by step from (248, -76).
TEST_F(FixtureTest, TheHookSwingsAlongItsPath) {
  // Each pair is one frame's move in x and y. They add up to 67 and 75, which takes the hook from
  // (248, -76) to (315, -1).
  const int path[33][2] = {
      {-2, 42}, {-2, 7}, {-1, -2}, {-1, -7}, {0, -3}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 3}, {0, 2},
      {-1, 1},  {1, -1}, {0, -1},  {0, -3},  {0, -2}, {1, 0},  {1, 0}, {1, 1}, {1, 1}, {2, 2}, {3, 2},
      {4, 3},   {4, 3},  {5, 3},   {5, 3},   {5, 3},  {5, 3},  {6, 3}, {7, 3}, {7, 3}, {7, 3}, {7, 3},
  };
  StartHook();
  tick_count = 2128;
  // This update only ends the wait; the first step comes with the next frame.
  UpdateHook();
  ASSERT_EQ(foundry.hook_state, 2);
  int x = 248, y = -76;
  for (int step = 0; step < 33; step++) {
    SCOPED_TRACE(step);
    HookFrames(1);
    x += path[step][0];
    y += path[step][1];
    EXPECT_EQ(hook.x, x);
    EXPECT_EQ(hook.y, y);
  }
}

}  // namespace

}  // namespace foundry

// The hero's entrance, the drunk sequence after a drink, and the crows.
#include "lounge/lounge_scenes.h"

#include <cstring>

#include "common/handlers.h"
#include "common/song.h"
#include "lounge/lounge_canvas_test_support.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_test_support.h"

namespace lounge {
namespace {

using LoungeScenesTest = LoungeTest;

TEST_F(LoungeScenesTest, TheHeroEntersInThreeFramesAfterTheStartStamp) {
  lounge.entrance_time = 1280;
  lounge.hero_hidden = 1;
  tick_count = 1280;
  RunHeroEntrance();
  EXPECT_EQ(lounge.entrance_index, 0);
  tick_count = 1281;
  RunHeroEntrance();
  RunHeroEntrance();
  EXPECT_EQ(lounge.intro_state, 1);
  RunHeroEntrance();
  EXPECT_EQ(lounge.intro_state, 3);
  EXPECT_EQ(lounge.entrance_time, 0);
  EXPECT_EQ(lounge.hero_walker.table, 1);
  EXPECT_EQ(lounge.hero_walker.step, 0);
  EXPECT_EQ(lounge.hero_walker.target_table, 3);
  EXPECT_EQ(lounge.hero_hidden, 0);
  RunHeroEntrance();
  EXPECT_EQ(lounge.intro_state, 0);
}

TEST_F(LoungeScenesTest, TheDrunkScriptWaitsForTheBouncerToGo) {
  struct Case {
    const char* name;
    uint16_t since;
    uint8_t bouncer_away;
    int16_t step;
    bool starts;
  };
  const Case cases[] = {
      {"5 s, bouncer gone, step 3", 5 * 256, 1, 3, true},
      {"a tick too soon", 5 * 256 - 1, 1, 3, false},
      {"the bouncer still there", 60 * 256, 0, 0, false},
      {"past step 3", 5 * 256, 1, 4, false},
  };
  song_step = LoungeSongTick;
  test::InstallAndSettle();  // the first entry waits 10 ticks
  for (const Case& c : cases) {
    ResetLoungeState();
    lounge.song_playing = 0;
    lounge.drunk_state = 1;
    lounge.drunk_start = static_cast<uint16_t>(tick_count - c.since);
    lounge.bouncer_away = c.bouncer_away;
    lounge.hero_walker = WalkerRecord{3, c.step, 3, 0};
    RunDrunkSequence();
    EXPECT_EQ(lounge.drunk_state, c.starts ? 2 : 1) << c.name;
    EXPECT_EQ(lounge.drunk_script_pos, c.starts ? 1 : 0) << c.name;
  }
  RemoveHandlers();
}

// The whole script: 69 entries, one a frame, paced by their delays; it
// ends with the hero at step 11, sober.
TEST_F(LoungeScenesTest, TheDrunkScriptRunsToItsEnd) {
  song_step = LoungeSongTick;
  lounge.song_playing = 0;
  test::InstallAndSettle();
  lounge.drunk_state = 2;
  lounge.hero_walker = WalkerRecord{3, 2, 3, 0};
  const uint16_t start = tick_count;
  int frames = 0;
  while (lounge.drunk_state != 0 && frames < 100) {
    RunDrunkSequence();
    frames++;
  }
  const uint16_t elapsed = static_cast<uint16_t>(tick_count - start);
  RemoveHandlers();
  EXPECT_EQ(frames, DRUNK_SCRIPT_ENTRIES);
  EXPECT_EQ(lounge.hero_walker.step, 11);
  EXPECT_EQ(lounge.drunk_script_pos, 0);
  EXPECT_GE(elapsed, 53 * 10 + 4 * 512);  // the sum of the delays
  EXPECT_LT(elapsed, 53 * 10 + 4 * 512 + 69 * 2);
}

// Every 170 or 85 ticks the crows move on a step and are stamped into the
// club picture; after a long break they move one step only.
TEST_F(LoungeScenesTest, CrowsFollowTheirTimeline) {
  for (int k = 0; k < CROW_FRAMES; k++) {
    std::memset(buffers.crow_frames[k], 0xFF, 4 * 6 * 24);  // colour 15
    std::memset(buffers.crow_frames[k] + 4 * crow_sheet_sizes[k].w * crow_sheet_sizes[k].h, 0, 6 * 24);
  }
  const uint8_t* crow1_row = buffers.background_picture + 4 + 20 * 40 + 246 / 8;
  tick_count = 169;
  AnimateCrows();
  EXPECT_EQ(lounge.crow_step, 0);
  EXPECT_EQ(*crow1_row, 0);
  tick_count = 170;
  AnimateCrows();
  EXPECT_EQ(lounge.crow_step, 1);
  EXPECT_EQ(lounge.crow_sprites[0].seg, buffers.crow_frames[1]);
  EXPECT_EQ(lounge.crow_sprites[1].seg, buffers.crow_frames[6]);
  EXPECT_EQ(lounge.crow_sprites[2].seg, buffers.crow_frames[10]);
  EXPECT_NE(*crow1_row, 0);
  tick_count = 170 + 84;
  AnimateCrows();
  EXPECT_EQ(lounge.crow_step, 1);
  tick_count = 9000;
  AnimateCrows();
  AnimateCrows();
  EXPECT_EQ(lounge.crow_step, 2);
}

// Each step of the crows' timeline lasts its ticks: 170 for the even
// steps, 85 for the odd ones, through two whole laps.
TEST_F(LoungeScenesTest, EveryCrowStepLastsItsTicks) {
  uint16_t start = 0;
  for (int n = 0; n < 32; n++) {
    const int step = n % 16;
    const uint16_t ticks = step % 2 == 0 ? 170 : 85;
    tick_count = static_cast<uint16_t>(start + ticks - 1);
    AnimateCrows();
    ASSERT_EQ(lounge.crow_step, step) << "a tick before step " << step << " ends";
    tick_count = static_cast<uint16_t>(start + ticks);
    AnimateCrows();
    ASSERT_EQ(lounge.crow_step, (step + 1) % 16) << "when step " << step << " ends";
    start = tick_count;
  }
}

TEST_F(LoungeScenesTest, WatchingPoseShowsForThisFrameOnly) {
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  for (int k = 0; k < CROW_FRAMES; k++) std::memset(buffers.crow_frames[k], 0xFF, 4 * 6 * 24);
  PoseCrows();
  EXPECT_EQ(lounge.crow_sprites[0].seg, buffers.crow_frames[4]);
  EXPECT_EQ(lounge.crow_sprites[1].seg, buffers.crow_frames[5]);
  EXPECT_EQ(lounge.crow_sprites[2].seg, buffers.crow_frames[15]);
  EXPECT_NE(WorkBuffer[20 * 40 + 246 / 8 + 1], 0);
  EXPECT_EQ(buffers.background_picture[4 + 20 * 40 + 246 / 8 + 1], 0);  // not stamped
}

// A solid masked picture of w bytes x h rows in `colour`, with everything
// after its mask set: a mask read from the wrong place keeps the background.
void MarkedPicture(uint8_t* picture, uint32_t bytes, int w, int h, int colour) {
  std::memset(picture, 0xFF, bytes);
  SolidPicture(picture, w, h, static_cast<uint8_t>(colour));
}

// The entrance: "toblft.cmp" frame 15, then 14, then 15, one a frame, each
// read whole from the composed frame.
TEST_F(LoungeScenesTest, TheEntrancePicturesStandWhereTheyShould) {
  for (int k = 0; k < 2 * HERO_FRAMES; k++) MarkedPicture(buffers.hero_frames[k], HERO_FRAME_BYTES, 8, 72, 4);
  MarkedPicture(buffers.hero_frames[15], HERO_FRAME_BYTES, 6, 56, 12);
  MarkedPicture(buffers.hero_frames[14], HERO_FRAME_BYTES, 8, 72, 9);
  struct Picture {
    int x, y, w, h, colour;  // pixels
  };
  const Picture pictures[3] = {{-32, 60, 48, 56, 12}, {-4, 48, 64, 72, 9}, {24, 64, 48, 56, 12}};
  lounge.entrance_time = 1280;
  lounge.hero_hidden = 1;
  tick_count = 1281;
  for (int n = 0; n < 3; n++) {
    std::memset(WorkBuffer, 0x00, sizeof WorkBuffer);
    std::memset(WorkBuffer + 0 * PLANE_BYTES, 0xFF, 3 * PLANE_BYTES);  // colour 7
    RunHeroEntrance();
    Canvas want(7);
    want.Rect(pictures[n].x, pictures[n].y, pictures[n].w, pictures[n].h, pictures[n].colour);
    EXPECT_EQ(Differences(want, WorkColourAt), "") << "entrance picture " << n;
  }
  EXPECT_EQ(lounge.intro_state, 3);
}

// The entrance's start is a signed comparison of tick_count with the
// stamp: a count past 32767 reads as earlier than any small stamp.
TEST_F(LoungeScenesTest, TheEntranceWaitsForTheStampReadSigned) {
  struct Case {
    int16_t entrance_time;
    uint16_t tick;
    bool starts;
  };
  const Case cases[] = {
      {1280, 1280, false},
      {1280, 1281, true},
      {1280, 0x8000 + 1281, false},  // negative
      {1280, 0xFFFF, false},
      {-200, 0xFF39, true},  // -199 > -200
      {-200, 0xFF38, false},
      {0, 5000, false},  // 0: the entrance has run
  };
  for (const Case& c : cases) {
    ResetLoungeState();
    lounge.entrance_time = c.entrance_time;
    tick_count = c.tick;
    RunHeroEntrance();
    EXPECT_EQ(lounge.entrance_index, c.starts ? 1 : 0) << c.entrance_time << " at " << c.tick;
  }
}

}  // namespace
}  // namespace lounge

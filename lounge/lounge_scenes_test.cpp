// The hero's entrance, the drunk sequence after a drink, and the crows.
#include "lounge/lounge_scenes.h"

#include <cstring>

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/page_variants.h"
#include "common/pages.h"
#include "common/song.h"
#include "lounge/lounge_canvas_test_support.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_test_support.h"
#include "platform/ega.h"

namespace lounge {

using namespace test;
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
      // The seconds are the high byte of the difference read signed.
      {"127 s and 255 ticks", 127 * 256 + 255, 1, 3, true},
      {"128 s: read as negative", 128 * 256, 1, 3, false},
      {"200 s: read as negative", 200 * 256, 1, 3, false},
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
      {1280, 1280, false},   {1280, 1281, true},   {1280, 0x8000 + 1281, false},  // negative
      {1280, 0xFFFF, false}, {-200, 0xFF39, true},                                // -199 > -200
      {-200, 0xFF38, false}, {0, 5000, false},                                    // 0: the entrance has run
  };
  for (const Case& c : cases) {
    ResetLoungeState();
    lounge.entrance_time = c.entrance_time;
    tick_count = c.tick;
    RunHeroEntrance();
    EXPECT_EQ(lounge.entrance_index, c.starts ? 1 : 0) << c.entrance_time << " at " << c.tick;
  }
}

// The drunk script entry by entry: the ticks waited before it shows, and
// the composed frame it leaves: the crows' watching pose, the entry's
// placement, then its own picture over it, on a white frame (colour 15:
// only a mask that lets the picture through shows it). Drunk frame k shows
// in colour k + 1, frame 14 in colour 0.
TEST_F(LoungeScenesTest, EveryDrunkEntryShowsItsPicturesInTheirPlaces) {
  constexpr int EMPTY = -3, NONE = -1, END = -2;
  struct Entry {
    int delay, placement, frame, x, y;
  };
  const Entry script[69] = {
      {10, EMPTY, -1, 0, 0},   {10, 0, 6, 122, 89},      {10, 0, 6, 118, 89},    {10, 0, 6, 122, 89},
      {10, 0, 6, 118, 89},     {0, 0, 6, 122, 89},       {0, 0, 6, 120, 89},     {0, 0, 6, 122, 89},
      {0, 0, 6, 120, 89},      {512, 0, 7, 120, 89},     {512, 0, 6, 122, 87},   {10, 0, 7, 118, 89},
      {10, 0, 7, 122, 89},     {10, 0, 7, 118, 89},      {10, 0, 7, 122, 89},    {0, 0, 7, 118, 89},
      {0, 0, 7, 122, 89},      {0, 0, 7, 118, 89},       {0, 0, 7, 120, 89},     {10, NONE, 1, 104, 104},
      {10, NONE, 2, 104, 72},  {10, 4, 8, 112, 8},       {10, 5, 9, 112, 8},     {10, 6, 8, 112, 8},
      {10, 4, 9, 112, 8},      {10, 5, 8, 112, 8},       {10, 6, 9, 112, 8},     {10, 4, 8, 112, 8},
      {10, 5, 9, 112, 8},      {10, 6, 8, 112, 8},       {10, 4, 9, 112, 8},     {10, 5, 8, 112, 8},
      {10, 6, 9, 112, 8},      {10, 4, 8, 112, 8},       {10, 5, 9, 112, 8},     {10, 6, 8, 112, 8},
      {10, 4, 9, 112, 8},      {10, 5, 8, 112, 8},       {10, 6, 9, 112, 8},     {10, 4, 8, 112, 8},
      {10, 5, 9, 112, 8},      {10, 6, 8, 112, 8},       {10, 4, 9, 112, 8},     {10, 5, 8, 112, 8},
      {10, 6, 9, 112, 8},      {10, 1, 3, 104, 16},      {10, 1, 4, 104, 17},    {10, 1, 5, 104, 18},
      {10, 1, 3, 104, 16},     {10, 1, 4, 104, 17},      {10, 1, 5, 104, 18},    {10, 1, 3, 104, 16},
      {10, 1, 4, 104, 17},     {10, 1, 5, 104, 18},      {10, 1, 3, 104, 16},    {10, 1, 4, 104, 17},
      {10, 1, 5, 104, 18},     {10, 1, 3, 104, 16},      {10, 1, 4, 104, 17},    {10, 1, 5, 104, 18},
      {10, 1, 3, 104, 20},     {10, 1, 4, 104, 24},      {0, 2, 5, 104, 32},     {0, 3, 3, 104, 48},
      {10, NONE, 11, 112, 93}, {512, NONE, 12, 112, 93}, {0, NONE, 13, 128, 69}, {0, NONE, 14, 128, 69},
      {512, END, -1, 0, 0},
  };
  struct Placed {
    int frame, x, y;
  };
  const Placed placements[7] = {{0, 104, 112}, {10, 120, 0}, {10, 120, 12}, {10, 120, 38},
                                {3, 104, 16},  {4, 104, 16}, {5, 104, 15}};
  struct Size {
    int w, h;  // bytes, rows
  };
  const Size sizes[15] = {{6, 40}, {6, 48}, {8, 88}, {8, 48}, {8, 48}, {8, 48}, {4, 32}, {4, 32},
                          {4, 32}, {4, 32}, {4, 48}, {6, 32}, {6, 32}, {4, 32}, {4, 32}};
  auto colour = [](int frame) { return (frame + 1) % 16; };
  for (int k = 0; k < 15; k++) {
    MarkedPicture(buffers.drunk_frames[k], DRUNK_FRAME_BYTES, sizes[k].w, sizes[k].h, colour(k));
  }
  for (int k = 0; k < CROW_FRAMES; k++) MarkedPicture(buffers.crow_frames[k], CROW_FRAME_BYTES, 6, 24, 6);
  MarkedPicture(buffers.crow_frames[4], CROW_FRAME_BYTES, 6, 24, 1);
  MarkedPicture(buffers.crow_frames[5], CROW_FRAME_BYTES, 6, 19, 2);
  MarkedPicture(buffers.crow_frames[15], CROW_FRAME_BYTES, 4, 21, 3);

  song_step = LoungeSongTick;
  lounge.song_playing = 0;
  test::InstallAndSettle();
  lounge.drunk_state = 2;
  lounge.hero_walker = WalkerRecord{3, 2, 3, 0};
  for (int n = 0; n < 69; n++) {
    const Entry& e = script[n];
    std::memset(WorkBuffer, 0xFF, sizeof WorkBuffer);
    const uint16_t before = tick_count;
    RunDrunkSequence();
    const int waited = static_cast<uint16_t>(tick_count - before);
    Canvas want(15);
    want.Rect(246, 20, 48, 24, 1);
    want.Rect(276, 0, 48, 19, 2);
    want.Rect(192, 0, 32, 21, 3);
    if (e.placement >= 0) {
      const Placed& p = placements[e.placement];
      want.Rect(p.x, p.y, 8 * sizes[p.frame].w, sizes[p.frame].h, colour(p.frame));
    }
    if (e.placement != EMPTY && e.placement != END) {
      want.Rect(e.x, e.y, 8 * sizes[e.frame].w, sizes[e.frame].h, colour(e.frame));
    }
    EXPECT_EQ(Differences(want, WorkColourAt), "") << "entry " << n;
    EXPECT_GE(waited, e.delay) << "entry " << n;
    EXPECT_LE(waited, e.delay + 1) << "entry " << n;
    EXPECT_EQ(lounge.drunk_state, n < 68 ? 2 : 0) << "entry " << n;
  }
  RemoveHandlers();
  EXPECT_EQ(lounge.hero_walker.step, 11);
}

// Two laps of the crows' timeline, step by step: each step stamps its
// three pictures into the club picture at the crows' places, and only
// there. Crow frame k shows in colour k, frame 0 in colour 15.
TEST_F(LoungeScenesTest, EveryCrowStepStampsItsThreePictures) {
  struct Step {
    int ticks, crow1, crow2, crow3;
  };
  const Step timeline[16] = {
      {170, 0, 5, 9},  {85, 1, 6, 10}, {170, 0, 5, 9},  {85, 1, 6, 10}, {170, 0, 7, 11}, {85, 1, 8, 12},
      {170, 0, 7, 11}, {85, 1, 8, 12}, {170, 0, 5, 13}, {85, 1, 6, 14}, {170, 0, 5, 13}, {85, 3, 6, 14},
      {170, 2, 7, 11}, {85, 3, 8, 12}, {170, 2, 7, 11}, {85, 1, 8, 12},
  };
  auto colour = [](int frame) { return frame == 0 ? 15 : frame; };
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  for (int k = 0; k < CROW_FRAMES; k++) {
    const int w = k <= 8 ? 6 : 4;
    const int h = k <= 4 ? 24 : k <= 8 ? 19 : 21;
    MarkedPicture(buffers.crow_frames[k], CROW_FRAME_BYTES, w, h, colour(k));
  }
  uint16_t start = 0;
  for (int n = 0; n < 32; n++) {
    const Step& now = timeline[n % 16];
    const Step& next = timeline[(n + 1) % 16];
    tick_count = static_cast<uint16_t>(start + now.ticks);
    AnimateCrows();
    start = tick_count;
    ASSERT_EQ(lounge.crow_step, (n + 1) % 16);
    EXPECT_EQ(lounge.crow_sprites[0].seg, buffers.crow_frames[next.crow1]) << "step " << (n + 1) % 16;
    EXPECT_EQ(lounge.crow_sprites[1].seg, buffers.crow_frames[next.crow2]) << "step " << (n + 1) % 16;
    EXPECT_EQ(lounge.crow_sprites[2].seg, buffers.crow_frames[next.crow3]) << "step " << (n + 1) % 16;
    Canvas want(0);
    want.Rect(246, 20, 48, 24, colour(next.crow1));
    want.Rect(276, 0, 48, 19, colour(next.crow2));
    want.Rect(192, 0, 32, 21, colour(next.crow3));
    EXPECT_EQ(Differences(want, BackgroundColourAt), "") << "step " << (n + 1) % 16;
  }
  for (uint8_t b : WorkBuffer) ASSERT_EQ(b, 0);  // stamped, not drawn
}

// The crows' step time is a signed difference: after a break of more than
// 128 s it reads as negative and the crows wait until it wraps round.
TEST_F(LoungeScenesTest, CrowsAfterABreakOfMoreThan128Seconds) {
  struct Case {
    uint32_t gap;
    bool moves;
  };
  const Case cases[] = {
      {169, false},   {170, true},          {32767, true},       {32768, false},
      {65535, false}, {65536 + 169, false}, {65536 + 170, true},
  };
  for (const Case& c : cases) {
    ResetLoungeState();
    lounge.crow_step_start = 1000;
    tick_count = static_cast<uint16_t>(1000 + c.gap);
    AnimateCrows();
    EXPECT_EQ(lounge.crow_step, c.moves ? 1 : 0) << "after " << c.gap << " ticks";
  }
}

// The pictures the display shows, each with the tick it first showed at.
struct ShownPicture {
  uint16_t tick;
  uint64_t frame;
  uint8_t pixels[200][320];
};
ShownPicture shown_pictures[8];
int shown_count;

void RecordShownPicture() {
  static uint8_t now[200][320];
  pc::ScanOut(now);
  if (shown_count > 0 && std::memcmp(now, shown_pictures[shown_count - 1].pixels, sizeof now) == 0) return;
  if (shown_count == 8) return;
  shown_pictures[shown_count].tick = tick_count;
  shown_pictures[shown_count].frame = pc::TheMachine().clock.frame;
  std::memcpy(shown_pictures[shown_count].pixels, now, sizeof now);
  shown_count++;
}

// The time-up ending, read from the display on every tick: the white page
// with fridge frames 0, 2, 3 and 4 slides in and stays 2 s, then fridge
// frame 1 over frame 0, the balloon over it (its mask keeps its top 10
// rows and its 4 left columns) and the figure XORed into the balloon, 4 s.
TEST_F(LoungeScenesTest, TheTimeUpEndingShowsTheFridgeThenTheBalloon) {
  struct Part {
    int w, h, colour;  // bytes, rows
  };
  const Part parts[5] = {{18, 134, 1}, {18, 149, 2}, {22, 4, 3}, {2, 8, 4}, {40, 66, 5}};
  for (int k = 0; k < 5; k++) {
    std::memset(buffers.fridge_pictures[k], 0xFF, FRIDGE_PICTURE_BYTES);
    SolidPicture(buffers.fridge_pictures[k], parts[k].w, parts[k].h, static_cast<uint8_t>(parts[k].colour), false);
  }
  uint8_t* balloon = buffers.balloon_picture;
  std::memset(balloon, 0xFF, BALLOON_BYTES);
  SolidPicture(balloon, 24, 132, 6);
  for (int row = 0; row < 132; row++) {
    uint8_t* mask = balloon + 0x3180 + row * 24;
    std::memset(mask, row < 10 ? 0xFF : 0x00, 24);
    mask[0] |= 0xF0;
    for (int plane = 0; plane < 4; plane++) {  // no colour where the mask keeps
      for (int b = 0; b < 24; b++) balloon[plane * 24 * 132 + row * 24 + b] &= static_cast<uint8_t>(~mask[b]);
    }
  }
  std::memset(buffers.figure_picture, 0xFF, FIGURE_BYTES);
  for (int row = 0; row < 88; row++) buffers.figure_picture[row * 20] = 0x0F;

  Canvas fridge(15);
  fridge.Rect(0, 0, 144, 134, 1);
  fridge.Rect(144, 109, 176, 4, 3);
  fridge.Rect(144, 101, 16, 8, 4);
  fridge.Rect(0, 134, 320, 66, 5);
  Canvas balloon_shown = fridge;
  balloon_shown.Rect(0, 0, 144, 149, 2);
  balloon_shown.Rect(120, 20, 188, 122, 6);
  balloon_shown.Invert(136, 32, 156, 88);

  pc::BiosSetMode(MODE_0D);
  back_page = PAGE1;
  lounge.song_playing = 0;  // the song has ended
  test::InstallAndSettle();
  shown_count = 0;
  LookOnEveryTick(RecordShownPicture);
  FillBackWhite();
  const uint64_t start_frame = pc::TheMachine().clock.frame;
  RunTimeUpEnding();
  const uint16_t end = tick_count;
  RemoveHandlers();
  look = nullptr;

  ASSERT_GE(shown_count, 2);
  const ShownPicture& first = shown_pictures[shown_count - 2];
  const ShownPicture& second = shown_pictures[shown_count - 1];
  auto first_at = [&](int x, int y) { return int{first.pixels[y][x]}; };
  auto second_at = [&](int x, int y) { return int{second.pixels[y][x]}; };
  EXPECT_EQ(Differences(fridge, first_at), "");
  EXPECT_EQ(Differences(balloon_shown, second_at), "");
  EXPECT_EQ(Differences(balloon_shown, ShownColourAt), "");  // still, as the caller goes on
  const int fridge_ticks = static_cast<uint16_t>(second.tick - first.tick);
  const int balloon_ticks = static_cast<uint16_t>(end - second.tick);
  EXPECT_GE(fridge_ticks, 505);
  EXPECT_LE(fridge_ticks, 520);
  EXPECT_GE(balloon_ticks, 1020);
  EXPECT_LE(balloon_ticks, 1028);
  // The fridge slides in, a row of 2 a frame; the balloon is flipped in.
  EXPECT_GE(first.frame - start_frame, 100u);
  EXPECT_LE(first.frame - start_frame, 102u);
  EXPECT_EQ(lounge.song_silenced, 1);
}

}  // namespace
}  // namespace lounge

// The bouncer's patrol and schedule, the grab at tables 5 and 6, the throw
// path, and the thrown-out scene that play resumes from.
#include "lounge/bouncer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/pages.h"
#include "common/song.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_test_support.h"

namespace lounge {
namespace {

using BouncerTest = LoungeTest;

// The walk: one point every second frame, drawn at the point it stood on;
// at an end it turns without drawing, and goes when told to leave.
TEST_F(BouncerTest, PatrolsFromEndToEnd) {
  StartPlay();
  lounge.hero_walker.table = 1;
  for (int16_t x : {-72, -63, -63, -54}) {
    UpdateBouncer();
    EXPECT_EQ(lounge.bouncer_sprite.x, x);
  }
  int frames = 4;
  while (lounge.bouncer_direction == 0 && frames < 200) {
    UpdateBouncer();
    frames++;
  }
  EXPECT_EQ(frames, 2 * (PATROL_POINTS - 1));  // the turn frame draws nothing
  EXPECT_EQ(lounge.bouncer_point, PATROL_POINTS - 1);
  EXPECT_EQ(lounge.bouncer_sprite.x, PatrolX(PATROL_POINTS - 2));
  EXPECT_EQ(lounge.bouncer_away, 0);
  UpdateBouncer();
  EXPECT_EQ(lounge.bouncer_sprite.x, 360);
  EXPECT_EQ(lounge.bouncer_sprite.seg,
            buffers.bouncer_frames[bouncer_walk_frames[1][(PATROL_POINTS - 1) & 7]]);

  lounge.bouncer_leave = 1;
  lounge.bouncer_point = 0;
  UpdateBouncer();
  EXPECT_EQ(lounge.bouncer_away, 1);
  EXPECT_EQ(lounge.bouncer_direction, 0);
  UpdateBouncer();
  EXPECT_EQ(lounge.bouncer_point, 0);  // away: no more walking
}

TEST_F(BouncerTest, ComesBackFifteenSecondsAfterTheLeaveOrderAndPatrolsThirtyFive) {
  StartPlay();
  lounge.bouncer_leave = 1;
  lounge.bouncer_away = 1;
  lounge.bouncer_leave_time = 100;
  tick_count = 100 + 15 * 256 - 1;
  ScheduleBouncer();
  EXPECT_EQ(lounge.bouncer_away, 1);
  tick_count++;
  ScheduleBouncer();
  EXPECT_EQ(lounge.bouncer_away, 0);
  EXPECT_EQ(lounge.bouncer_leave, 0);
  EXPECT_EQ(lounge.bouncer_patrol_start, tick_count);
  tick_count = static_cast<uint16_t>(tick_count + 35 * 256 - 1);
  ScheduleBouncer();
  EXPECT_EQ(lounge.bouncer_leave, 0);  // a tick short of 35 s
  tick_count++;
  ScheduleBouncer();
  EXPECT_EQ(lounge.bouncer_leave, 1);
  EXPECT_EQ(lounge.bouncer_leave_time, tick_count);
  EXPECT_EQ(lounge.bouncer_away, 0);  // walks on to the next end

  lounge.drunk_state = 1;
  tick_count = static_cast<uint16_t>(tick_count + 60 * 256);
  ScheduleBouncer();
  EXPECT_EQ(lounge.bouncer_leave, 1);
  lounge.drunk_state = 0;
  lounge.intro_state = 1;
  ScheduleBouncer();
  EXPECT_EQ(lounge.bouncer_leave_time, tick_count);
  EXPECT_EQ(lounge.bouncer_leave, 1);
}

struct GrabCase {
  int16_t table;
  int16_t hero_step;
  int16_t bouncer_x;
  uint16_t draw;  // NextRandom() AND 7
  int8_t kind;
  int16_t x_after;
};

TEST_F(BouncerTest, GrabsAtTheFirstStepOfTablesFiveAndSix) {
  const GrabCase cases[] = {
      {6, 0, 100, 0, -1, 120}, {6, 0, 150, 5, 1, 192}, {6, 0, 230, 3, 1, 230}, {6, 0, 87, 0, 0, 87},
      {6, 0, 241, 0, 0, 241},  {6, 0, 88, 0, -1, 120}, {5, 0, 40, 2, -1, 16},  {5, 0, 80, 1, 1, 80},
      {5, 0, 0, 0, -1, 0},     {5, 0, -33, 0, 0, -33}, {5, 0, 97, 0, 0, 97},   {5, 0, 64, 0, -1, 16},
      {6, 1, 150, 0, 0, 150},  {6, 0, 150, 6, 0, 150}, {5, 0, 80, 7, 0, 80},   {3, 0, 40, 0, 0, 40},
  };
  for (const GrabCase& c : cases) {
    ResetLoungeState();
    StartPlay();
    tick_count = 999;
    lounge.bouncer_point = 20;
    lounge.bouncer_sprite.x = c.bouncer_x;
    lounge.hero_walker = WalkerRecord{c.table, c.hero_step, c.table, 0};
    random_state = StateGiving(c.draw);
    UpdateBouncer();
    const char* name = c.table == 6 ? "table 6" : c.table == 5 ? "table 5" : "table 3";
    EXPECT_EQ(lounge.throw_kind, c.kind) << name << " at x " << c.bouncer_x << " draw " << c.draw;
    if (c.kind != 0) {
      EXPECT_EQ(lounge.bouncer_sprite.x, c.x_after) << name << " at x " << c.bouncer_x;
      EXPECT_EQ(lounge.hero_hidden, 1);
      EXPECT_EQ(lounge.throw_start, 999);
      EXPECT_EQ(lounge.waiter_leaving[DRINK_WAITER], 1);
      EXPECT_EQ(lounge.waiter_leaving[ITEM_WAITER], 1);
      EXPECT_EQ(lounge.bouncer_point, 20);  // the patrol stays where it was
    }
  }
}

TEST_F(BouncerTest, AnAwayBouncerGrabsNobodyOneToldToLeaveStill) {
  StartPlay();
  lounge.hero_walker = WalkerRecord{6, 0, 6, 0};
  lounge.bouncer_sprite.x = 150;
  lounge.bouncer_point = 20;
  lounge.bouncer_away = 1;
  random_state = StateGiving(0);
  UpdateBouncer();
  EXPECT_EQ(lounge.throw_kind, 0);
  lounge.bouncer_away = 0;
  lounge.bouncer_leave = 1;
  random_state = StateGiving(0);
  UpdateBouncer();
  EXPECT_EQ(lounge.throw_kind, 1);
}

TEST_F(BouncerTest, ThrowPathRunsThirtyOneStepsThenStops) {
  lounge.throw_scene_running = 1;
  int steps = 0;
  while (lounge.throw_scene_running) {
    StepThrowPath();
    steps++;
    ASSERT_LT(steps, 40);
  }
  EXPECT_EQ(steps, THROW_PATH_STEPS + 1);
  EXPECT_EQ(lounge.throw_path_pos, -1);
}

// The trash picture shows in colour 14 at its place, on black.
TEST_F(BouncerTest, TrashPageIsYellowOnBlack) {
  pc::BiosSetMode(MODE_0D);
  for (uint8_t& b : buffers.trash_picture) b = 0xFF;
  back_page = PAGE1;
  DrawTrashPage();
  auto colour_at = [](int x, int y) {
    int colour = 0;
    for (int k = 0; k < 4; k++) {
      colour |= (pc::TheMachine().ega.plane[k][PAGE1 + y * ROW_BYTES + x / 8] >> (7 - x % 8) & 1) << k;
    }
    return colour;
  };
  EXPECT_EQ(colour_at(72, 66), 14);
  EXPECT_EQ(colour_at(279, 177), 14);
  EXPECT_EQ(colour_at(71, 66), 0);
  EXPECT_EQ(colour_at(280, 100), 0);
  EXPECT_EQ(colour_at(100, 65), 0);
  EXPECT_EQ(colour_at(100, 178), 0);
}

// The four throw pictures around the bouncer's x b, each a colour of its
// own; read where each shows clear of the ones drawn over it.
TEST_F(BouncerTest, ThrowPicturesStandAroundTheBouncer) {
  SolidPicture(buffers.bouncer_frames[1], 10, 32, 1);
  SolidPicture(buffers.bouncer_frames[6], 10, 32, 5);
  SolidPicture(buffers.bouncer_frames[10], 8, 48, 6);
  SolidPicture(buffers.bouncer_frames[11], 8, 48, 4);
  SolidPicture(buffers.drunk_frames[6], 4, 32, 2);
  for (int k = 3; k <= 5; k++) SolidPicture(buffers.drunk_frames[k], 8, 48, 3);
  struct Pixel {
    int dx, y, colour;
  };
  struct Case {
    int8_t kind;
    int16_t b;
    std::vector<Pixel> seen;
  };
  const Case cases[] = {
      // Kind 1: bouncer at b, y 168; the hero at b - 40, y 128; b - 56, y 152; b - 34, y 152.
      {1, 192, {{79, 168, 5}, {80, 168, 0}, {79, 167, 0}, {79, 199, 5},
                {-40, 128, 2}, {-41, 128, 0}, {-40, 127, 0}, {-9, 128, 2}, {-8, 128, 0},
                {-56, 152, 3}, {-57, 152, 0}, {-56, 151, 0}, {-56, 199, 3},
                {-34, 152, 4}, {-35, 152, 3}, {-34, 151, 2}, {29, 152, 4}, {30, 152, 0}, {29, 199, 4}}},
      // Kind -1: the hero at b + 80, y 128; b + 64, y 152; b + 42, y 152.
      {-1, 120, {{0, 168, 1}, {-1, 168, 0}, {0, 167, 0}, {41, 199, 1},
                 {80, 128, 2}, {79, 128, 0}, {80, 127, 0}, {111, 128, 2}, {112, 128, 0},
                 {127, 152, 3}, {128, 152, 0}, {127, 151, 0}, {127, 199, 3},
                 {42, 152, 6}, {41, 152, 0}, {42, 151, 0}, {105, 152, 6}, {106, 152, 3}}},
  };
  for (const Case& c : cases) {
    lounge = LoungeState{};
    StartPlay();
    tick_count = 500;
    lounge.throw_kind = c.kind;
    lounge.throw_start = 500;
    lounge.bouncer_sprite.x = c.b;
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    UpdateBouncer();
    for (const Pixel& p : c.seen) {
      EXPECT_EQ(WorkColourAt(c.b + p.dx, p.y), p.colour) << "kind " << int{c.kind} << " at b + " << p.dx << ", " << p.y;
    }
  }
}

// The strike icons show at y 20, x 48k for strikes k = 1 up to the new
// total, 32 pixels wide and 24 rows high.
TEST_F(BouncerTest, StrikeIconsStandFortyEightPixelsApart) {
  pc::BiosSetMode(MODE_0D);
  SolidPicture(buffers.throw_frames[7], 4, 24, 12);
  song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
  test::InstallAndSettle();
  StartPlay();
  lounge.strike_total = 2;
  lounge.throw_kind = 1;
  static int most_icons;
  most_icons = 0;
  LookOnEveryTick([] {
    int icons = 0;
    for (int k = 1; k <= 5; k++) {
      const int x = 48 * k;
      if (ShownColourAt(x, 20) == 12 && ShownColourAt(x + 31, 43) == 12 && ShownColourAt(x - 1, 20) != 12 &&
          ShownColourAt(x + 32, 20) != 12 && ShownColourAt(x, 19) != 12 && ShownColourAt(x, 44) != 12) {
        icons |= 1 << k;
      }
    }
    most_icons = std::max(most_icons, icons);
  });
  RunThrowOutScene();
  RemoveHandlers();
  EXPECT_EQ(most_icons, 2 | 4 | 8);
}

// A fifth strike that comes with the time-up ends the game: the lose
// picture (its patch at x 280 to 311, y 166 to 199 set in plane 3) slides
// in, and the time-up's white fridge scene never shows.
TEST_F(BouncerTest, AFifthStrikeAtTimeUpEndsInTheGameOver) {
  pc::BiosSetMode(MODE_0D);
  song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
  static bool lose_patch_seen, white_seen;
  lose_patch_seen = white_seen = false;
  EXPECT_EXIT(
      {
        test::InstallAndSettle();
        StartPlay();
        lounge.strike_total = 4;
        lounge.time_up = 1;
        lounge.mute_choice = 1;
        LookOnEveryTick(
            [] {
              lose_patch_seen |= (ShownColourAt(280, 166) & 8) && (ShownColourAt(311, 199) & 8) &&
                                 !(ShownColourAt(279, 166) & 8) && !(ShownColourAt(280, 165) & 8);
              white_seen |= ShownColourAt(300, 50) == 15;
            },
            [](int) {
              std::fprintf(stderr, "lose patch %s, white page %s\n", lose_patch_seen ? "seen" : "not seen",
                           white_seen ? "seen" : "not seen");
            });
        RunThrowOutScene();
      },
      ::testing::ExitedWithCode(0), "lose patch seen, white page not seen");
}

// A throw-out that does not end the level: one more strike, the hero back
// at table 1 on his way to table 3, sober, and four frames held.
TEST_F(BouncerTest, ThrownOutPlayResumesWithOneMoreStrike) {
  pc::BiosSetMode(MODE_0D);
  song_step = LoungeSongTick;
  song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
  test::InstallAndSettle();
  StartPlay();
  lounge.strike_total = 2;
  lounge.drunk_state = 1;
  lounge.throw_kind = 1;
  lounge.hero_hidden = 1;
  const uint64_t start = pc::Now();
  RunThrowOutScene();
  RemoveHandlers();
  EXPECT_EQ(lounge.strike_total, 3);
  EXPECT_EQ(lounge.throw_kind, 0);
  EXPECT_EQ(lounge.hero_hidden, 0);
  EXPECT_EQ(lounge.drunk_state, 0);
  EXPECT_EQ(lounge.frame_hold, 4);
  EXPECT_EQ(lounge.hero_walker.table, 1);
  EXPECT_EQ(lounge.hero_walker.step, 13);
  EXPECT_EQ(lounge.hero_walker.target_table, 3);
  EXPECT_EQ(lounge.hero_walker.target_step, 15);
  EXPECT_EQ(lounge.song_silenced, 1);  // until the club slides in again
  // A slide, 32 scene flips, three icons and 2 s + 2 s + 2 s of waits.
  EXPECT_GT(pc::Now() - start, pc::SecondsToSub(6.5));
}

}  // namespace
}  // namespace lounge

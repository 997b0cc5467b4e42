// The bouncer's patrol and schedule, the grab at tables 5 and 6, the throw
// path, and the thrown-out scene that play resumes from.
#include "lounge/bouncer.h"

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
  level.hero_walker.table = 1;
  for (int16_t x : {-72, -63, -63, -54}) {
    UpdateBouncer();
    EXPECT_EQ(level.bouncer_sprite.x, x);
  }
  int frames = 4;
  while (level.bouncer_direction == 0 && frames < 200) {
    UpdateBouncer();
    frames++;
  }
  EXPECT_EQ(frames, 2 * (PATROL_POINTS - 1));  // the turn frame draws nothing
  EXPECT_EQ(level.bouncer_point, PATROL_POINTS - 1);
  EXPECT_EQ(level.bouncer_sprite.x, PatrolX(PATROL_POINTS - 2));
  EXPECT_EQ(level.bouncer_away, 0);
  UpdateBouncer();
  EXPECT_EQ(level.bouncer_sprite.x, 360);
  EXPECT_EQ(level.bouncer_sprite.seg,
            buffers.bouncer_frames[bouncer_walk_frames[1][(PATROL_POINTS - 1) & 7]]);

  level.bouncer_leave = 1;
  level.bouncer_point = 0;
  UpdateBouncer();
  EXPECT_EQ(level.bouncer_away, 1);
  EXPECT_EQ(level.bouncer_direction, 0);
  UpdateBouncer();
  EXPECT_EQ(level.bouncer_point, 0);  // away: no more walking
}

TEST_F(BouncerTest, ComesBackFifteenSecondsAfterTheLeaveOrderAndPatrolsThirtyFive) {
  StartPlay();
  level.bouncer_leave = 1;
  level.bouncer_away = 1;
  level.bouncer_leave_time = 100;
  tick_count = 100 + 15 * 256 - 1;
  ScheduleBouncer();
  EXPECT_EQ(level.bouncer_away, 1);
  tick_count++;
  ScheduleBouncer();
  EXPECT_EQ(level.bouncer_away, 0);
  EXPECT_EQ(level.bouncer_leave, 0);
  EXPECT_EQ(level.bouncer_patrol_start, tick_count);
  tick_count = static_cast<uint16_t>(tick_count + 35 * 256);
  ScheduleBouncer();
  EXPECT_EQ(level.bouncer_leave, 1);
  EXPECT_EQ(level.bouncer_leave_time, tick_count);
  EXPECT_EQ(level.bouncer_away, 0);  // walks on to the next end

  level.drunk_state = 1;
  tick_count = static_cast<uint16_t>(tick_count + 60 * 256);
  ScheduleBouncer();
  EXPECT_EQ(level.bouncer_leave, 1);
  level.drunk_state = 0;
  level.intro_state = 1;
  ScheduleBouncer();
  EXPECT_EQ(level.bouncer_leave_time, tick_count);
  EXPECT_EQ(level.bouncer_leave, 1);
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
    level.bouncer_point = 20;
    level.bouncer_sprite.x = c.bouncer_x;
    level.hero_walker = WalkerRecord{c.table, c.hero_step, c.table, 0};
    random_state = StateGiving(c.draw);
    UpdateBouncer();
    const char* name = c.table == 6 ? "table 6" : c.table == 5 ? "table 5" : "table 3";
    EXPECT_EQ(level.throw_kind, c.kind) << name << " at x " << c.bouncer_x << " draw " << c.draw;
    if (c.kind != 0) {
      EXPECT_EQ(level.bouncer_sprite.x, c.x_after) << name << " at x " << c.bouncer_x;
      EXPECT_EQ(level.hero_hidden, 1);
      EXPECT_EQ(level.throw_start, 999);
      EXPECT_EQ(level.waiter_leaving[DRINK_WAITER], 1);
      EXPECT_EQ(level.waiter_leaving[ITEM_WAITER], 1);
      EXPECT_EQ(level.bouncer_point, 20);  // the patrol stays where it was
    }
  }
}

TEST_F(BouncerTest, AnAwayBouncerGrabsNobodyOneToldToLeaveStill) {
  StartPlay();
  level.hero_walker = WalkerRecord{6, 0, 6, 0};
  level.bouncer_sprite.x = 150;
  level.bouncer_point = 20;
  level.bouncer_away = 1;
  random_state = StateGiving(0);
  UpdateBouncer();
  EXPECT_EQ(level.throw_kind, 0);
  level.bouncer_away = 0;
  level.bouncer_leave = 1;
  random_state = StateGiving(0);
  UpdateBouncer();
  EXPECT_EQ(level.throw_kind, 1);
}

TEST_F(BouncerTest, ThrowPathRunsThirtyOneStepsThenStops) {
  level.throw_scene_running = 1;
  int steps = 0;
  while (level.throw_scene_running) {
    StepThrowPath();
    steps++;
    ASSERT_LT(steps, 40);
  }
  EXPECT_EQ(steps, THROW_PATH_STEPS + 1);
  EXPECT_EQ(level.throw_path_pos, -1);
}

// The trash picture shows in colour 14 at its place, on black.
TEST_F(BouncerTest, TrashPageIsYellowOnBlack) {
  pc::BiosSetMode(0x0D);
  for (uint8_t& b : buffers.trash_picture) b = 0xFF;
  back_page = PAGE1;
  DrawTrashPage();
  auto colour_at = [](int x, int y) {
    int colour = 0;
    for (int k = 0; k < 4; k++) {
      colour |= (pc::M().ega.plane[k][PAGE1 + y * ROW_BYTES + x / 8] >> (7 - x % 8) & 1) << k;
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

// A throw-out that does not end the level: one more strike, the hero back
// at table 1 on his way to table 3, sober, and four frames held.
TEST_F(BouncerTest, ThrownOutPlayResumesWithOneMoreStrike) {
  pc::BiosSetMode(0x0D);
  song_step = LoungeSongTick;
  song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
  test::InstallAndSettle();
  StartPlay();
  level.strike_total = 2;
  level.drunk_state = 1;
  level.throw_kind = 1;
  level.hero_hidden = 1;
  const uint64_t start = pc::Now();
  RunThrowOutScene();
  RemoveHandlers();
  EXPECT_EQ(level.strike_total, 3);
  EXPECT_EQ(level.throw_kind, 0);
  EXPECT_EQ(level.hero_hidden, 0);
  EXPECT_EQ(level.drunk_state, 0);
  EXPECT_EQ(level.frame_hold, 4);
  EXPECT_EQ(level.hero_walker.table, 1);
  EXPECT_EQ(level.hero_walker.step, 13);
  EXPECT_EQ(level.hero_walker.target_table, 3);
  EXPECT_EQ(level.hero_walker.target_step, 15);
  EXPECT_EQ(level.song_silenced, 1);  // until the club slides in again
  // A slide, 32 scene flips, three icons and 2 s + 2 s + 2 s of waits.
  EXPECT_GT(pc::Now() - start, pc::SecondsToSub(6.5));
}

}  // namespace
}  // namespace lounge

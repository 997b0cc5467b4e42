// The bouncer's patrol and schedule, the grab at tables 5 and 6, the throw
// path, and the thrown-out scene that play resumes from.
#include "lounge/bouncer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/pages.h"
#include "common/song.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_test_support.h"

namespace lounge {

using namespace test;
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
  EXPECT_EQ(lounge.bouncer_sprite.seg, buffers.bouncer_frames[bouncer_walk_frames[1][(PATROL_POINTS - 1) & 7]]);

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
      {6, 0, 100, 0, -1, 120},
      {6, 0, 150, 5, 1, 192},
      {6, 0, 230, 3, 1, 230},
      {6, 0, 87, 0, 0, 87},
      {6, 0, 241, 0, 0, 241},
      {6, 0, 88, 0, -1, 120},
      {5, 0, 40, 2, -1, 16},
      {5, 0, 80, 1, 1, 80},
      {5, 0, 0, 0, -1, 0},
      {5, 0, -33, 0, 0, -33},
      {5, 0, 97, 0, 0, 97},
      {5, 0, 64, 0, -1, 16},
      {6, 1, 150, 0, 0, 150},
      {6, 0, 150, 6, 0, 150},
      {5, 0, 80, 7, 0, 80},
      {3, 0, 40, 0, 0, 40},
      // The edges of the ranges.
      {6, 0, 120, 0, -1, 120},
      {6, 0, 121, 0, 1, 192},
      {6, 0, 192, 0, 1, 192},
      {6, 0, 193, 0, 1, 193},
      {6, 0, 240, 0, 1, 240},
      {5, 0, -32, 0, -1, -32},
      {5, 0, 15, 0, -1, 15},
      {5, 0, 16, 0, -1, 16},
      {5, 0, 65, 0, 1, 65},
      {5, 0, 96, 0, 1, 96},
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
      {1,
       192,
       {{79, 168, 5},
        {80, 168, 0},
        {79, 167, 0},
        {79, 199, 5},
        {-40, 128, 2},
        {-41, 128, 0},
        {-40, 127, 0},
        {-9, 128, 2},
        {-8, 128, 0},
        {-56, 152, 3},
        {-57, 152, 0},
        {-56, 151, 0},
        {-56, 199, 3},
        {-34, 152, 4},
        {-35, 152, 3},
        {-34, 151, 2},
        {29, 152, 4},
        {30, 152, 0},
        {29, 199, 4}}},
      // Kind -1: the hero at b + 80, y 128; b + 64, y 152; b + 42, y 152.
      {-1,
       120,
       {{0, 168, 1},
        {-1, 168, 0},
        {0, 167, 0},
        {41, 199, 1},
        {80, 128, 2},
        {79, 128, 0},
        {80, 127, 0},
        {111, 128, 2},
        {112, 128, 0},
        {127, 152, 3},
        {128, 152, 0},
        {127, 151, 0},
        {127, 199, 3},
        {42, 152, 6},
        {41, 152, 0},
        {42, 151, 0},
        {105, 152, 6},
        {106, 152, 3}}},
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

// The colour a display page shows at x, y.
int PageColourAt(uint16_t page, int x, int y) {
  int colour = 0;
  for (int k = 0; k < 4; k++) {
    colour |= (pc::TheMachine().ega.plane[k][static_cast<uint16_t>(page + y * ROW_BYTES + x / 8)] >> (7 - x % 8) & 1)
              << k;
  }
  return colour;
}

// Out to point 48 and back to point 0, frame by frame: which point is
// drawn (9 pixels apart from x -72), with which picture by identity and
// in the composed frame. Each point shows two frames running; the turn
// frames draw nothing.
TEST_F(BouncerTest, PatrolPicturesOutAndBackStepByStep) {
  const int out_pictures[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  const int back_pictures[8] = {5, 6, 7, 8, 9, 8, 7, 6};
  for (int k = 0; k < 10; k++) SolidPicture(buffers.bouncer_frames[k], 10, 32, static_cast<uint8_t>(k + 1));
  // The points drawn: out 0, 1, 1, 2, 2, ..., 47, 47, the turn; back 48,
  // 48, 47, 47, ..., 1, 1, the turn.
  std::vector<int> points;
  points.push_back(0);
  for (int p = 1; p <= 47; p++) points.insert(points.end(), {p, p});
  points.push_back(-1);
  for (int p = 48; p >= 1; p--) points.insert(points.end(), {p, p});
  points.push_back(-1);
  StartPlay();
  lounge.hero_walker.table = 1;
  bool back = false;
  for (size_t f = 0; f < points.size(); f++) {
    const int p = points[f];
    SCOPED_TRACE("frame " + std::to_string(f) + (back ? " back" : " out") + ", point " + std::to_string(p));
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    lounge.bouncer_sprite.seg = nullptr;
    UpdateBouncer();
    if (p < 0) {
      EXPECT_EQ(lounge.bouncer_sprite.seg, nullptr);  // nothing drawn
      for (int x = 0; x < 320; x += 8) EXPECT_EQ(WorkColourAt(x, 184), 0);
      EXPECT_EQ(lounge.bouncer_direction, back ? 0 : 1);
      back = true;
      continue;
    }
    const int x = -72 + 9 * p;
    const int picture = back ? back_pictures[p & 7] : out_pictures[p & 7];
    EXPECT_EQ(lounge.bouncer_sprite.x, x);
    EXPECT_EQ(lounge.bouncer_sprite.y, 168);
    EXPECT_EQ(lounge.bouncer_sprite.seg, buffers.bouncer_frames[picture]);
    for (int dx : {0, 40, 79}) {
      if (x + dx >= 0 && x + dx < 320) {
        EXPECT_EQ(WorkColourAt(x + dx, 168), picture + 1) << "x " << x + dx;
        EXPECT_EQ(WorkColourAt(x + dx, 199), picture + 1) << "x " << x + dx;
        EXPECT_EQ(WorkColourAt(x + dx, 167), 0) << "x " << x + dx;
      }
    }
    if (x - 1 >= 0 && x - 1 < 320) {
      EXPECT_EQ(WorkColourAt(x - 1, 184), 0);
    }
    if (x + 80 >= 0 && x + 80 < 320) {
      EXPECT_EQ(WorkColourAt(x + 80, 184), 0);
    }
  }
  EXPECT_EQ(lounge.bouncer_point, 0);
  EXPECT_EQ(lounge.bouncer_direction, 0);
}

// The throw path step by step on the back page: the front picture of
// each step by identity at its place, over the back picture where they
// overlap; the back picture's own corner shows it.
TEST_F(BouncerTest, ThrowPathPicturesAndPlacesStepByStep) {
  struct Step {
    int front, fx, fy, back, bx, by;
  };
  const Step path[31] = {
      {5, 272, 95, -1, 0, 0},   {0, 268, 95, 5, 258, 95}, {1, 254, 94, 5, 244, 94}, {2, 240, 86, 5, 230, 86},
      {3, 229, 76, 5, 219, 76}, {2, 218, 66, -1, 0, 0},   {3, 208, 58, -1, 0, 0},   {2, 199, 50, -1, 0, 0},
      {3, 190, 43, -1, 0, 0},   {2, 182, 36, -1, 0, 0},   {3, 174, 31, -1, 0, 0},   {2, 166, 26, -1, 0, 0},
      {3, 159, 22, -1, 0, 0},   {2, 152, 18, -1, 0, 0},   {3, 146, 15, -1, 0, 0},   {2, 140, 13, -1, 0, 0},
      {3, 134, 12, -1, 0, 0},   {2, 129, 11, -1, 0, 0},   {3, 124, 12, -1, 0, 0},   {2, 120, 13, -1, 0, 0},
      {3, 116, 16, -1, 0, 0},   {2, 112, 19, -1, 0, 0},   {3, 109, 22, -1, 0, 0},   {2, 106, 27, -1, 0, 0},
      {3, 104, 32, -1, 0, 0},   {2, 102, 38, 6, 64, 26},  {3, 100, 45, 6, 62, 33},  {2, 99, 53, 6, 61, 41},
      {3, 98, 61, 6, 60, 49},   {2, 98, 70, 6, 60, 58},   {4, 98, 86, 6, 60, 74},
  };
  pc::BiosSetMode(MODE_0D);
  for (int k = 0; k < 7; k++) SolidPicture(buffers.throw_frames[k], 6, 40, static_cast<uint8_t>(k + 1));
  back_page = PAGE1;
  lounge.throw_scene_running = 1;
  for (int i = 0; i < 31; i++) {
    SCOPED_TRACE("step " + std::to_string(i));
    const Step& st = path[i];
    ClearBackPage();
    StepThrowPath();
    EXPECT_EQ(lounge.throw_sprite.seg, buffers.throw_frames[st.front]);
    const int front = st.front + 1;
    EXPECT_EQ(PageColourAt(PAGE1, st.fx, st.fy), front);
    EXPECT_EQ(PageColourAt(PAGE1, st.fx + 47, st.fy + 39), front);
    EXPECT_EQ(PageColourAt(PAGE1, st.fx + 48, st.fy), 0);
    EXPECT_EQ(PageColourAt(PAGE1, st.fx, st.fy + 40), st.back < 0 || st.by + 40 <= st.fy + 40 ? 0 : st.back + 1);
    if (st.fy > 0) {
      EXPECT_EQ(PageColourAt(PAGE1, st.fx + 47, st.fy - 1), 0);
    }
    if (st.back < 0) {
      EXPECT_EQ(PageColourAt(PAGE1, st.fx - 1, st.fy), 0);
    } else {
      EXPECT_EQ(PageColourAt(PAGE1, st.bx, st.by), st.back + 1);
      EXPECT_EQ(PageColourAt(PAGE1, st.bx - 1, st.by), 0);
      EXPECT_EQ(PageColourAt(PAGE1, st.bx, st.by + 39), st.back + 1);
      EXPECT_EQ(PageColourAt(PAGE1, st.bx, st.by + 40), 0);
    }
  }
  ClearBackPage();
  StepThrowPath();  // the bare page
  EXPECT_EQ(lounge.throw_scene_running, 0);
  for (int x = 0; x < 320; x += 8)
    for (int y = 0; y < 200; y += 4) ASSERT_EQ(PageColourAt(PAGE1, x, y), 0);
}

// When the icons come, by the tick count: the older strikes' icons one
// flip after another as soon as the path is over, the newest 2 s later;
// 2 s after it the icons go, and the scene ends 2 s after that.
TEST_F(BouncerTest, StrikeIconsComeAndGoOnTheirWaits) {
  struct Case {
    uint8_t strikes_before;
  };
  for (const Case& c : {Case{0}, Case{2}, Case{3}}) {
    SCOPED_TRACE("strikes before " + std::to_string(c.strikes_before));
    ResetLoungeState();
    pc::BiosSetMode(MODE_0D);
    SolidPicture(buffers.throw_frames[7], 4, 24, 12);
    song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
    test::InstallAndSettle();
    StartPlay();
    lounge.strike_total = c.strikes_before;
    lounge.throw_kind = 1;
    static uint16_t path_over, icon_seen[6], icons_gone;
    static int most;
    path_over = icons_gone = 0;
    most = 0;
    for (uint16_t& t : icon_seen) t = 0;
    LookOnEveryTick([] {
      if (path_over == 0 && lounge.throw_scene_running == 0) path_over = tick_count;
      int icons = 0;
      for (int k = 1; k <= 5; k++) {
        if (ShownColourAt(48 * k, 20) == 12 && ShownColourAt(48 * k + 31, 43) == 12) {
          icons = k;
          if (icon_seen[k] == 0) icon_seen[k] = tick_count;
        }
      }
      most = std::max(most, icons);
      if (most > 0 && icons == 0 && icons_gone == 0) icons_gone = tick_count;
    });
    const uint16_t start = tick_count;
    RunThrowOutScene();
    const uint16_t end = tick_count;
    RemoveHandlers();
    look = nullptr;
    const int newest = c.strikes_before + 1;
    ASSERT_EQ(most, newest);
    ASSERT_NE(path_over, 0);
    auto ticks = [](uint16_t from, uint16_t to) { return static_cast<uint16_t>(to - from); };
    EXPECT_LT(ticks(start, path_over), 256);
    for (int k = 1; k < newest; k++) {
      EXPECT_LE(ticks(path_over, icon_seen[k]), 4 * k) << "icon " << k;  // a flip each
    }
    EXPECT_GE(ticks(path_over, icon_seen[newest]), 512);
    EXPECT_GE(ticks(icon_seen[newest - 1 > 0 ? newest - 1 : newest], icon_seen[newest]), newest > 1 ? 512 : 0);
    EXPECT_LE(ticks(path_over, icon_seen[newest]), 512 + 4 * newest);
    EXPECT_GE(ticks(icon_seen[newest], icons_gone), 512);
    EXPECT_LE(ticks(icon_seen[newest], icons_gone), 512 + 4);
    EXPECT_GE(ticks(icons_gone, end), 512 - 4);
    EXPECT_LE(ticks(icons_gone, end), 512 + 4);
  }
}

// The game over with the sound muted ends 2 s after the lose picture has
// slid in; with the sound on it waits 2 s, plays the lose tune to its
// end, and ends 2 s later. By the tick count at the exit.
TEST_F(BouncerTest, TheGameOverEndsOnItsTwoSecondWaits) {
  for (int16_t muted : {1, 0}) {
    SCOPED_TRACE(muted ? "muted" : "with sound");
    ResetLoungeState();
    SetUpLoungeBuffers();
    pc::BiosSetMode(MODE_0D);
    // A lose tune of two notes of 100 ticks each, then the end word.
    uint8_t* tune = buffers.lose_tune_buffer;
    const uint16_t words[6] = {3000, 99, 4000, 99, 0xFFFF, 0};
    for (int i = 0; i < 6; i++) {
      tune[2 * i] = static_cast<uint8_t>(words[i]);
      tune[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    static uint16_t lose_shown, tune_ended;
    static bool sounded;
    lose_shown = tune_ended = 0;
    sounded = false;
    EXPECT_EXIT(
        {
          song_step = LoungeSongTick;
          test::InstallAndSettle();
          StartPlay();
          lounge.strike_total = 4;
          lounge.mute_choice = muted;
          LookOnEveryTick(
              [] {
                static int ticks;
                if (++ticks > 60 * 256) {  // the ending should be long over
                  std::fprintf(stderr, "still running after 60 s\n");
                  std::_Exit(3);
                }
                if (lose_shown == 0 && (ShownColourAt(280, 166) & 8) && (ShownColourAt(311, 199) & 8)) {
                  lose_shown = tick_count;
                }
                if (lose_shown != 0 && tune_ended == 0 && lounge.song_ended != 0) tune_ended = tick_count;
                if (lose_shown != 0 && (pc::In8(0x61) & 3) == 3) sounded = true;
              },
              [](int) {
                std::fprintf(stderr, "after the lose picture %u, after the tune %u, %s\n",
                             static_cast<unsigned>(static_cast<uint16_t>(tick_count - lose_shown)),
                             static_cast<unsigned>(static_cast<uint16_t>(tick_count - tune_ended)),
                             sounded ? "sounded" : "silent");
              });
          RunThrowOutScene();
        },
        ::testing::ExitedWithCode(0),
        // Muted: 512 ticks, less the frame in which the slide's last step
        // is latched; with sound: 2 s, the tune's 200 ticks, 2 s.
        muted ? "after the lose picture (50[5-9]|51[0-4]), .*, silent"
              : "after the lose picture 12[12][0-9], after the tune 51[2-4], sounded\n");
  }
}

// The third throw picture moves on through drunk.cmp 3, 4, 5 once per
// frame before it is drawn, from 3 at program start, and keeps its place
// from one throw to the next.
TEST_F(BouncerTest, TheThrowAnimationCyclesItsThirdPicture) {
  StartPlay();
  tick_count = 500;
  lounge.throw_start = 500;
  const int want[] = {4, 5, 3, 4, 5, 3, 4};
  for (int i = 0; i < 7; i++) {
    lounge.throw_kind = i < 4 ? 1 : -1;  // another throw from the fifth frame
    UpdateBouncer();
    EXPECT_EQ(lounge.throw_anim_sprites[2].seg, buffers.drunk_frames[want[i]]) << "frame " << i;
  }
  EXPECT_EQ(lounge.throw_anim_sprites[0].seg, buffers.bouncer_frames[1]);
  EXPECT_EQ(lounge.throw_anim_sprites[1].seg, buffers.drunk_frames[6]);
  EXPECT_EQ(lounge.throw_anim_sprites[3].seg, buffers.bouncer_frames[10]);
  lounge.throw_kind = 1;
  UpdateBouncer();
  EXPECT_EQ(lounge.throw_anim_sprites[0].seg, buffers.bouncer_frames[6]);
  EXPECT_EQ(lounge.throw_anim_sprites[1].seg, buffers.drunk_frames[6]);
  EXPECT_EQ(lounge.throw_anim_sprites[3].seg, buffers.bouncer_frames[11]);
}

// The bouncer's times and the throw's 4 s are read with the signed rule:
// a stamp more than 128 s old reads as not yet (after a long pause, say).
TEST_F(BouncerTest, BouncerTimesPastOneHundredTwentyEightSecondsReadAsNotYet) {
  struct Case {
    const char* name;
    uint8_t leave;
    uint16_t since;
    bool acts;
  };
  const Case cases[] = {
      {"away 127 s: back", 1, 127 * 256, true},
      {"away 150 s: still away", 1, 150 * 256, false},
      {"patrolling 127 s: told to leave", 0, 127 * 256, true},
      {"patrolling 200 s: patrols on", 0, 200 * 256, false},
  };
  for (const Case& c : cases) {
    ResetLoungeState();
    StartPlay();
    lounge.bouncer_leave = c.leave;
    lounge.bouncer_away = c.leave;
    (c.leave ? lounge.bouncer_leave_time : lounge.bouncer_patrol_start) = 0x0400;
    tick_count = static_cast<uint16_t>(0x0400 + c.since);
    ScheduleBouncer();
    EXPECT_EQ(lounge.bouncer_leave, c.acts ? !c.leave : c.leave) << c.name;
  }
  // The throw animation runs 4 s, and a throw begun 130 s ago is still a
  // throw: its pictures are drawn and the scene does not start.
  struct Throw {
    uint16_t since;
    bool scene;
  };
  for (const Throw& t : {Throw{4 * 256 - 1, false}, Throw{4 * 256, true}, Throw{130 * 256, false}}) {
    SCOPED_TRACE("throw begun " + std::to_string(t.since) + " ticks ago");
    ResetLoungeState();
    pc::BiosSetMode(MODE_0D);
    song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
    test::InstallAndSettle();
    StartPlay();
    lounge.throw_kind = 1;
    lounge.throw_start = static_cast<uint16_t>(tick_count - t.since);
    UpdateBouncer();
    RemoveHandlers();
    EXPECT_EQ(lounge.throw_kind, t.scene ? 0 : 1);
    EXPECT_EQ(lounge.strike_total, t.scene ? 1 : 0);
    EXPECT_EQ(lounge.throw_anim_sprites[0].seg, t.scene ? nullptr : buffers.bouncer_frames[6]);
  }
}

// The time-up ending holds its last picture 4 s and then waits 8 s more
// before the exit's black page slides in: 3072 ticks between the flip to
// that picture and the exit, as the shown page's changes give them (the
// exit's mode set may add one more).
TEST_F(BouncerTest, TheTimeUpEndsTwelveSecondsAfterItsLastPicture) {
  pc::BiosSetMode(MODE_0D);
  song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
  static uint16_t last_start, changes[64];
  static int count;
  count = 0;
  last_start = 0xFFFF;
  EXPECT_EXIT(
      {
        test::InstallAndSettle();
        StartPlay();
        lounge.strike_total = 1;
        lounge.time_up = 1;
        lounge.mute_choice = 1;
        LookOnEveryTick(
            [] {
              const uint16_t start = pc::TheMachine().ega.shown_start;
              if (start != last_start && count < 64) changes[count++] = tick_count;
              last_start = start;
            },
            [](int) {
              std::fprintf(stderr, "gaps:");
              for (int i = 1; i < count; i++) {
                std::fprintf(stderr, " %u", static_cast<unsigned>(static_cast<uint16_t>(changes[i] - changes[i - 1])));
              }
              std::fprintf(stderr, " end\n");
            });
        RunThrowOutScene();
      },
      ::testing::ExitedWithCode(0), " 307[2-6]( 1)? end");
}

// A throw test that passes its draw shows the crows in their watching
// pose (crow 1 frame 4 at (246, 20), crow 2 frame 5 at (276, 0), crow 3
// frame 15 at (192, 0)) in that frame, also when the bouncer stands too
// far for a throw; a draw of 6 or 7 shows nothing.
TEST_F(BouncerTest, APassedDrawShowsTheCrowsWatching) {
  SolidPicture(buffers.crow_frames[4], 6, 24, 7);
  SolidPicture(buffers.crow_frames[5], 6, 19, 8);
  SolidPicture(buffers.crow_frames[15], 4, 21, 9);
  for (uint16_t draw : {0, 5, 6, 7}) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    lounge = LoungeState{};
    StartPlay();
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    lounge.hero_walker = WalkerRecord{6, 0, 6, 0};
    lounge.bouncer_point = 48;  // x 360: no throw
    lounge.bouncer_sprite.x = 360;
    random_state = StateGiving(draw);
    UpdateBouncer();
    EXPECT_EQ(lounge.throw_kind, 0);
    const bool watching = draw <= 5;
    EXPECT_EQ(WorkColourAt(246, 20), watching ? 7 : 0);
    EXPECT_EQ(WorkColourAt(246 + 47, 20 + 23), watching ? 7 : 0);
    EXPECT_EQ(WorkColourAt(276, 0), watching ? 8 : 0);
    EXPECT_EQ(WorkColourAt(276 + 43, 18), watching ? 8 : 0);
    EXPECT_EQ(WorkColourAt(192, 0), watching ? 9 : 0);
    EXPECT_EQ(WorkColourAt(192 + 31, 20), watching ? 9 : 0);
  }
}

// Icons stop at five: a throw-out that brings the strikes to six shows
// icons 1 to 5 and none at x 288.
TEST_F(BouncerTest, NoMoreThanFiveStrikeIconsShow) {
  pc::BiosSetMode(MODE_0D);
  SolidPicture(buffers.throw_frames[7], 4, 24, 12);
  song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
  static int icons;
  icons = 0;
  EXPECT_EXIT(
      {
        test::InstallAndSettle();
        StartPlay();
        lounge.strike_total = 5;
        lounge.mute_choice = 1;
        LookOnEveryTick(
            [] {
              for (int k = 1; k <= 6; k++) {
                if (ShownColourAt(48 * k, 20) == 12) icons |= 1 << k;
              }
            },
            [](int) { std::fprintf(stderr, "icons %x\n", static_cast<unsigned>(icons)); });
        RunThrowOutScene();
      },
      ::testing::ExitedWithCode(0), "icons 3e\n");
}

}  // namespace
}  // namespace lounge

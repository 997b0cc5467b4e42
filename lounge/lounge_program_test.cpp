// The program frame with the sample data: start-up from the hand-off
// block, the song's first note, the M and P keys, and the exit through
// Esc with the block it leaves.
#include "lounge/lounge_program.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/handlers.h"
#include "common/handoff.h"
#include "common/joystick.h"
#include "common/song.h"
#include "lounge/lounge_display.h"
#include "lounge/lounge_test_support.h"
#include "platform/ega.h"
#include "platform/gameport.h"

namespace lounge {

using namespace test;
namespace {

class LoungeProgramTest : public LoungeTest {
 protected:
  static pc::Config Disk2() {
    pc::Config config;
    std::snprintf(config.drive_path[0], pc::PATH_BYTES, "%s", DISK2_DIR);
    return config;
  }
  LoungeProgramTest() : LoungeTest(Disk2()) {}

  // As the runner leaves the block: in all four planes.
  void PresetBlock(uint8_t strikes, uint16_t centre_x, uint16_t centre_y) {
    const uint8_t bytes[6] = {strikes,
                              0,
                              static_cast<uint8_t>(centre_x),
                              static_cast<uint8_t>(centre_x >> 8),
                              static_cast<uint8_t>(centre_y),
                              static_cast<uint8_t>(centre_y >> 8)};
    for (auto& plane : machine_.machine().ega.plane)
      for (int i = 0; i < 6; i++) plane[HANDOFF_OFFSET + i] = bytes[i];
  }

  uint8_t BlockByte(uint16_t at) { return machine_.machine().ega.plane[0][HANDOFF_OFFSET + at]; }
};

TEST_F(LoungeProgramTest, StartsFromTheBlockAndPlaysFromTheSecondNote) {
  PresetBlock(3, 800, 600);
  StartLoungeLevel();
  EXPECT_EQ(lounge.entrance_time, static_cast<int16_t>(tick_count + 1280));  // 5 s
  EXPECT_EQ(lounge.strike_total, 3);
  EXPECT_EQ(joy_threshold_x, 400 + 100);
  EXPECT_EQ(joy_threshold_y, 300 + 75);
  EXPECT_EQ(BlockByte(STRIKE_COUNT_AT), 0);  // cleared with the display
  EXPECT_EQ(lounge.song_playing, 1);
  EXPECT_EQ(lounge.song_silenced, 0);
  ASSERT_EQ(lounge.song_ptr, SONG_NOTE_BYTES);
  const uint16_t second_note = SongNoteAt(SONG_NOTE_BYTES).divisor;
  test::RunUntil([] { return lounge.note_on == 1; });
  const pc::PitChannel& speaker = pc::TheMachine().pit.channel[2];
  EXPECT_EQ(speaker.next_count != 0 ? speaker.next_count : speaker.count, second_note);
  RemoveHandlers();
}

TEST_F(LoungeProgramTest, TheKeyboardLeavesTheThresholdsAtZero) {
  PresetBlock(0, 0, 600);
  StartLoungeLevel();
  EXPECT_EQ(joy_threshold_x, 0);
  EXPECT_EQ(joy_threshold_y, 0);
  RemoveHandlers();
}

// M held toggles the sound when pressed and again every 256 ticks.
TEST_F(LoungeProgramTest, HoldingMTogglesOnceASecond) {
  StartLoungeLevel();
  KeyTable[SCAN_M] = 0xFF;
  const uint16_t start = tick_count;
  std::vector<uint16_t> toggles;
  int16_t muted = lounge.mute_choice;
  while (static_cast<uint16_t>(tick_count - start) < 600) {
    RunLoungeFrame();
    if (lounge.mute_choice != muted) {
      toggles.push_back(static_cast<uint16_t>(tick_count - start));
      muted = lounge.mute_choice;
      EXPECT_EQ(lounge.song_silenced, static_cast<uint16_t>(muted));
    }
  }
  ASSERT_EQ(toggles.size(), 3u);
  EXPECT_GE(toggles[1] - toggles[0], 256);
  EXPECT_LT(toggles[1] - toggles[0], 256 + 2 * LOUNGE_FRAME_TICKS);
  KeyTable[SCAN_M] = 0;
  RemoveHandlers();
}

// P held past a second pauses for exactly the second, keeps the song's
// place and leaves it playing.
TEST_F(LoungeProgramTest, HoldingPPausesForOneSecond) {
  StartLoungeLevel();
  for (int i = 0; i < 5; i++) RunLoungeFrame();
  lounge.song_ended = 1;  // ended in this very frame
  KeyTable[SCAN_P] = 0xFF;
  const uint16_t start = tick_count;
  const uint16_t ptr = lounge.song_ptr;
  RunLoungeFrame();
  const uint16_t paused = static_cast<uint16_t>(tick_count - start);
  EXPECT_GE(paused, 256);
  EXPECT_LT(paused, 256 + 2 * LOUNGE_FRAME_TICKS);
  EXPECT_EQ(lounge.saved_song_ptr, ptr);
  EXPECT_LE(lounge.song_ptr - ptr, SONG_NOTE_BYTES);  // a tick or two played since
  EXPECT_EQ(lounge.song_playing, 1);
  EXPECT_EQ(lounge.song_ended, 0);
  EXPECT_EQ(lounge.song_silenced, 0);
  KeyTable[SCAN_P] = 0;
  RemoveHandlers();
}

// The win: frame 0 of the win pictures over the top 116 rows, frame 1
// (24 bytes x 84 rows) at x 128, y 116, black beside it.
TEST_F(LoungeProgramTest, TheWinShowsItsSecondPictureAtXOneTwentyEight) {
  static bool seen;
  seen = false;
  EXPECT_EXIT(
      {
        StartLoungeLevel();
        SolidPicture(buffers.win_pictures[0], 40, 116, 11, false);
        SolidPicture(buffers.win_pictures[1], 24, 84, 10, false);
        LookOnEveryTick(
            [] {
              seen |= ShownColourAt(128, 115) == 11 && ShownColourAt(128, 116) == 10 && ShownColourAt(127, 116) == 0 &&
                      ShownColourAt(319, 199) == 10 && ShownColourAt(127, 199) == 0;
            },
            [](int) { std::fprintf(stderr, "win picture %s\n", seen ? "seen" : "not seen"); });
        lounge.all_cleared = 1;
        lounge.level_over = 1;
        RunLoungeFrame();
      },
      ::testing::ExitedWithCode(0), "win picture seen");
}

// While the drunk script runs the club stands still: no walker moves, no
// schedule acts, the bouncer and the crows stay; sober, the same frame
// moves them all.
TEST_F(LoungeProgramTest, TheClubStandsStillWhileTheDrunkScriptRuns) {
  StartLoungeLevel();
  for (uint8_t drunk : {2, 0}) {
    StartPlay();
    lounge.drunk_state = drunk;
    lounge.drunk_script_pos = 5;  // an entry without a delay
    lounge.drink_waiter = WalkerRecord{2, 3, 4, 0};
    lounge.item_waiter = WalkerRecord{4, 7, 0, 0};
    lounge.hero_walker = WalkerRecord{1, 5, 1, 0};
    lounge.waiter_leaving[DRINK_WAITER] = lounge.waiter_leaving[ITEM_WAITER] = 0;
    lounge.drink_work_start = lounge.item_work_start = static_cast<uint16_t>(tick_count - 60 * 256);
    lounge.bouncer_away = lounge.bouncer_leave = 0;
    lounge.bouncer_point = 20;
    lounge.bouncer_direction = 0;
    lounge.bouncer_half_step = 0;
    lounge.crow_step = 0;
    lounge.crow_step_start = static_cast<uint16_t>(tick_count - 1000);
    RunLoungeFrame();
    const bool frozen = drunk == 2;
    SCOPED_TRACE(frozen ? "drunk script running" : "sober");
    EXPECT_EQ(lounge.drink_waiter.step == 3, frozen);
    EXPECT_EQ(lounge.item_waiter.step == 7, frozen);
    EXPECT_EQ(lounge.hero_walker.step == 5, frozen);
    EXPECT_EQ(lounge.waiter_leaving[DRINK_WAITER] == 0, frozen);
    EXPECT_EQ(lounge.waiter_leaving[ITEM_WAITER] == 0, frozen);
    EXPECT_EQ(lounge.bouncer_half_step == 0, frozen);
    EXPECT_EQ(lounge.crow_step == 0, frozen);
  }
  RemoveHandlers();
}

// Frames are paced: the walkers step once every LOUNGE_FRAME_TICKS.
TEST_F(LoungeProgramTest, FramesArePaced) {
  StartLoungeLevel();
  RunLoungeFrame();
  const uint16_t start = tick_count;
  for (int i = 0; i < 24; i++) RunLoungeFrame();
  const uint16_t elapsed = static_cast<uint16_t>(tick_count - start);
  EXPECT_GE(elapsed, 24 * LOUNGE_FRAME_TICKS - 1);
  EXPECT_LE(elapsed, 24 * LOUNGE_FRAME_TICKS + 1);
  RemoveHandlers();
}

// Esc in the intro: exit code 1, and the strikes and the result written
// back (through the machine the child shares).
TEST_F(LoungeProgramTest, EscEndsWithCodeOneAndWritesTheBlock) {
  PresetBlock(2, 0, 0);
  EXPECT_EXIT(
      {
        StartLoungeLevel();
        RunLoungeFrame();
        KeyTable[SCAN_ESC] = 0xFF;
        RunLoungeFrame();
      },
      ::testing::ExitedWithCode(1), "");
  for (auto& plane : machine_.machine().ega.plane) {
    EXPECT_EQ(plane[HANDOFF_OFFSET + STRIKE_COUNT_AT], 2);
    EXPECT_EQ(plane[HANDOFF_OFFSET + LOUNGE_RESULT_AT], 0);
  }
  EXPECT_EQ(pc::TheMachine().pit.channel[0].next_count != 0 ? pc::TheMachine().pit.channel[0].next_count
                                                            : pc::TheMachine().pit.channel[0].count,
            PIT_RESTORE_COUNT);
  EXPECT_EQ(pc::In8(0x61) & 3, 0);  // the speaker is off
}

// The frame pace compares the ticks since the last frame unsigned: after
// a pause of 130 s (33280 ticks and more) the frame goes on at once. Read
// signed, that gap is negative and would hold the game until the count
// came round again, about 125 s more.
TEST_F(LoungeProgramTest, AFrameAfterAPauseOfOverTwoMinutesGoesOnAtOnce) {
  StartLoungeLevel();
  for (int i = 0; i < 3; i++) RunLoungeFrame();
  static uint16_t pressed, resumed;
  pressed = tick_count;
  resumed = 0;
  KeyTable[SCAN_P] = 0xFF;
  LookOnEveryTick([] {
    const uint16_t since = static_cast<uint16_t>(tick_count - pressed);
    if (since == 20) KeyTable[SCAN_P] = 0;  // a tap
    if (since == 130 * 256) {
      KeyTable[SCAN_P] = 0xFF;  // and again, 130 s later
      resumed = tick_count;
    }
    if (resumed != 0 && static_cast<uint16_t>(tick_count - resumed) == 10) KeyTable[SCAN_P] = 0;
  });
  const uint16_t shown = back_page;
  RunLoungeFrame();
  ASSERT_NE(resumed, 0);
  EXPECT_LT(static_cast<uint16_t>(tick_count - resumed), LOUNGE_FRAME_TICKS);
  EXPECT_NE(back_page, shown);  // the frame was shown
  // The next frame is paced as usual.
  const uint16_t before = tick_count;
  RunLoungeFrame();
  EXPECT_LE(static_cast<uint16_t>(tick_count - before), LOUNGE_FRAME_TICKS + 1);
  KeyTable[SCAN_P] = 0;
  RemoveHandlers();
}

// The key guards: M acts when tick_count has reached its guard (unsigned)
// and sets it 256 ticks on; below the guard a guard of 30000 or more with
// tick_count at 20000 or less counts as wrapped and is dropped (the key
// acts at the next frame). P keeps the same rule.
TEST_F(LoungeProgramTest, TheKeyGuardsActAtTheirTickAndDropWhenTheCountWraps) {
  struct Case {
    uint16_t guard, tick;
    bool acts;
    uint16_t guard_after;
  };
  const Case cases[] = {
      {500, 500, true, 756},      {501, 500, false, 501},       {65000, 100, false, 0}, {30000, 20000, false, 0},
      {29999, 100, false, 29999}, {30000, 20001, false, 30000}, {0, 65500, true, 220},
  };
  StartLoungeLevel();
  StartPlay();
  RemoveHandlers();  // the test sets tick_count itself
  for (const Case& c : cases) {
    SCOPED_TRACE("guard " + std::to_string(c.guard) + ", tick " + std::to_string(c.tick));
    KeyTable[SCAN_M] = 0xFF;
    lounge.mute_key_guard = c.guard;
    lounge.mute_choice = 0;
    lounge.song_silenced = 0;
    lounge.frame_mark = static_cast<uint16_t>(c.tick - 100);
    tick_count = c.tick;
    RunLoungeFrame();
    EXPECT_EQ(lounge.mute_choice, c.acts ? 1 : 0);
    EXPECT_EQ(lounge.song_silenced, c.acts ? 1 : 0);
    EXPECT_EQ(lounge.mute_key_guard, c.guard_after);
    KeyTable[SCAN_M] = 0;
    if (c.acts) continue;
    // P: the same drop, and no pause.
    KeyTable[SCAN_P] = 0xFF;
    lounge.pause_key_guard = c.guard;
    lounge.frame_mark = static_cast<uint16_t>(c.tick - 100);
    tick_count = c.tick;
    RunLoungeFrame();
    EXPECT_EQ(lounge.pause_key_guard, c.guard_after);
    EXPECT_EQ(lounge.song_playing, 1);
    KeyTable[SCAN_P] = 0;
  }
}

// The order in which a frame is composed, read in the WorkBuffer: the
// table items, then the drink waiter, the item waiter, the hero and the
// bouncer, each drawn over the one before where they overlap.
TEST_F(LoungeProgramTest, AFrameDrawsItemsWaitersHeroAndBouncerInThatOrder) {
  StartLoungeLevel();
  // Table 5, place 0: item picture 7 at (66, 139); the drink waiter at
  // step 0 (B7 at (34, 142)); the item waiter at step 1 (B8 at (59, 143));
  // the hero at step 1 (L1, 8 x 56 at (40, 125)); the bouncer at patrol
  // point 12 (picture 4 at (36, 168)).
  SolidPicture(buffers.item_pictures[7], 2, 8, 13);
  SolidPicture(buffers.waiter_frames[16 + 7], 6, 48, 3);
  SolidPicture(buffers.waiter_frames[16 + 8], 6, 48, 4);
  SolidPicture(buffers.hero_frames[1], 8, 56, 10);
  SolidPicture(buffers.bouncer_frames[4], 10, 32, 11);
  struct Case {
    const char* name;
    bool item, drink_waiter, item_waiter, hero, bouncer;
    int x, y, colour;
  };
  const Case cases[] = {
      {"the item alone", true, false, false, false, false, 70, 144, 13},
      {"the drink waiter over the item", true, true, false, false, false, 70, 144, 3},
      {"the item waiter over the drink waiter", false, true, true, false, false, 70, 160, 4},
      {"the hero over the item waiter", false, false, true, true, false, 70, 160, 10},
      {"the bouncer over the hero", false, false, false, true, true, 70, 170, 11},
      {"the bouncer over them all", true, true, true, true, true, 70, 170, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlay();
    std::memset(lounge.item_slots, 0, sizeof lounge.item_slots);
    lounge.item_slots[5 * 4 + 0] = c.item ? SLOT_ITEM : SLOT_EMPTY;
    lounge.drink_waiter = WalkerRecord{5, 0, 5, 99};
    lounge.item_waiter = WalkerRecord{5, 1, 5, 99};
    lounge.hero_walker = WalkerRecord{5, 1, 5, 0};
    lounge.waiter_away[DRINK_WAITER] = !c.drink_waiter;
    lounge.waiter_away[ITEM_WAITER] = !c.item_waiter;
    lounge.waiter_leaving[DRINK_WAITER] = lounge.waiter_leaving[ITEM_WAITER] = 0;
    lounge.drink_work_start = lounge.item_work_start = tick_count;
    lounge.drink_leave_time = lounge.item_leave_time = tick_count;
    lounge.hero_hidden = !c.hero;
    lounge.bouncer_away = !c.bouncer;
    lounge.bouncer_leave = 0;
    lounge.bouncer_patrol_start = tick_count;
    lounge.bouncer_point = 12;
    lounge.bouncer_direction = 0;
    lounge.bouncer_half_step = 0;
    RunLoungeFrame();
    EXPECT_EQ(WorkColourAt(c.x, c.y), c.colour);
  }
  RemoveHandlers();
}

// After a throw-out the frame of the scene and the next three are
// composed but not shown; in the last of them the back page, as the scene
// left it, slides in, and the sound comes back unless the player muted it.
TEST_F(LoungeProgramTest, FourFramesAreHeldAfterAThrowOutThenTheBackPageSlidesIn) {
  for (int16_t muted : {0, 1}) {
    SCOPED_TRACE(muted ? "muted" : "with sound");
    StartLoungeLevel();
    StartPlay();
    RunLoungeFrame();
    lounge.frame_hold = 4;
    lounge.song_silenced = 1;
    lounge.mute_choice = muted;
    // The back page holds a mark the frames would not draw.
    const uint16_t back = back_page;
    for (auto& plane : machine_.machine().ega.plane) plane[static_cast<uint16_t>(back + 199 * 40 + 39)] = 0xFF;
    const uint16_t shown = back == PAGE0 ? PAGE1 : PAGE0;
    test::RunUntil([&] { return machine_.machine().ega.shown_start == shown; });
    for (int f = 1; f <= 3; f++) {
      RunLoungeFrame();
      EXPECT_EQ(back_page, back) << "frame " << f;
      EXPECT_EQ(machine_.machine().ega.shown_start, shown) << "frame " << f;
      EXPECT_EQ(machine_.machine().ega.plane[0][static_cast<uint16_t>(back + 199 * 40 + 39)], 0xFF) << "frame " << f;
      EXPECT_EQ(lounge.song_silenced, 1);
    }
    RunLoungeFrame();
    EXPECT_EQ(lounge.frame_hold, 0);
    EXPECT_NE(back_page, back);
    test::RunUntil([] { return pc::TheMachine().ega.shown_start == (back_page == PAGE0 ? PAGE1 : PAGE0); });
    EXPECT_EQ(ShownColourAt(319, 199), 15);  // the mark slid in
    EXPECT_EQ(lounge.song_silenced, muted ? 1 : 0);
    RunLoungeFrame();  // shown as usual again
    EXPECT_EQ(back_page, back);
    RemoveHandlers();
  }
}

// The table choice in the frame: Down before Up before Left before Right;
// a direction without a table does nothing and tries no other; a choice
// holds the next for 6 frames.
TEST_F(LoungeProgramTest, TheTableChoiceTakesTheFirstHeldDirectionAndWaitsSixFrames) {
  StartLoungeLevel();
  StartPlay();
  lounge.bouncer_away = 1;
  lounge.hero_walker = WalkerRecord{3, 4, 3, 0};
  for (uint8_t key : {SCAN_DOWN, SCAN_UP, SCAN_LEFT, SCAN_RIGHT}) KeyTable[key] = 0xFF;
  RunLoungeFrame();
  EXPECT_EQ(lounge.hero_walker.target_table, 5);  // down from table 3
  KeyTable[SCAN_DOWN] = 0;
  for (int f = 1; f <= 6; f++) {
    RunLoungeFrame();
    EXPECT_EQ(lounge.hero_walker.target_table, 5) << "frame " << f;
  }
  RunLoungeFrame();
  EXPECT_EQ(lounge.hero_walker.target_table, 2);  // up, at the seventh frame
  for (uint8_t key : {SCAN_UP, SCAN_LEFT, SCAN_RIGHT}) KeyTable[key] = 0;
  // From table 5 down leads nowhere: up is not tried, and the next frame may choose.
  for (int f = 0; f < 6; f++) RunLoungeFrame();
  lounge.hero_walker = WalkerRecord{5, 4, 5, 0};
  KeyTable[SCAN_DOWN] = KeyTable[SCAN_UP] = 0xFF;
  RunLoungeFrame();
  EXPECT_EQ(lounge.hero_walker.target_table, 5);
  EXPECT_EQ(lounge.choice_delay, 0);
  KeyTable[SCAN_DOWN] = 0;
  RunLoungeFrame();
  EXPECT_EQ(lounge.hero_walker.target_table, 3);
  KeyTable[SCAN_UP] = 0;
  RemoveHandlers();
}

// The win's waits by the tick count: 2 s before its pictures slide in,
// 6 s after they are in until the exit.
TEST_F(LoungeProgramTest, TheWinWaitsTwoSecondsThenShowsItsPicturesForSix) {
  static uint16_t start, seen;
  EXPECT_EXIT(
      {
        StartLoungeLevel();
        SolidPicture(buffers.win_pictures[0], 40, 116, 11, false);
        SolidPicture(buffers.win_pictures[1], 24, 84, 10, false);
        seen = 0;
        LookOnEveryTick(
            [] {
              if (seen == 0 && ShownColourAt(0, 0) == 11 && ShownColourAt(319, 199) == 10) seen = tick_count;
            },
            [](int) {
              std::fprintf(stderr, "pictures after %u, exit %u later\n",
                           static_cast<unsigned>(static_cast<uint16_t>(seen - start)),
                           static_cast<unsigned>(static_cast<uint16_t>(tick_count - seen)));
            });
        lounge.all_cleared = 1;
        lounge.level_over = 1;
        start = tick_count;
        RunLoungeFrame();
      },
      // 512 ticks, and the frame in which the slide's last step is latched;
      // 1536 less that frame.
      ::testing::ExitedWithCode(0), "pictures after 51[2-8], exit 15(29|3[0-6]) later");
}

// The start-up's display: page 0 shown with 40 bytes a line, the back
// page 1F40h, the flip ending as a retrace begins, from wherever in a
// frame it starts.
TEST_F(LoungeProgramTest, TheStartUpFlipsToPageZeroAtARetrace) {
  for (int phase = 0; phase < 4; phase++) {
    SCOPED_TRACE("phase " + std::to_string(phase));
    // Somewhere in a frame.
    pc::In8Until(0x3DA, 8, 8);
    pc::In8Until(0x3DA, 8, 0);
    test::RunFor(0.004 * phase);
    back_page = PAGE1;
    SetUpLoungeDisplay();
    EXPECT_EQ(back_page, PAGE1);
    EXPECT_EQ(machine_.machine().ega.crtc[0x0C], 0);
    EXPECT_EQ(machine_.machine().ega.crtc[0x0D], 0);
    EXPECT_EQ(machine_.machine().ega.crtc[0x13], 0x14);
    EXPECT_EQ(machine_.machine().ega.shown_start, 0);
    // At the start of a retrace: it lasts its whole length from here.
    ASSERT_NE(pc::In8(0x3DA) & 8, 0);
    const uint64_t from = pc::Now();
    pc::In8Until(0x3DA, 8, 0);
    EXPECT_GT(pc::Now() - from, pc::RetraceLength() * 9 / 10);
  }
}

// Until his entrance the hero is not drawn, nor is the pick-up control
// read, though he walks.
TEST_F(LoungeProgramTest, TheHeroIsNotDrawnBeforeHisEntrance) {
  StartLoungeLevel();
  for (auto& frame : buffers.hero_frames) SolidPicture(frame, 4, 40, 10);
  for (auto& frame : buffers.waiter_frames) SolidPicture(frame, 6, 48, 3);
  for (auto& picture : buffers.item_pictures) SolidPicture(picture, 2, 8, 5);
  for (auto& frame : buffers.bouncer_frames) SolidPicture(frame, 10, 32, 6);
  std::memset(buffers.background_picture + 4, 0, 4 * 8000);
  lounge.item_slots[1 * 4 + 0] = SLOT_ITEM;
  lounge.items_on_tables = 1;
  KeyTable[SCAN_SPACE] = 0xFF;
  for (int f = 0; f < 4; f++) {
    RunLoungeFrame();
    for (int y = 0; y < 200; y++)
      for (int x = 0; x < 320; x++) ASSERT_NE(WorkColourAt(x, y), 10) << "frame " << f << " at " << x << ", " << y;
  }
  EXPECT_EQ(lounge.item_slots[4], SLOT_ITEM);
  KeyTable[SCAN_SPACE] = 0;
  RemoveHandlers();
}

// No table is chosen while the hero is drunk or before play begins.
TEST_F(LoungeProgramTest, NoTableIsChosenWhileDrunkOrInTheIntro) {
  StartLoungeLevel();
  StartPlay();
  lounge.bouncer_away = 1;
  KeyTable[SCAN_UP] = 0xFF;
  for (int c = 0; c < 3; c++) {
    lounge.hero_walker = WalkerRecord{3, 4, 3, 0};
    lounge.drunk_state = c == 0 ? 1 : 0;
    lounge.intro_state = c == 1 ? 2 : 0;
    lounge.choice_delay = 0;
    RunLoungeFrame();
    EXPECT_EQ(lounge.hero_walker.target_table, c == 2 ? 2 : 3) << (c == 0 ? "drunk" : c == 1 ? "intro" : "play");
  }
  KeyTable[SCAN_UP] = 0;
  RemoveHandlers();
}

// A pause with the sound muted leaves it muted.
TEST_F(LoungeProgramTest, APauseKeepsTheSoundMuted) {
  StartLoungeLevel();
  RunLoungeFrame();
  lounge.mute_choice = 1;
  lounge.song_silenced = 1;
  KeyTable[SCAN_P] = 0xFF;
  RunLoungeFrame();  // held on: a pause of one second
  KeyTable[SCAN_P] = 0;
  EXPECT_EQ(lounge.song_playing, 1);
  EXPECT_EQ(lounge.song_silenced, 1);
  RemoveHandlers();
}

// The win's page: black where its pictures do not cover it (x 0 to 127,
// y 116 to 199), and the sound off while it shows.
TEST_F(LoungeProgramTest, TheWinPageIsBlackBesideItsPicturesAndSilent) {
  static bool seen, black, silent;
  seen = false;
  black = silent = true;
  EXPECT_EXIT(
      {
        StartLoungeLevel();
        SolidPicture(buffers.win_pictures[0], 40, 116, 11, false);
        SolidPicture(buffers.win_pictures[1], 24, 84, 10, false);
        StartPlay();
        for (int f = 0; f < 3; f++) RunLoungeFrame();  // both pages hold club frames
        LookOnEveryTick(
            [] {
              if (!(ShownColourAt(0, 0) == 11 && ShownColourAt(319, 199) == 10)) return;
              seen = true;
              for (int y = 116; y < 200; y++)
                for (int x = 0; x < 128; x++) black &= ShownColourAt(x, y) == 0;
              silent &= (pc::In8(0x61) & 3) != 3;
            },
            [](int) {
              std::fprintf(stderr, "%s, %s, %s\n", seen ? "seen" : "not seen", black ? "black" : "not black",
                           silent ? "silent" : "not silent");
            });
        lounge.all_cleared = 1;
        lounge.level_over = 1;
        RunLoungeFrame();
      },
      ::testing::ExitedWithCode(0), "seen, black, silent");
}

// The exit slides in a black page: the back page is cleared before the
// slide, whatever the last frames left there.
TEST_F(LoungeProgramTest, TheExitSlidesInABlackPage) {
  static bool checked, black;
  checked = false;
  black = true;
  EXPECT_EXIT(
      {
        StartLoungeLevel();
        StartPlay();
        for (int f = 0; f < 3; f++) RunLoungeFrame();  // both pages hold club frames
        // The slide's song step comes after the song is stopped.
        LookOnEveryTick(
            [] {
              if (lounge.song_playing != 0 || checked) return;  // the first look after the stop
              checked = true;
              const pc::EgaState& ega = pc::TheMachine().ega;
              for (int k = 0; k < 4; k++)
                for (int i = 0; i < 8000; i++) black &= ega.plane[k][static_cast<uint16_t>(back_page + i)] == 0;
            },
            [](int) {
              std::fprintf(stderr, "%s, %s\n", checked ? "checked" : "not checked", black ? "black" : "not black");
            });
        KeyTable[SCAN_ESC] = 0xFF;
        RunLoungeFrame();
      },
      ::testing::ExitedWithCode(1), "checked, black");
}

// With the joystick chosen the stick picks the table as the arrows do;
// with the keyboard chosen it is never read.
TEST_F(LoungeProgramTest, TheStickChoosesTablesLikeTheArrows) {
  struct Case {
    uint16_t centre_x;
    double x, y;
    int16_t target;
  };
  // Both centres at the count of an axis at rest (y's, read while x is pushed).
  pc::SetStick(true, -1, 0);
  joy_centre_x = 1;
  ReadJoystick();
  const uint16_t rest = joy_y;
  // From table 3: down 5, up 2, left 1, right 6.
  const Case cases[] = {
      {rest, 0, 0.9, 5}, {rest, 0, -0.9, 2}, {rest, -0.9, 0, 1}, {rest, 0.9, 0, 6}, {0, -0.9, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stick at " + std::to_string(c.x) + ", " + std::to_string(c.y) +
                 (c.centre_x ? "" : " with the keyboard chosen"));
    ResetLoungeState();
    std::memset(joy_flags, 0, sizeof joy_flags);
    PresetBlock(0, c.centre_x, c.centre_x);
    pc::SetStick(true, 0, 0);
    StartLoungeLevel();
    StartPlay();
    lounge.bouncer_away = 1;
    lounge.hero_walker = WalkerRecord{3, 4, 3, 0};
    pc::SetStick(true, c.x, c.y);
    RunLoungeFrame();
    EXPECT_EQ(lounge.hero_walker.target_table, c.target);
    RemoveHandlers();
  }
}

// Where nothing is drawn the frame shows the club picture as it is, byte
// for byte in every plane.
TEST_F(LoungeProgramTest, AFrameStartsFromTheClubPicture) {
  StartLoungeLevel();
  StartPlay();
  for (int i = 0; i < 4 * 8000; i++) buffers.background_picture[4 + i] = static_cast<uint8_t>(i * 7 + i / 8000 * 13);
  lounge.waiter_away[DRINK_WAITER] = lounge.waiter_away[ITEM_WAITER] = 1;
  lounge.hero_hidden = 1;
  lounge.bouncer_away = 1;
  RunLoungeFrame();
  for (int k = 0; k < 4; k++)
    for (int row = 60; row < 160; row++)
      for (int b = 0; b < 40; b++) {
        const int at = k * 8000 + row * 40 + b;
        ASSERT_EQ(WorkBuffer[at], buffers.background_picture[4 + at])
            << "plane " << k << " row " << row << " byte " << b;
      }
  RemoveHandlers();
}

// A frame ends by showing what it composed: the page it flips to holds
// the WorkBuffer, plane by plane, and is shown from the next retrace.
TEST_F(LoungeProgramTest, EachFrameShowsWhatItComposed) {
  StartLoungeLevel();
  StartPlay();
  for (int f = 0; f < 3; f++) {
    RunLoungeFrame();
    const uint16_t shown = back_page == PAGE0 ? PAGE1 : PAGE0;
    ASSERT_TRUE(test::RunUntil([&] { return machine_.machine().ega.shown_start == shown; })) << "frame " << f;
    for (int k = 0; k < 4; k++)
      for (int i = 0; i < 8000; i++) {
        ASSERT_EQ(machine_.machine().ega.plane[k][static_cast<uint16_t>(shown + i)], WorkBuffer[k * 8000 + i])
            << "frame " << f << " plane " << k << " byte " << i;
      }
  }
  RemoveHandlers();
}

}  // namespace
}  // namespace lounge

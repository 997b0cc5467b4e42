// The program frame with the sample data: start-up from the hand-off
// block, the song's first note, the M and P keys, and the exit through
// Esc with the block it leaves.
#include "lounge/lounge_program.h"

#include <cstdio>

#include "common/handlers.h"
#include "common/handoff.h"
#include "common/joystick.h"
#include "common/song.h"
#include "lounge/lounge_test_support.h"

namespace lounge {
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
              seen |= ShownColourAt(128, 115) == 11 && ShownColourAt(128, 116) == 10 &&
                      ShownColourAt(127, 116) == 0 && ShownColourAt(319, 199) == 10 && ShownColourAt(127, 199) == 0;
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

}  // namespace
}  // namespace lounge

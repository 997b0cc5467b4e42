// The program frame with the sample data: start-up from the hand-off
// block, the song's first note, the M and P keys, and the exit through
// Esc with the block it leaves.
#include "lounge/lounge_program.h"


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
  EXPECT_EQ(level.entrance_time, static_cast<int16_t>(tick_count + 1280));  // 5 s
  EXPECT_EQ(level.strike_total, 3);
  EXPECT_EQ(joy_threshold_x, 400 + 100);
  EXPECT_EQ(joy_threshold_y, 300 + 75);
  EXPECT_EQ(BlockByte(STRIKE_COUNT_AT), 0);  // cleared with the display
  EXPECT_EQ(level.song_playing, 1);
  EXPECT_EQ(level.song_silenced, 0);
  ASSERT_EQ(level.song_ptr, SONG_NOTE_BYTES);
  const uint16_t second_note = SongNoteAt(SONG_NOTE_BYTES).divisor;
  test::RunUntil([] { return level.note_on == 1; });
  const pc::PitChannel& speaker = pc::M().pit.channel[2];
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
  KeyTable[KEY_M] = 0xFF;
  const uint16_t start = tick_count;
  std::vector<uint16_t> toggles;
  int16_t muted = level.mute_choice;
  while (static_cast<uint16_t>(tick_count - start) < 600) {
    RunLoungeFrame();
    if (level.mute_choice != muted) {
      toggles.push_back(static_cast<uint16_t>(tick_count - start));
      muted = level.mute_choice;
      EXPECT_EQ(level.song_silenced, static_cast<uint16_t>(muted));
    }
  }
  ASSERT_EQ(toggles.size(), 3u);
  EXPECT_GE(toggles[1] - toggles[0], 256);
  EXPECT_LT(toggles[1] - toggles[0], 256 + 2 * LOUNGE_FRAME_TICKS);
  KeyTable[KEY_M] = 0;
  RemoveHandlers();
}

// P held past a second pauses for exactly the second, keeps the song's
// place and leaves it playing.
TEST_F(LoungeProgramTest, HoldingPPausesForOneSecond) {
  StartLoungeLevel();
  for (int i = 0; i < 5; i++) RunLoungeFrame();
  level.song_ended = 1;  // ended in this very frame
  KeyTable[KEY_P] = 0xFF;
  const uint16_t start = tick_count;
  const uint16_t ptr = level.song_ptr;
  RunLoungeFrame();
  const uint16_t paused = static_cast<uint16_t>(tick_count - start);
  EXPECT_GE(paused, 256);
  EXPECT_LT(paused, 256 + 2 * LOUNGE_FRAME_TICKS);
  EXPECT_EQ(level.saved_song_ptr, ptr);
  EXPECT_LE(level.song_ptr - ptr, SONG_NOTE_BYTES);  // a tick or two played since
  EXPECT_EQ(level.song_playing, 1);
  EXPECT_EQ(level.song_ended, 0);
  EXPECT_EQ(level.song_silenced, 0);
  KeyTable[KEY_P] = 0;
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
        KeyTable[KEY_ESC] = 0xFF;
        RunLoungeFrame();
      },
      ::testing::ExitedWithCode(1), "");
  for (auto& plane : machine_.machine().ega.plane) {
    EXPECT_EQ(plane[HANDOFF_OFFSET + STRIKE_COUNT_AT], 2);
    EXPECT_EQ(plane[HANDOFF_OFFSET + LOUNGE_RESULT_AT], 0);
  }
  EXPECT_EQ(pc::M().pit.channel[0].next_count != 0 ? pc::M().pit.channel[0].next_count
                                                   : pc::M().pit.channel[0].count,
            PIT_RESTORE_COUNT);
  EXPECT_EQ(pc::In8(0x61) & 3, 0);  // the speaker is off
}

}  // namespace
}  // namespace lounge

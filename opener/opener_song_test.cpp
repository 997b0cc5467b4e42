// The opener's song step (played once, skip inputs polled first) and its waits.
#include "opener/opener_song.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/handlers.h"
#include "opener/opener_test_support.h"
#include "platform/gameport.h"

namespace opener {

namespace {

class OpenerSongTest : public ::testing::Test {
 protected:
  OpenerSongTest() { test::ResetOpener(); }
  // As a member, the scope is constructed before the constructor body, so it already exists when
  // ResetOpener runs.
  pc::MachineScope scope;

  // Writes each note as two little-endian words from byte offset `at`; the caller keeps the notes
  // within song_buffer.
  void Load(const std::vector<std::pair<uint16_t, uint16_t>>& notes, uint16_t at = 0) {
    for (const auto& [divisor, duration] : notes) {
      opener.song_buffer[at++] = static_cast<uint8_t>(divisor);
      opener.song_buffer[at++] = static_cast<uint8_t>(divisor >> 8);
      opener.song_buffer[at++] = static_cast<uint8_t>(duration);
      opener.song_buffer[at++] = static_cast<uint8_t>(duration >> 8);
    }
  }
  // One tick as TickIsr takes it; the divisor that sounds afterwards (0: silent).
  uint32_t Tick() {
    tick_count++;
    OpenerSongTick();
    return pc::TheMachine().speaker.divisor;
  }
};

TEST_F(OpenerSongTest, PlaysEachNoteForItsDurationPlusOneAndStopsAtTheEnd) {
  // The first note starts on tick 1, still sounds at elapsed 1 and 2, and stops on tick 4 at
  // elapsed 3. The second fills tick 5 and stops on tick 6. Tick 7 reads the end mark, so the note
  // of 3000 behind it is never reached.
  Load({{1000, 2}, {2000, 0}, {0xFFFF, 0}, {3000, 5}});
  opener.song_disabled = 0;
  opener.song_playing = 1;
  const uint32_t want[] = {1000, 1000, 1000, 0, 2000, 0, 0, 0, 0, 0};
  for (uint32_t divisor : want) EXPECT_EQ(Tick(), divisor);
  // The end mark stopped it on the seventh tick and it does not start again.
  EXPECT_EQ(opener.song_ended, 1);
  EXPECT_EQ(opener.song_playing, 0);
  EXPECT_EQ(opener.song_ptr, 0);
}

TEST_F(OpenerSongTest, NothingPlaysWhileDisabledOrStopped) {
  Load({{1000, 5}, {0xFFFF, 0}});
  opener.song_playing = 1;  // disabled still: not a note
  for (int i = 0; i < 5; i++) EXPECT_EQ(Tick(), 0u);
  opener.song_disabled = 0;
  EXPECT_EQ(Tick(), 1000u);
  opener.song_playing = 0;  // stopped: silent on the next tick
  EXPECT_EQ(Tick(), 0u);
  EXPECT_EQ(opener.note_on, 0);
  // A stop from outside is not an end: song_ended is set only at the end mark, and song_ptr keeps
  // its place.
  EXPECT_EQ(opener.song_ended, 0);
}

TEST_F(OpenerSongTest, APlayerRunningOffTheBufferMeetsTheEndNoteBehindIt) {
  // Fills all 3500 notes, which leaves no end mark inside the buffer. The player starts on the
  // last one at offset 13996, and its second tick moves the pointer to 14000, just past the end.
  for (uint16_t at = 0; at < SONG_BUFFER_BYTES; at += 4) Load({{1500, 0}}, at);
  opener.song_ptr = SONG_BUFFER_BYTES - 4;
  opener.song_disabled = 0;
  opener.song_playing = 1;
  EXPECT_EQ(Tick(), 1500u);
  EXPECT_EQ(Tick(), 0u);
  EXPECT_EQ(opener.song_ptr, SONG_BUFFER_BYTES);
  Tick();
  EXPECT_EQ(opener.song_ended, 1);
  EXPECT_EQ(opener.song_ptr, 0);
}

TEST_F(OpenerSongTest, SpaceSkipsAlwaysTheFireButtonOnlyWithAJoystick) {
  struct Case {
    const char* name;
    bool space;
    bool fire;
    uint16_t centre_x;
    bool skip;
  };
  const Case cases[] = {
      {"nothing", false, false, 300, false},
      {"space, keyboard chosen", true, false, 0, true},
      {"fire, keyboard chosen", false, true, 0, false},
      {"fire, joystick chosen", false, true, 300, true},
      {"space, joystick chosen", true, false, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The song step never clears skip_requested, so without a reset a skip from one case would
    // show up in the next.
    test::ResetOpener();
    opener.joy_centre_x = c.centre_x;
    KeyTable[SCAN_SPACE] = c.space ? 0xFF : 0x00;
    pc::SetStick(true, 0, 0);
    pc::SetButton(0, c.fire);
    Tick();  // polled even while the song is disabled
    EXPECT_EQ(opener.skip_requested, c.skip ? 1 : 0);
  }
}

TEST_F(OpenerSongTest, ClosingSongTakesOnlyItsFirstBytes) {
  for (int i = 0; i < CLOSING_SONG_BYTES; i++) opener.closing_song_buffer[i] = static_cast<uint8_t>(i + 1);
  std::memset(opener.song_buffer, 0xAB, sizeof opener.song_buffer);
  SelectClosingSong();
  EXPECT_EQ(opener.song_buffer[0], 1);
  // The last index holds 708 cut to eight bits, which is 196.
  EXPECT_EQ(opener.song_buffer[CLOSING_SONG_BYTES - 1], static_cast<uint8_t>(CLOSING_SONG_BYTES));
  EXPECT_EQ(opener.song_buffer[CLOSING_SONG_BYTES], 0xAB);  // the title song's rest stays
}

TEST_F(OpenerSongTest, WaitsCountFromTheMarkAndEndAtOnceAfterASkip) {
  // The waits only read skip_requested; the step has to run from the tick handler for the space
  // key below to reach them.
  song_step = OpenerSongTick;
  test::InstallAndSettle();
  struct Case {
    uint16_t start;
    int8_t seconds;
  };
  // The second case wraps: 0xFF80 plus 512 ticks gives 0x0180, yet the 16-bit difference is still
  // 512. The third asks for 0 and must return without a tick passing.
  for (const Case& c : {Case{100, 1}, Case{0xFF80, 2}, Case{500, 0}}) {
    SCOPED_TRACE(c.start);
    pc::DisableInterrupts();
    tick_count = c.start;
    pc::EnableInterrupts();
    MarkTime();
    WaitSinceMark(c.seconds);
    EXPECT_EQ(static_cast<uint16_t>(tick_count - c.start), 256 * c.seconds);  // a wrap changes nothing
  }
  // A skip ends every later wait at once.
  KeyTable[SCAN_SPACE] = 0xFF;
  const uint16_t before = tick_count;
  WaitSecondsOrSkip(5);
  EXPECT_EQ(opener.skip_requested, 1);
  // One tick may pass, because the key is noticed only when the next tick polls it.
  EXPECT_LE(static_cast<uint16_t>(tick_count - before), 1);
  // Releasing the key does not take the skip back, so the second wait ends at once as well.
  KeyTable[SCAN_SPACE] = 0;
  WaitSecondsOrSkip(5);
  EXPECT_LE(static_cast<uint16_t>(tick_count - before), 1);
  RemoveHandlers();
}

}  // namespace

}  // namespace opener

// The lounge's song step: stopped, silenced, the end rule at the frame
// limit, and songs whose end the file does not give.
#include "lounge/lounge_song.h"

#include <cstring>

#include "common/handlers.h"
#include "common/packed_file.h"
#include "common/song.h"
#include "lounge/lounge_test_support.h"

namespace lounge {

using namespace test;
namespace {

class LoungeSongTest : public LoungeTest {
 protected:
  // Puts `notes` (divisor, duration pairs) in the song buffer as the loader
  // does, with the end word appended.
  void LoadNotes(std::initializer_list<uint16_t> words) {
    uint8_t* out = buffers.unpack_buffer;
    unpacked_count = 0;
    for (uint16_t w : words) {
      out[unpacked_count++] = static_cast<uint8_t>(w & 0xFF);
      out[unpacked_count++] = static_cast<uint8_t>(w >> 8);
    }
    song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
  }

  // One tick as the handler gives it.
  static void Tick() {
    tick_count++;
    LoungeSongTick();
  }

  static bool SpeakerOn() { return (pc::In8(0x61) & 3) == 3; }
  // The divisor last written to channel 2 (it takes over at the next reload).
  static uint32_t Channel2Divisor() {
    const pc::PitChannel& c = pc::TheMachine().pit.channel[2];
    return c.next_count != 0 ? c.next_count : c.count;
  }
};

TEST_F(LoungeSongTest, AStoppedSongMovesOnANoteATick) {
  LoadNotes({3000, 5, 2000, 5, SONG_END, 0});
  lounge.song_playing = 0;
  for (int i = 1; i <= 3; i++) {
    Tick();
    EXPECT_EQ(lounge.song_ptr, 4 * i);
    EXPECT_FALSE(SpeakerOn());
  }
  EXPECT_EQ(lounge.note_on, 0);
}

TEST_F(LoungeSongTest, NotesSoundTheirDurationPlusOneThenOneSilentTick) {
  LoadNotes({3000, 2, 2000, 0, SONG_END, 0});
  std::vector<bool> on;
  for (int i = 0; i < 6; i++) {
    Tick();
    on.push_back(SpeakerOn());
  }
  EXPECT_EQ(on, (std::vector<bool>{true, true, true, false, true, false}));
  EXPECT_EQ(Channel2Divisor(), 2000);
}

// Silence closes the gate but keeps the timing: the song reaches the same
// note on the same tick as it would with sound.
TEST_F(LoungeSongTest, ASilencedSongKeepsItsTime) {
  LoadNotes({3000, 3, 2000, 3, 1500, 3, SONG_END, 0});
  lounge.song_silenced = 1;
  for (int i = 0; i < 11; i++) {
    Tick();
    EXPECT_FALSE(SpeakerOn()) << i;
  }
  EXPECT_EQ(lounge.song_ptr, 8);
  EXPECT_EQ(lounge.note_on, 1);
  EXPECT_EQ(Channel2Divisor(), 1500);
  // With the sound back the gate opens at the next note, not in this one.
  lounge.song_silenced = 0;
  Tick();
  EXPECT_FALSE(SpeakerOn());
  int ticks = 1;
  while (!SpeakerOn() && ticks < 20) {
    Tick();
    ticks++;
  }
  EXPECT_EQ(lounge.note_start, tick_count);
  EXPECT_EQ(lounge.song_ptr, 0);  // the song began again
}

TEST_F(LoungeSongTest, TheSongRestartsUntilTheFrameLimitThenEnds) {
  LoadNotes({3000, 0, SONG_END, 0});
  struct Case {
    int16_t frame_count;
    uint16_t playing_after;
    uint16_t ended_after;
  };
  for (const Case c :
       {Case{0, 1, 0}, Case{LEVEL_FRAME_LIMIT, 1, 0}, Case{LEVEL_FRAME_LIMIT + 1, 0, 1}, Case{ENDING_FRAME_COUNT, 0, 1},
        Case{400, 1, 0}, Case{401, 0, 1}, Case{-32768, 1, 0}}) {  // read signed
    lounge.song_playing = 1;
    lounge.song_ended = 0;
    lounge.song_ptr = 4;  // at the end note
    lounge.note_on = 0;
    lounge.frame_count = c.frame_count;
    Tick();
    EXPECT_EQ(lounge.song_playing, c.playing_after) << c.frame_count;
    EXPECT_EQ(lounge.song_ended, c.ended_after) << c.frame_count;
    EXPECT_EQ(lounge.song_ptr, 0) << c.frame_count;
  }
}

TEST_F(LoungeSongTest, ASongWithoutItsEndStopsAtTheAppendedOne) {
  LoadNotes({3000, 0, 2000, 0});
  EXPECT_EQ(song_buffer_bytes, 10u);
  lounge.frame_count = LEVEL_FRAME_LIMIT + 1;
  for (int i = 0; i < 5; i++) Tick();
  EXPECT_EQ(lounge.song_ended, 1);
}

// An empty song: the pointer the start-up moves past the end word reads
// as the end, never as notes of zeros beyond it.
TEST_F(LoungeSongTest, AnEmptySongEndsEvenPastItsEndWord) {
  std::memset(buffers.song_buffer, 0, sizeof buffers.song_buffer);
  LoadNotes({});
  lounge.song_playing = 0;
  Tick();  // the start-up scroll's step
  lounge.song_playing = 1;
  lounge.frame_count = LEVEL_FRAME_LIMIT + 1;
  Tick();
  EXPECT_EQ(lounge.song_ended, 1);
  EXPECT_FALSE(SpeakerOn());
}

TEST_F(LoungeSongTest, TheLoseTuneReplacesTheFirstThirtyBytes) {
  LoadNotes({3000, 0});
  for (uint32_t i = 0; i < LOSE_TUNE_BYTES; i++) buffers.lose_tune_buffer[i] = static_cast<uint8_t>(i + 1);
  buffers.song_buffer[30] = 0xAB;
  InstallLoseSong();
  EXPECT_EQ(buffers.song_buffer[0], 1);
  EXPECT_EQ(buffers.song_buffer[29], 30);
  EXPECT_EQ(buffers.song_buffer[30], 0xAB);
  EXPECT_GE(song_buffer_bytes, 30u);  // all of it is read
}

// A note's time is a signed difference: a note held over a break of more
// than 128 s (a long pause keeps and restores note_start) reads as just
// begun and goes on until the difference wraps round.
TEST_F(LoungeSongTest, ANoteHeldOverMoreThan128SecondsGoesOn) {
  LoadNotes({3000, 5, 2000, 5, SONG_END, 0});
  struct Case {
    uint32_t gap;
    bool ends;
  };
  const Case cases[] = {{5, false}, {6, true}, {32767, true}, {32768, false}, {65535, false}, {65536 + 6, true}};
  for (const Case& c : cases) {
    lounge.song_playing = 1;
    lounge.song_ptr = 0;
    lounge.note_on = 1;
    lounge.note_start = 1000;
    tick_count = static_cast<uint16_t>(1000 + c.gap);
    LoungeSongTick();
    EXPECT_EQ(lounge.note_on, c.ends ? 0 : 1) << "after " << c.gap << " ticks";
    EXPECT_EQ(lounge.song_ptr, c.ends ? 4 : 0) << "after " << c.gap << " ticks";
  }
}

}  // namespace
}  // namespace lounge

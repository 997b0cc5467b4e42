// SongTick: note lengths, the loop point, silence, the switches, a song
// buffer without an end note; and the timing on the real 256 Hz tick.
#include "common/song.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"
#include "platform/machine.h"
#include "platform/speaker.h"

namespace {

constexpr uint16_t A = 1000, B = 2000, C = 3000;

test::Bytes Song(const std::vector<SongNote>& notes) {
  test::Bytes out;
  for (const SongNote& n : notes) {
    test::PutLe16(out, n.divisor);
    test::PutLe16(out, n.duration);
  }
  return out;
}

class SongTest : public ::testing::Test {
 protected:
  SongTest() { test::ResetLibrary(); }
  void Load(const test::Bytes& bytes) {
    buffer = bytes;
    song_buffer = buffer.data();
    song_buffer_bytes = static_cast<uint32_t>(buffer.size());
  }
  // What sounds after each tick: the note's letter, or '-' for silence.
  char Sounding() {
    switch (pc::TheMachine().speaker.divisor) {
      case 0: return '-';
      case A: return 'a';
      case B: return 'b';
      case C: return 'c';
      default: return '?';
    }
  }
  // Steps the player one tick at a time; `before(t)` runs ahead of tick t.
  template <class Before>
  std::string Play(int ticks, Before before) {
    std::string trace;
    for (int t = 0; t < ticks; t++) {
      before(t);
      tick_count = static_cast<uint16_t>(t);
      SongTick();
      trace += Sounding();
    }
    return trace;
  }
  std::string Play(int ticks) {
    return Play(ticks, [](int) {});
  }
  pc::MachineScope scope;
  test::Bytes buffer;
};

TEST_F(SongTest, NotesSoundForDurationPlusOneTicksThenOneSilent) {
  struct Case {
    const char* name;
    std::vector<SongNote> notes;
    const char* trace;
  };
  const Case cases[] = {
      {"d 3, d 0, negative d, loop", {{A, 3}, {B, 0}, {C, 0x8000}, {SONG_END, 0}}, "aaaa-b-c--aaaa-b-c--"},
      {"long note", {{A, 10}, {SONG_END, 0}}, "aaaaaaaaaaa--aaaaaaaaaaa--"},
      {"only the end note", {{SONG_END, 0}}, "----------"},
      // No end note: the end of the buffer ends the song.
      {"no end note", {{A, 1}, {B, 1}}, "aa-bb--aa-bb--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ResetLibrary();
    Load(Song(c.notes));
    EXPECT_EQ(Play(static_cast<int>(std::string(c.trace).size())), c.trace);
  }
}

TEST_F(SongTest, EndOfSongSetsEndedAndRewinds) {
  Load(Song({{A, 0}, {SONG_END, 0}}));
  std::string ended;
  Play(8, [&](int) {
    ended += song_ended ? 'E' : '.';
    song_ended = 0;
  });
  // The flag shows on the tick after the one that read the end note.
  EXPECT_EQ(ended, "...E..E.");
  EXPECT_EQ(song_ptr, 4);

  // The end note alone is read again on every tick.
  test::ResetLibrary();
  Load(Song({{SONG_END, 0}}));
  ended.clear();
  Play(5, [&](int) {
    ended += song_ended ? 'E' : '.';
    song_ended = 0;
  });
  EXPECT_EQ(ended, ".EEEE");
}

TEST_F(SongTest, SilenceHoldsTheNoteAndSkipsIt) {
  struct Case {
    const char* name;
    int from, to;  // song_silenced is 1 ahead of ticks from .. to - 1
    const char* trace;
  };
  const Case cases[] = {
      // Silenced between two notes: the due note b passes in silence (d + 1 ticks).
      {"between notes", 3, 6, "aa-------aa-"},
      // Silenced mid-note: the rest of a is held, then a passes silently for d + 1.
      {"mid-note", 1, 4, "a-----bb--aa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ResetLibrary();
    Load(Song({{A, 1}, {B, 1}, {SONG_END, 0}}));
    std::string trace = Play(static_cast<int>(std::string(c.trace).size()),
                             [&](int t) { song_silenced = (t >= c.from && t < c.to) ? 1 : 0; });
    EXPECT_EQ(trace, c.trace);
  }
}

TEST_F(SongTest, DisabledPlayerLeavesTheSpeakerAlone) {
  Load(Song({{A, 5}, {SONG_END, 0}}));
  Play(2);
  song_enabled = 0;
  const uint16_t ptr = song_ptr;
  EXPECT_EQ(Play(10), "aaaaaaaaaa");
  EXPECT_EQ(song_ptr, ptr);
  song_enabled = 2;  // only exactly 1 runs it
  EXPECT_EQ(Play(3), "aaa");
}

TEST_F(SongTest, OnTheTimerTickANoteOf255LastsOneSecond) {
  Load(Song({{A, 255}, {B, 0}, {SONG_END, 0}}));
  pc::SpeakerState& speaker = pc::TheMachine().speaker;
  const uint64_t first_event = speaker.log_count;
  test::InstallAndSettle();
  ASSERT_TRUE(test::RunUntil([&] { return song_ended != 0; }));
  RemoveHandlers();
  // The first on and off of tone A in the log.
  uint64_t on = 0, off = 0;
  bool seen = false;
  for (uint64_t i = first_event; i < speaker.log_count; i++) {
    const pc::SpeakerEvent& e = speaker.log[i % pc::SPEAKER_LOG_EVENTS];
    if (!seen && e.divisor == A) {
      on = e.time;
      seen = true;
    } else if (seen && e.divisor != A) {
      off = e.time;
      break;
    }
  }
  ASSERT_TRUE(seen);
  const double seconds = static_cast<double>(off - on) / pc::SUBCLOCKS_PER_SECOND;
  EXPECT_NEAR(seconds, 256 * 4661.0 / pc::PIT_HZ, 0.0001);
}

}  // namespace

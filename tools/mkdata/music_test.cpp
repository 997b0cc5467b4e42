/*
 * Checks the tune pipeline from pitch names to packed bytes. Play imitates a player one tick at a
 * time, so the compose tests can compare actual note starts and the end tick with the tune's exact
 * timing. The remaining tests feed tables of good and bad input to the conversion and checking
 * functions, expecting std::invalid_argument for the bad ones.
 */
#include "tools/mkdata/music.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mkdata {
namespace {

// The song player's walk, tick by tick: a note of duration d sounds from
// its start through start + d, the speaker goes off on the next tick, and
// the tick after that starts the next note or reads the end note.
struct PlayedNote {
  // The tick on which the note begins, counted from 0 across repeats of the song.
  int start;
  uint16_t divisor;
  bool operator==(const PlayedNote&) const = default;
};

// Runs the song for `ticks` ticks, looping at the end note, and returns each note start. The song
// must contain an end note, since nothing else stops ptr from advancing. Pass *end_tick as a
// negative number: it receives the first tick that reads the end note.
std::vector<PlayedNote> Play(const std::vector<SongNote>& song, int ticks, int* end_tick) {
  std::vector<PlayedNote> played;
  size_t ptr = 0;
  bool on = false;
  uint16_t start = 0;
  for (int t = 0; t < ticks; ++t) {
    uint16_t now = uint16_t(t);
    if (on) {
      // The elapsed time is taken in 16 bits and compared signed. With duration 126 and start 0,
      // tick 127 is the first to exceed it and turns the note off; tick 128 starts the next one.
      if (int16_t(uint16_t(now - start)) > int16_t(song[ptr].duration)) on = false, ++ptr;
    } else if (song[ptr].divisor == SONG_END) {
      if (*end_tick < 0) *end_tick = t;
      // Reading the end note uses up this tick, so the first note restarts on the following one.
      ptr = 0;
    } else {
      on = true, start = now;
      played.push_back({t, song[ptr].divisor});
    }
  }
  return played;
}

TEST(MusicPitchTest, DivisorsOfEqualTemperament) {
  struct Case {
    const char* pitch;
    uint16_t divisor;
  };
  // 1193182 / frequency, rounded.
  for (Case c : {Case{"A4", 2712}, Case{"C4", 4561}, Case{"A5", 1356}, Case{"C#5", 2152}, Case{"Db5", 2152},
                 Case{"Bb3", 5119}, Case{"E2", 14479}}) {
    // Names the failing case in the test output, since all cases share the same assertion.
    SCOPED_TRACE(c.pitch);
    EXPECT_EQ(DivisorOf(PitchFrequency(c.pitch)), c.divisor);
  }
  EXPECT_DOUBLE_EQ(PitchFrequency("A4"), 440.0);
  EXPECT_NEAR(PitchFrequency("C5") / PitchFrequency("C4"), 2.0, 1e-12);
}

TEST(MusicPitchTest, RefusesWhatTheTimerCannotSound) {
  // 1193182 / 18 is about 66288, over the largest count; 900000 Hz in the next line gives 1.33,
  // which rounds to 1.
  EXPECT_THROW(DivisorOf(18.0), std::invalid_argument);      // beyond FFFEh
  EXPECT_THROW(DivisorOf(900000.0), std::invalid_argument);  // below 2
  EXPECT_THROW(DivisorOf(0.0), std::invalid_argument);
  // In order: a letter past G, no octave, a sharp without an octave, a two-digit octave, an
  // unknown accidental, and no text at all.
  for (const char* bad : {"H4", "C", "C#", "c10", "Cx4", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(PitchFrequency(bad), std::invalid_argument);
  }
}

TEST(MusicComposeTest, DurationsCountTheSilentTick) {
  struct Case {
    const char* tune;
    Tempo tempo;
    uint16_t duration;
  };
  // At 120 quarters a minute and 256 ticks a second a quarter is 128 ticks. "2.." is 3.5 quarters,
  // so 448 ticks, stored as 446.
  Case cases[] = {
      {"A4 4", {120, LIBRARY_TICKS_PER_SECOND}, 126},  // 128 ticks in all
      {"A4 8", {120, LIBRARY_TICKS_PER_SECOND}, 62},
      {"A4 4.", {120, LIBRARY_TICKS_PER_SECOND}, 190},
      {"A4 2..", {120, LIBRARY_TICKS_PER_SECOND}, 446},
      {"A4 4", {100, STREET_TICKS_PER_SECOND}, 142},  // 144 ticks at 240 a second
      {"A4 1", {60, LIBRARY_TICKS_PER_SECOND}, 1022},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tune);
    auto song = ComposeSong(c.tune, c.tempo);
    // ASSERT stops the test here on a wrong size, before song[1] could be read out of range.
    ASSERT_EQ(song.size(), 2u);
    EXPECT_EQ(song[0], (SongNote{2712, c.duration}));
    EXPECT_EQ(song[1], END_NOTE);
  }
  EXPECT_EQ(DurationFor(2), 0);
  EXPECT_THROW(DurationFor(1), std::invalid_argument);
  // 0x8002 ticks would be stored as 0x8000, one more than MAX_DURATION.
  EXPECT_THROW(DurationFor(0x8002), std::invalid_argument);
}

TEST(MusicComposeTest, ThePlayerStartsEveryNoteOnItsBeat) {
  // The lengths add up to 1 + 0.5 + 0.5 + 1.5 = 3.5 quarters, or 448 ticks. The newline before G4
  // is trimmed as white space.
  auto song = ComposeSong("C4 4, E4 8, R 8,\n G4 4.", {120, LIBRARY_TICKS_PER_SECOND});
  int end_tick = -1;
  // 460 ticks run past the end note at 448, so the first note is seen starting again.
  auto played = Play(song, 460, &end_tick);
  uint16_t c4 = DivisorOf(PitchFrequency("C4"));
  EXPECT_EQ(played, (std::vector<PlayedNote>{{0, c4},
                                             {128, DivisorOf(PitchFrequency("E4"))},
                                             {192, REST_DIVISOR},
                                             {256, DivisorOf(PitchFrequency("G4"))},
                                             {449, c4}}));  // the loop
  EXPECT_EQ(end_tick, 448);                                 // the tune's 448 ticks, then the end note's tick
  EXPECT_DOUBLE_EQ(SongSeconds(song, LIBRARY_TICKS_PER_SECOND), 449.0 / 256);
}

TEST(MusicComposeTest, RoundsNoteStartsWithoutDrift) {
  // Triplet eighths at 120: 42.67 ticks each.
  auto song = ComposeSong("C4 12, D4 12, E4 12, C4 12, D4 12, E4 12", {120, LIBRARY_TICKS_PER_SECOND});
  int end_tick = -1;
  // 257 ticks include tick 256, where the end note is read, but stop before the loop would add a
  // seventh start.
  auto played = Play(song, 257, &end_tick);
  ASSERT_EQ(played.size(), 6u);
  // The exact starts are 0, 42.67, 85.33, 128, 170.67 and 213.33. Adding a rounded 43 each time
  // would put the last at 215.
  int starts[] = {0, 43, 85, 128, 171, 213};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(played[i].start, starts[i]);
  EXPECT_EQ(end_tick, 256);
}

TEST(MusicComposeTest, RefusesMalformedTunes) {
  // "C4 4 4" splits at its first space, so "4 4" is refused as a length. "C4 ," trims to a pitch
  // with no length.
  for (const char* bad : {"C4", "C4 0", "C4 8x", "C4 3.a", "X4 4", "C4 4 4", "C4 ,"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ComposeSong(bad, {120, 256}), std::invalid_argument);
  }
  // 64ths at 600 quarters a minute are 1.6 ticks: the second rounds to 1,
  // shorter than a note can be.
  EXPECT_THROW(ComposeSong("C4 64, C4 64", {600, 256}), std::invalid_argument);
  // Blank items are not errors, so this tune is just the end note.
  EXPECT_EQ(ComposeSong(" , ", {120, 256}), (std::vector<SongNote>{END_NOTE}));
}

TEST(MusicCheckTest, EndNoteAndBufferLimit) {
  SongNote a{2712, 10};
  // Builds n equal notes plus the end note, which needs 4n + 2 bytes: 30 for seven notes, 34 for
  // eight.
  auto notes = [&](size_t n) {
    std::vector<SongNote> song(n, a);
    song.push_back(END_NOTE);
    return song;
  };
  struct Case {
    const char* name;
    std::vector<SongNote> song;
    size_t limit;
    bool ok;
  };
  // Two notes and the end divisor take 4 * 2 + 2 = 10 bytes, so a limit of 10 passes and 9 fails.
  Case cases[] = {
      {"fits", {a, a, END_NOTE}, 64, true},
      {"end divisor on the last two bytes", {a, a, END_NOTE}, 10, true},
      {"end divisor past the limit", {a, a, END_NOTE}, 9, false},
      {"seven notes in the 30 bytes of a lose tune", notes(7), 30, true},
      {"eight notes do not", notes(8), 30, false},
      {"no end note", {a, a}, 64, false},
      {"empty", {}, 64, false},
      {"an end in the middle", {a, END_NOTE, a, END_NOTE}, 64, false},
      {"divisor 0", {{0, 10}, END_NOTE}, 64, false},
      {"divisor 1", {{1, 10}, END_NOTE}, 64, false},
      {"negative duration", {{2712, 0x8000}, END_NOTE}, 64, false},
      {"longest duration", {{2712, 0x7FFF}, END_NOTE}, 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ok) {
      EXPECT_NO_THROW(CheckSong(c.song, c.limit));
    } else {
      EXPECT_THROW(CheckSong(c.song, c.limit), std::invalid_argument);
    }
  }
}

TEST(MusicFileTest, SongFileUnpacksToLittleEndianNotes) {
  std::vector<SongNote> song = {{0x1234, 0x0056}, {0x1234, 0x0056}, {0x1234, 0x0056}, END_NOTE};
  Bytes bytes = SongBytes(song);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x34, 0x12, 0x56, 0x00}));
  EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0xFF, 0xFF, 0x00, 0x00}));
  // The limit applies to the unpacked song: three notes and the end divisor need 14 bytes, so 16
  // is enough and 13 below is not.
  Bytes file = EncodeSongFile(song, 16);
  EXPECT_EQ(DecodePacked(file), bytes);
  EXPECT_EQ(DecodeSong(DecodePacked(file)), song);
  EXPECT_THROW(EncodeSongFile(song, 13), std::invalid_argument);
  // A song cut after its end divisor still reads as ending there.
  EXPECT_EQ(DecodeSong(Bytes(bytes.begin(), bytes.end() - 2)).back(), END_NOTE);
}

}  // namespace
}  // namespace mkdata

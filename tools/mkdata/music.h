// Tunes for the PC speaker, written as text and turned into SongNotes.
//
// A tune is a list of notes separated by commas: a pitch and a length, as
// in "C4 8, E4 8, G4 4., R 8, Bb3 2". Pitches are C D E F G A B with an
// optional # or b and an octave (A4 = 440 Hz, equal temperament); R is a
// rest. The length is a note value, 1 a whole note, 2 a half, 4 a quarter
// and so on, each dot adding half the value before it.
//
// The players sound a note of duration d for d + 1 ticks and then keep one
// tick silent, so a note that should take n ticks is stored as d = n - 2.
// Note starts are rounded to whole ticks from the tune's exact time, so a
// long tune does not drift. The players know no rest: a rest is a note
// pitched far above hearing (REST_DIVISOR).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tools/mkdata/formats.h"

namespace mkdata {

struct SongNote {
  uint16_t divisor;   // timer count: the tone is PIT_HZ / divisor
  uint16_t duration;  // d: sounds d + 1 ticks, then one silent tick

  bool operator==(const SongNote&) const = default;
};

constexpr double PIT_HZ = 1193182.0;
constexpr uint16_t SONG_END = 0xFFFF;
constexpr uint16_t REST_DIVISOR = 30;      // about 40 kHz
constexpr uint16_t MAX_DURATION = 0x7FFF;  // the players compare durations signed
constexpr SongNote END_NOTE{SONG_END, 0};

// Tick rates of the song players.
constexpr double LIBRARY_TICKS_PER_SECOND = 256.0;  // opener, lounge, foundry
constexpr double STREET_TICKS_PER_SECOND = 240.0;   // four a frame at 60 frames

struct Tempo {
  double quarter_notes_per_minute;
  double ticks_per_second;
};

// The timer count for a tone; throws outside what a count can sound.
uint16_t DivisorOf(double hz);
// "A4", "C#5", "Bb3": the frequency in Hz; throws on anything else.
double PitchFrequency(std::string_view pitch);
// d for a note that takes `ticks` in all (at least 2).
uint16_t DurationFor(int ticks);

// The tune as notes, ending with END_NOTE. Throws std::invalid_argument on
// a malformed tune or a note too short for the tempo.
std::vector<SongNote> ComposeSong(std::string_view tune, Tempo tempo);

// Throws std::invalid_argument unless the song ends with its end note and
// has no other, every other note sounds (divisor 2..FFFEh) with a duration
// the players count, and the bytes up to the end note's divisor fit
// `byte_limit`, the room the player reads (its buffer, or the part of it a
// program copies out).
void CheckSong(std::span<const SongNote> song, size_t byte_limit);

// SongNotes as the players read them: divisor, then duration, little-endian.
Bytes SongBytes(std::span<const SongNote> song);
std::vector<SongNote> DecodeSong(std::span<const uint8_t> bytes);
// The .sng file: the checked song in a PackedFile.
Bytes EncodeSongFile(std::span<const SongNote> song, size_t byte_limit);

// Seconds a song takes to play once at a tick rate: d + 2 ticks a note
// and one more for reading the end note.
double SongSeconds(std::span<const SongNote> song, double ticks_per_second);

}  // namespace mkdata

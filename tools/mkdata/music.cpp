/*
 * Turns a text tune into timer divisors and tick durations, checks a song against what a player
 * can read, and converts songs to and from bytes. ComposeSong takes each comma-separated item
 * through PitchFrequency and DivisorOf for the tone, and through LengthInQuarters and DurationFor
 * for the time. EncodeSongFile runs CheckSong before SongBytes, so an invalid song throws before
 * anything is packed. Bad input leaves through Fail as std::invalid_argument.
 */
#include "tools/mkdata/music.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace mkdata {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument(what); }

// The result is a view into the caller's text. The uint8_t casts matter because isspace is
// undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(uint8_t(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(uint8_t(s.back()))) s.remove_suffix(1);
  return s;
}

// Quarter notes in a length such as "8" or "4.".
double LengthInQuarters(std::string_view length) {
  size_t digits = 0;
  int value = 0;
  while (digits < length.size() && std::isdigit(uint8_t(length[digits]))) {
    value = value * 10 + (length[digits++] - '0');
    // Stops before a long digit string can overflow int; the check below then rejects the value.
    if (value > 1000) break;
  }
  if (digits == 0 || value == 0 || value > 1000) Fail("bad note length '" + std::string(length) + "'");
  // For "2..", part goes 2, 1, 0.5 and quarters ends at 3.5.
  double part = 4.0 / value, quarters = part;
  for (char c : length.substr(digits)) {
    if (c != '.') Fail("bad note length '" + std::string(length) + "'");
    part /= 2;
    quarters += part;
  }
  return quarters;
}

}  // namespace

uint16_t DivisorOf(double hz) {
  // Written as a negation so that NaN is refused too.
  if (!(hz > 0)) Fail("tone of no frequency");
  double d = std::round(PIT_HZ / hz);
  // 0 would sound 18 Hz, 1 nothing, FFFFh ends the song.
  if (d < 2 || d > 0xFFFE) Fail("tone of " + std::to_string(hz) + " Hz out of the timer's range");
  return uint16_t(d);
}

double PitchFrequency(std::string_view pitch) {
  // Semitones above C, indexed by letter from A. Octave numbers change at C, so A and B sit at the
  // top with 9 and 11.
  static constexpr int SEMITONE[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  std::string_view s = pitch;
  if (s.empty() || std::toupper(uint8_t(s[0])) < 'A' || std::toupper(uint8_t(s[0])) > 'G') {
    Fail("bad pitch '" + std::string(pitch) + "'");
  }
  int semitone = SEMITONE[std::toupper(uint8_t(s[0])) - 'A'];
  s.remove_prefix(1);
  if (!s.empty() && (s[0] == '#' || s[0] == 'b')) {
    semitone += s[0] == '#' ? 1 : -1;
    s.remove_prefix(1);
  }
  // Exactly one digit must remain, which limits octaves to 0 through 9.
  if (s.size() != 1 || !std::isdigit(uint8_t(s[0]))) Fail("bad pitch '" + std::string(pitch) + "'");
  // A4 gives 12 * 5 + 9 = 69, the 440 Hz reference. Cb4 gives 59, the same as B3.
  int midi = 12 * (s[0] - '0' + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

uint16_t DurationFor(int ticks) {
  if (ticks < 2) Fail("note shorter than the two ticks every note takes");
  if (ticks - 2 > MAX_DURATION) Fail("note longer than the players count");
  return uint16_t(ticks - 2);
}

std::vector<SongNote> ComposeSong(std::string_view tune, Tempo tempo) {
  if (!(tempo.quarter_notes_per_minute > 0) || !(tempo.ticks_per_second > 0)) Fail("bad tempo");
  double ticks_per_quarter = 60.0 / tempo.quarter_notes_per_minute * tempo.ticks_per_second;
  std::vector<SongNote> song;
  double quarters = 0;
  while (!tune.empty()) {
    size_t comma = tune.find(',');
    std::string_view item = Trim(tune.substr(0, comma));
    tune = comma == std::string_view::npos ? std::string_view() : tune.substr(comma + 1);
    // Blank items are skipped, so a trailing comma is harmless and a blank tune yields just the
    // end note.
    if (item.empty()) continue;

    size_t space = item.find_first_of(" \t\r\n");
    if (space == std::string_view::npos) Fail("note '" + std::string(item) + "' has no length");
    std::string_view pitch = item.substr(0, space), length = Trim(item.substr(space));
    // Only a capital R is a rest; "r" goes to PitchFrequency and throws.
    uint16_t divisor = pitch == "R" ? REST_DIVISOR : DivisorOf(PitchFrequency(pitch));

    // Both ends of the note are rounded from the running total, not the length itself. Notes of
    // 42.67 ticks start at 0, 43 and 85, so they last 43, 42 and 43 ticks.
    long start = std::lround(quarters * ticks_per_quarter);
    quarters += LengthInQuarters(length);
    long ticks = std::lround(quarters * ticks_per_quarter) - start;
    if (ticks < 2) Fail("note '" + std::string(item) + "' is too short for the tempo");
    // The cap keeps the value within int, and 0x10000 is still large enough for DurationFor to
    // refuse.
    song.push_back({divisor, DurationFor(int(std::min(ticks, 0x10000L)))});
  }
  song.push_back(END_NOTE);
  return song;
}

void CheckSong(std::span<const SongNote> song, size_t byte_limit) {
  // Testing for empty first also keeps size() - 1 below from wrapping.
  if (song.empty() || song.back().divisor != SONG_END) Fail("song does not end with its end note");
  for (size_t i = 0; i + 1 < song.size(); ++i) {
    std::string at = "song note " + std::to_string(i);
    if (song[i].divisor == SONG_END) Fail(at + " ends the song early");
    if (song[i].divisor < 2) Fail(at + " has divisor " + std::to_string(song[i].divisor));
    if (song[i].duration > MAX_DURATION) Fail(at + " counts as a negative duration");
  }
  // The player reads the end note's divisor, never its duration.
  if (4 * (song.size() - 1) + 2 > byte_limit) {
    Fail("song of " + std::to_string(song.size()) + " notes does not fit " + std::to_string(byte_limit) + " bytes");
  }
}

Bytes SongBytes(std::span<const SongNote> song) {
  Bytes out;
  for (const SongNote& n : song) {
    // The end note is written in full, so the output can be two bytes longer than the limit
    // CheckSong accepted.
    out.insert(out.end(), {uint8_t(n.divisor), uint8_t(n.divisor >> 8), uint8_t(n.duration), uint8_t(n.duration >> 8)});
  }
  return out;
}

std::vector<SongNote> DecodeSong(std::span<const uint8_t> bytes) {
  std::vector<SongNote> song;
  // A divisor needs both its bytes; a missing or half duration reads as 0. Decoding runs to the
  // end of the bytes and does not stop at an end note.
  for (size_t i = 0; i + 1 < bytes.size(); i += 4) {
    uint16_t divisor = uint16_t(bytes[i] | bytes[i + 1] << 8);
    uint16_t duration = i + 3 < bytes.size() ? uint16_t(bytes[i + 2] | bytes[i + 3] << 8) : 0;
    song.push_back({divisor, duration});
  }
  return song;
}

Bytes EncodeSongFile(std::span<const SongNote> song, size_t byte_limit) {
  CheckSong(song, byte_limit);
  return EncodePacked(SongBytes(song));
}

double SongSeconds(std::span<const SongNote> song, double ticks_per_second) {
  double ticks = 0;
  for (const SongNote& n : song) {
    if (n.divisor == SONG_END) return (ticks + 1) / ticks_per_second;
    // A duration that is negative when signed ends at the player's first comparison, so it takes
    // two ticks, like duration 0.
    ticks += int16_t(n.duration) < 0 ? 2 : n.duration + 2;
  }
  return ticks / ticks_per_second;
}

}  // namespace mkdata

/*
 * Each tick first polls the skip inputs, then moves the tune in song_buffer on by at most one
 * action, while the script's waits poll tick_count and the skip flag that the tick sets. The
 * script starts and stops the tune through song_playing and song_disabled; at the end mark the
 * tick step clears song_playing itself.
 */
#include "opener/opener_song.h"

#include <cstring>

#include "common/handlers.h"
#include "common/pc_ports.h"
#include "common/song.h"
#include "opener/opener_state.h"
#include "platform/platform.h"

namespace opener {

namespace {

SongNote NoteAt(uint16_t offset) { return SongNoteAt(opener.song_buffer, SONG_BUFFER_BYTES, offset); }

}  // namespace

void OpenerSongTick() {
  if (KeyTable[SCAN_SPACE] != 0) opener.skip_requested = 1;
  // The fire button counts only when the joystick was chosen.
  if (opener.joy_centre_x != 0 && !(pc::In8(GAME_PORT) & BUTTON_1)) opener.skip_requested = 1;
  if (opener.song_disabled == 1) return;
  if (opener.song_playing == 0) {
    SpeakerOff();
    opener.note_on = 0;
    return;
  }
  if (opener.note_on == 1) {
    const int16_t elapsed = static_cast<int16_t>(tick_count - opener.note_start);
    // Strictly greater: a note of duration 2 started at tick 10 is silenced at 13, and the next
    // starts at 14.
    if (elapsed > static_cast<int16_t>(NoteAt(opener.song_ptr).duration)) {
      SpeakerOff();
      opener.note_on = 0;
      opener.song_ptr = static_cast<uint16_t>(opener.song_ptr + SONG_NOTE_BYTES);
    }
    return;
  }
  const SongNote note = NoteAt(opener.song_ptr);
  if (note.divisor == SONG_END) {
    // Played once: the song stops at its end mark.
    opener.song_ended = 1;
    opener.song_playing = 0;
    opener.song_ptr = 0;
    opener.note_on = 0;
    return;
  }
  SpeakerTone(note.divisor);
  opener.note_on = 1;
  opener.note_start = tick_count;
}

void SelectClosingSong() { std::memcpy(opener.song_buffer, opener.closing_song_buffer, CLOSING_SONG_BYTES); }

void MarkTime() { opener.wait_mark = tick_count; }

void WaitSinceMark(int8_t seconds) {
  for (;;) {
    if (opener.skip_requested == 1) return;
    const uint16_t elapsed = static_cast<uint16_t>(tick_count - opener.wait_mark);
    // Only the high byte counts: 255 elapsed ticks read as 0, 256 as 1.
    if (static_cast<int8_t>(elapsed >> 8) >= seconds) return;
    pc::Idle();
  }
}

void WaitSecondsOrSkip(int8_t seconds) {
  MarkTime();
  WaitSinceMark(seconds);
}

}  // namespace opener

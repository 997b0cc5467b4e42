/*
 * Plays a song one note at a time, keeping its whole position in the globals below. While note_on
 * is 1, SongTick only checks whether the note has run out; otherwise it starts the note at
 * song_ptr or rewinds at the end. Stopping and starting thus fall on separate ticks.
 */
#include "common/song.h"

#include "common/handlers.h"
#include "common/little_endian.h"
#include "common/pc_ports.h"
#include "platform/platform.h"

uint8_t* song_buffer;
uint32_t song_buffer_bytes;
uint16_t song_ptr;
uint8_t note_on;
uint16_t note_start;
uint8_t song_enabled = 1;
uint16_t song_silenced;
uint8_t song_ended;

SongNote SongNoteAt(const uint8_t* buffer, uint32_t bytes, uint16_t offset) {
  if (buffer == nullptr || uint32_t{offset} + SONG_NOTE_BYTES > bytes) return SongNote{SONG_END, 0};
  const uint8_t* note = buffer + offset;
  return SongNote{ReadLe16(note), ReadLe16(note + 2)};
}

SongNote SongNoteAt(uint16_t offset) { return SongNoteAt(song_buffer, song_buffer_bytes, offset); }

void SpeakerOff() { pc::Out8(SPEAKER_PORT, pc::In8(SPEAKER_PORT) & 0xFC); }

// Channel 2 keeps the square-wave mode the system gave it: no control word.
void SpeakerTone(uint16_t divisor) {
  pc::Out8(PIT_CHANNEL2_PORT, static_cast<uint8_t>(divisor & 0xFF));
  pc::Out8(PIT_CHANNEL2_PORT, static_cast<uint8_t>(divisor >> 8));
  pc::Out8(SPEAKER_PORT, pc::In8(SPEAKER_PORT) | 0x03);
}

void SongTick() {
  if (song_enabled != 1) return;
  if (song_silenced == 1) {
    SpeakerOff();
    // Restarting the note's time on every silenced tick makes it run its full length unheard
    // afterwards.
    note_on = 1;
    note_start = tick_count;
    return;
  }
  if (note_on == 1) {
    // The 16-bit difference survives a wrap of tick_count: from 65530 to 4 is 10.
    int16_t elapsed = static_cast<int16_t>(tick_count - note_start);
    if (elapsed > static_cast<int16_t>(SongNoteAt(song_ptr).duration)) {
      SpeakerOff();
      note_on = 0;
      song_ptr = static_cast<uint16_t>(song_ptr + SONG_NOTE_BYTES);
    }
    return;
  }
  SongNote note = SongNoteAt(song_ptr);
  if (note.divisor == SONG_END) {
    song_ended = 1;
    song_ptr = 0;
    note_on = 0;
    return;
  }
  SpeakerTone(note.divisor);
  note_on = 1;
  note_start = tick_count;
}

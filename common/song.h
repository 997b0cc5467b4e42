// The song player: one step per tick walks a song of SongNotes on the PC
// speaker (timer channel 2 and the gate on port 61h) and loops at its end.
#pragma once

#include <cstdint>

// A song entry as stored, 4 bytes: divisor (LE), duration d in ticks (LE,
// compared signed). A divisor of SONG_END ends the song.
struct SongNote {
  uint16_t divisor;
  uint16_t duration;
};
constexpr uint16_t SONG_NOTE_BYTES = 4;
constexpr uint16_t SONG_END = 0xFFFF;

// The song buffer is the program's: it points song_buffer at it and sets
// song_buffer_bytes. A note that would lie past the buffer reads as the
// end note, so a song without one still loops.
extern uint8_t* song_buffer;
extern uint32_t song_buffer_bytes;
extern uint16_t song_ptr;  // byte offset of the current note in song_buffer
extern uint8_t note_on;
extern uint16_t note_start;
extern uint8_t song_enabled;    // runs only while exactly 1
extern uint16_t song_silenced;  // 1: speaker off, note held
extern uint8_t song_ended;      // set at each end of the song, never cleared here

// The note at a byte offset of a song buffer of `bytes` bytes; a note that
// would reach past them reads as the end note.
SongNote SongNoteAt(const uint8_t* buffer, uint32_t bytes, uint16_t offset);
// The same in song_buffer.
SongNote SongNoteAt(uint16_t offset);
void SpeakerOff();
void SpeakerTone(uint16_t divisor);

void SongTick();

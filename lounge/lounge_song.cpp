/*
 * Plays a tune on the PC speaker one tick at a time, and loads the packed data and tunes into
 * memory. LoungeSongTick keeps its place in song_ptr and works by note_on: one call starts a note
 * and later calls wait out its duration. Silencing closes only the speaker, so the tune still
 * moves on.
 */
#include "lounge/lounge_song.h"

#include <algorithm>
#include <cstring>

#include "common/handlers.h"
#include "common/packed_file.h"
#include "common/pc_ports.h"
#include "common/picture_file.h"
#include "common/song.h"
#include "lounge/lounge_state.h"
#include "platform/platform.h"

namespace lounge {

namespace {

void SpeakerOn() { pc::Out8(SPEAKER_PORT, pc::In8(SPEAKER_PORT) | 0x03); }

// Channel 2 keeps the square-wave mode the system gave it: no control word.
void WriteDivisor(uint16_t divisor) {
  // The low byte must go first: a divisor of 0x1234 sends 0x34, then 0x12.
  pc::Out8(PIT_CHANNEL2_PORT, static_cast<uint8_t>(divisor & 0xFF));
  pc::Out8(PIT_CHANNEL2_PORT, static_cast<uint8_t>(divisor >> 8));
}

void NextNote() { lounge.song_ptr = static_cast<uint16_t>(lounge.song_ptr + SONG_NOTE_BYTES); }

}  // namespace

void LoungeSongTick() {
  if (lounge.song_playing == 0) {
    SpeakerOff();
    lounge.note_on = 0;
    NextNote();
    return;
  }
  if (lounge.note_on == 1) {
    const int16_t elapsed = static_cast<int16_t>(tick_count - lounge.note_start);
    // The test is strict and the next note waits for another call, so a duration of 10 ends at 11
    // ticks elapsed.
    if (elapsed > static_cast<int16_t>(SongNoteAt(lounge.song_ptr).duration)) {
      SpeakerOff();
      lounge.note_on = 0;
      NextNote();
    } else if (lounge.song_silenced == 1) {
      SpeakerOff();
    }
    return;
  }
  const SongNote note = SongNoteAt(lounge.song_ptr);
  if (note.divisor == SONG_END) {
    lounge.song_ended = 1;
    lounge.song_playing = 0;
    lounge.song_ptr = 0;
    lounge.note_on = 0;
    // Up to the frame limit the tune starts over on the next call; past it, song_ended stays set.
    if (lounge.frame_count <= LEVEL_FRAME_LIMIT) {
      lounge.song_playing = 1;
      lounge.song_ended = 0;
    }
    return;
  }
  WriteDivisor(note.divisor);
  lounge.note_on = 1;
  lounge.note_start = tick_count;
  // A silenced song keeps its timing with the speaker gate closed.
  if (lounge.song_silenced == 1) {
    SpeakerOff();
  } else {
    SpeakerOn();
  }
}

void ReadPackedFileOrExit(const char* name) {
  pc::DosHandle handle;
  if (!pc::DosOpen(name, 0, &handle)) {
    ErrorBeep();
    pc::DosTerminate(EXIT_NORMAL);
  }
  if (!ReadPackedBody(handle)) ErrorBeep();
}

uint32_t CopyUnpackedToDataWithEnd(uint8_t* dest, uint32_t capacity) {
  if (capacity < 2) return 0;
  // Two bytes are held back for the end mark: a capacity of 100 copies at most 98.
  const uint32_t count = CopyUnpacked(dest, capacity - 2);
  dest[count] = 0xFF;
  dest[count + 1] = 0xFF;
  return count + 2;
}

void InstallLoseSong() {
  std::memcpy(buffers.song_buffer, buffers.lose_tune_buffer, LOSE_TUNE_COPY_BYTES);
  song_buffer_bytes = std::max<uint32_t>(song_buffer_bytes, LOSE_TUNE_COPY_BYTES);
}

}  // namespace lounge

// The lounge's song step and the loading of its two tunes. The song stops
// only by the level's will: while stopped its pointer still moves on a
// note a tick; it restarts at its end until the level's frame limit has
// passed, and then stays ended, which the frame loop turns into time up.
#pragma once

#include <cstdint>

namespace lounge {

void LoungeSongTick();
// Reads a PackedFile into pack_buffer; a file that does not open sounds
// the bell and ends the program with exit code 0. A packed length beyond
// the buffer is refused: bell, nothing read.
void ReadPackedFileOrExit(const char* name);
// Copies unpacked_count bytes (at most capacity - 2), then FFh, FFh.
// Returns the bytes written.
uint32_t CopyUnpackedToDataWithEnd(uint8_t* dest, uint32_t capacity);
// The first 30 bytes of the lose tune over the start of the song buffer.
void InstallLoseSong();

}  // namespace lounge

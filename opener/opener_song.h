// The opener's song step, which plays a song once and polls the skip
// inputs, and its waits, which return at once after a skip.
#pragma once

#include <cstdint>

namespace opener {

// Per tick, from TickIsr: the skip poll, then one step of the song.
void OpenerSongTick();
// The first CLOSING_SONG_BYTES of the closing song over the start of song_buffer.
void SelectClosingSong();
void MarkTime();
// Returns when `seconds` x 256 ticks have passed since the mark, or at
// once after a skip.
void WaitSinceMark(int8_t seconds);
void WaitSecondsOrSkip(int8_t seconds);

}  // namespace opener

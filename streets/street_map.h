// The lap under the street: the MapWord of the column under a screen x,
// the street's advance with its lap count, and the goodies.
#pragma once

#include <cstdint>

namespace streets {

uint16_t ReadMapWordAt(int16_t x);
uint16_t ReadMapWordAhead(int16_t x);  // the column under x + 16
inline uint8_t MapFlags(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
inline uint8_t LedgeHeight(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

void AdvanceScroll();
// The pushes and stops of the other parts: forward wraps and counts a lap,
// backward stops at the lap's start (the progress takes the whole move).
void MoveStreetForward(uint16_t pixels);
// true when the move would have gone past the lap's start.
bool MoveStreetBack(uint16_t pixels);

// The street's advance over the last frame, taken across the lap wrap.
int16_t StreetAdvance();

void UpdateGoody();

}  // namespace streets

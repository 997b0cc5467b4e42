// The BIOS's own state: the key buffer fed by the system's keyboard
// handler, shift states, the cursor, and the tick counter of its timer
// handler.
#pragma once

#include <cstdint>

namespace pc {

constexpr int BIOS_KEY_BUFFER = 16;

struct BiosState {
  uint16_t keys[BIOS_KEY_BUFFER];   // scan << 8 | char
  uint8_t key_head, key_count;
  uint8_t shift_flags;              // bit 0/1 shift, 2 ctrl, 3 alt, 6 caps lock, 5 num lock
  bool e0_prefix;
  uint8_t cursor_row, cursor_col;
  uint32_t timer_ticks;
};

// The system's handlers (installed in every program's vectors at start).
void BiosTimerIsr();     // vector 8
void BiosKeyboardIsr();  // vector 9
void BiosUserTick();     // vector 1Ch: returns at once

// Text output as teletype on the graphics screen, page 0, white on black.
void BiosTeletype(char c);

// The 8 x 8 font of the text output: 8 bytes a character, top row first,
// leftmost pixel in bit 7.
extern const uint8_t FONT_8X8[256][8];

}  // namespace pc

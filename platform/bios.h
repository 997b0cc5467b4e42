// The BIOS's own state: the key buffer fed by the system's keyboard
// handler, shift states, the cursor, and the tick counter of its timer
// handler.
#pragma once

#include <cstdint>

namespace pc {

constexpr int BIOS_KEY_BUFFER = 16;

// Shift flags (as the BIOS keeps them).
constexpr uint8_t SHIFT_RIGHT = 0x01;
constexpr uint8_t SHIFT_LEFT = 0x02;
constexpr uint8_t SHIFT_CTRL = 0x04;
constexpr uint8_t SHIFT_ALT = 0x08;
constexpr uint8_t SHIFT_SCROLL_LOCK = 0x10;
constexpr uint8_t SHIFT_NUM_LOCK = 0x20;
constexpr uint8_t SHIFT_CAPS_LOCK = 0x40;

struct BiosState {
  uint16_t keys[BIOS_KEY_BUFFER];  // scan << 8 | char
  uint8_t key_head, key_count;
  uint8_t shift_flags;  // SHIFT_* bits
  uint8_t locks_held;   // lock keys held down (their SHIFT_* bits): repeats do not toggle
  bool e0_prefix;
  uint8_t cursor_row, cursor_col;
  uint32_t timer_ticks;
};

// The system's handlers (installed in every program's vectors at start).
void BiosTimerIsr();  // vector 8: timer_ticks + 1, vector 1Ch, EOI
// Vector 9: takes the byte in port 60h, follows the shift and lock keys,
// puts the (scan, char) of a key into the key buffer (dropped when the
// buffer is full), acknowledges, EOI.
void BiosKeyboardIsr();
void BiosUserTick();  // vector 1Ch: returns at once

// Text output as teletype on the graphics screen, page 0, white on black.
void BiosTeletype(char c);

// The 8 x 8 font of the text output: 8 bytes a character, top row first,
// leftmost pixel in bit 7.
extern const uint8_t FONT_8X8[256][8];

}  // namespace pc

// Stick A on the game port: two axis counts timed by polling loops, and
// four direction flags against the centres and dead-zone half widths.
#pragma once

#include <cstdint>

enum JoyFlag { JOY_LEFT = 0, JOY_RIGHT = 1, JOY_UP = 2, JOY_DOWN = 3 };

// An axis that has not timed out after this many polls (an unplugged
// stick) ends the reading; it stays below 8000h so counts compare signed.
constexpr uint16_t JOY_POLL_LIMIT = 30000;

extern uint16_t joy_x;
extern uint16_t joy_y;
// From the hand-off block; joy_centre_x 0 means the keyboard is used.
extern uint16_t joy_centre_x;
extern uint16_t joy_centre_y;
extern int16_t joy_threshold_x;
extern int16_t joy_threshold_y;
extern uint8_t joy_flags[4];  // left, right, up, down

// A reading that reaches JOY_POLL_LIMIT reads as centred: counts at the
// centres, no flag set.
void ReadJoystick();

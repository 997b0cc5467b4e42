// Stick A on the game port: two axis counts timed by polling loops, and
// four direction flags against the centres and dead-zone half widths.
#pragma once

#include <cstdint>

enum JoyFlag { JOY_LEFT = 0, JOY_RIGHT = 1, JOY_UP = 2, JOY_DOWN = 3 };

// A reading ends when an axis has not timed out within this many timer
// clocks after a trigger (an unplugged stick): a little more than the
// longest one-shot of a stick, about 1.12 ms (1341 clocks).
constexpr uint16_t JOY_TIME_LIMIT = 1500;
// Polls between two looks at the timer.
constexpr uint16_t JOY_CLOCK_POLLS = 16;
// Looks that find the count unchanged before the reading gives up: a
// timer that does not count must not hold the program.
constexpr uint16_t JOY_STILL_LOOKS = 1024;

// Time since a reading began, from timer channel 0's count, whatever the
// count and mode the program gave it.
struct StickClock {
  uint16_t last;     // the count at the last look
  uint16_t step;     // counts between the last two looks
  uint16_t elapsed;  // counts since the start
  uint16_t still;    // looks in a row that found the count unchanged
  bool odd_seen;     // an odd count: mode 2, one count a clock
};
void StartStickClock(StickClock* clock);
// Looks at the timer every JOY_CLOCK_POLLS polls; true once the reading
// has run for JOY_TIME_LIMIT.
bool StickTimeUp(StickClock* clock, uint16_t polls);

extern uint16_t joy_x;
extern uint16_t joy_y;
// From the hand-off block; joy_centre_x 0 means the keyboard is used.
extern uint16_t joy_centre_x;
extern uint16_t joy_centre_y;
extern int16_t joy_threshold_x;
extern int16_t joy_threshold_y;
extern uint8_t joy_flags[4];  // left, right, up, down

// A reading that reaches JOY_TIME_LIMIT reads as centred: counts at the
// centres, no flag set.
void ReadJoystick();

// The hand-off block: 18 bytes of display memory past the second page
// that carry the game's state from one program to the next. Read through
// plane 0, written to all four planes; words low byte first.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Its place is the machine's (the trace and --handoff need it too).
using pc::HANDOFF_OFFSET;
using pc::HANDOFF_SIZE;

// Field offsets within the block.
constexpr uint16_t STRIKE_COUNT_AT = 0;
constexpr uint16_t JOY_CENTRE_X_AT = 2;
constexpr uint16_t JOY_CENTRE_Y_AT = 4;
constexpr uint16_t ROUTE_START_AT = 6;
constexpr uint16_t LOUNGE_RESULT_AT = 10;
constexpr uint16_t RACE_BONUS_AT = 14;
constexpr uint16_t FRAME_CLOCKS_AT = 16;

constexpr uint8_t STRIKE_LIMIT = 5;
constexpr uint16_t SECOND_ROUTE_START = 35;
constexpr uint8_t EXIT_NORMAL = 0;
constexpr uint8_t EXIT_ESCAPE = 1;

struct HandOffBlock {
  uint8_t strike_count;   // compared signed against STRIKE_LIMIT
  uint16_t joy_centre_x;  // 0: the keyboard was chosen
  uint16_t joy_centre_y;
  uint16_t route_start;   // 0 first drive, SECOND_ROUTE_START second
  uint8_t lounge_result;  // 1: the lounge was won
  uint8_t race_bonus;
  uint16_t frame_clocks;  // timer clocks per frame, minus one
};

// Which fields a write stores: each writer stores only its own.
enum HandOffField : uint8_t {
  HANDOFF_STRIKE_COUNT = 1 << 0,
  HANDOFF_JOY_CENTRES = 1 << 1,  // joy_centre_x and joy_centre_y
  HANDOFF_ROUTE_START = 1 << 2,
  HANDOFF_LOUNGE_RESULT = 1 << 3,
  HANDOFF_RACE_BONUS = 1 << 4,
  HANDOFF_FRAME_CLOCKS = 1 << 5,
};

// Read mode 0 from plane 0; every field is returned.
HandOffBlock ReadHandOffBlock();
// Stores the chosen fields (HandOffField bits) in all four planes.
void WriteHandOffBlock(const HandOffBlock& block, uint8_t fields);

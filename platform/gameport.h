// The game port at 201h: a write starts the axis one-shots that are not
// already running; an axis bit reads 1 while its one-shot runs, for
// 24 us + 11 us per kilohm of the stick's position (-1 .. 1 is 0 to 100
// kilohm, centre 50); with no stick the bits never drop once started.
// Bits 0 and 1 are stick A's x and y, 2 and 3 stick B's, which is never
// attached. Buttons are bits 4 to 7, 0 while pressed.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace pc {

constexpr uint16_t GAME_PORT = 0x201;

struct GamePortState {
  bool plugged;       // stick A attached
  int16_t axis[2];    // stick A position, -1000 .. 1000 (x, y)
  uint8_t buttons;    // bit n: button n held (0..3)
  bool running[4];    // started at least once
  SubClocks ends[4];  // when each one-shot ends (NEVER: not while unplugged)
};

// Stick A: attached or not, and its position, -1 .. 1 on each axis
// (values outside are the ends of the travel). A stick attached while a
// one-shot waits for ever starts timing it from then; one detached stops
// its one-shots from ending.
void SetStick(bool plugged, double x, double y);
void SetButton(int button, bool down);
bool GamePortWrite(uint16_t port, uint8_t value);
bool GamePortRead(uint16_t port, uint8_t* value);

}  // namespace pc

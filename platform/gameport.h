// The game port at 201h: a write starts the axis one-shots that are not
// already running; an axis bit reads 1 while its one-shot runs, for about
// 24 us + 11 us per kilohm of the stick's position (0 to 100 kilohm); with
// no stick the bits never drop. Buttons are bits 4 to 7, 0 while pressed.
#pragma once

#include <cstdint>

namespace pc {

struct GamePortState {
  bool plugged;             // stick A attached
  int16_t axis[2];          // stick A position, -1000 .. 1000 (x, y)
  uint8_t buttons;          // bit n: button n held (0..3)
  bool running[4];
  uint64_t ends[4];         // when each one-shot ends
};

void SetStick(bool plugged, double x, double y);
void SetButton(int button, bool down);
bool GamePortWrite(uint16_t port, uint8_t value);
bool GamePortRead(uint16_t port, uint8_t* value);

}  // namespace pc

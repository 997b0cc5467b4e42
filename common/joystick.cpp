#include "common/joystick.h"

#include "common/pc_ports.h"
#include "platform/platform.h"

uint16_t joy_x;
uint16_t joy_y;
uint16_t joy_centre_x;
uint16_t joy_centre_y;
int16_t joy_threshold_x;
int16_t joy_threshold_y;
uint8_t joy_flags[4];

namespace {

constexpr uint8_t AXIS_X = 0x01;
constexpr uint8_t AXIS_Y = 0x02;

// Times both axes with interrupts off. false when the bound was reached.
bool TimeAxes() {
  pc::Out8(GAME_PORT, 0xFF);
  pc::DisableInterrupts();
  pc::IoDelay();
  pc::IoDelay();
  uint16_t a = 0;
  uint8_t bits;
  for (;;) {
    bits = pc::In8(GAME_PORT);
    // The vertical bit first: when both drop in one poll, vertical ended first.
    if (!(bits & AXIS_Y) || !(bits & AXIS_X)) break;
    a++;
    if (a >= JOY_POLL_LIMIT) return false;
  }
  uint8_t second = (bits & AXIS_Y) ? AXIS_Y : AXIS_X;
  pc::Out8(GAME_PORT, 0xFF);
  uint16_t b = 0;
  do {
    b++;
    if (a + b >= JOY_POLL_LIMIT) return false;
    bits = pc::In8(GAME_PORT);
  } while (bits & second);
  pc::EnableInterrupts();
  uint16_t total = static_cast<uint16_t>(a + b);
  if (second == AXIS_Y) {
    joy_x = a;
    joy_y = total;
  } else {
    joy_y = a;
    joy_x = total;
  }
  return true;
}

}  // namespace

void ReadJoystick() {
  joy_flags[JOY_LEFT] = joy_flags[JOY_RIGHT] = joy_flags[JOY_UP] = joy_flags[JOY_DOWN] = 0;
  if (!TimeAxes()) {
    pc::EnableInterrupts();
    joy_x = joy_centre_x;
    joy_y = joy_centre_y;
    return;
  }
  int16_t x = static_cast<int16_t>(joy_x);
  int16_t y = static_cast<int16_t>(joy_y);
  if (x >= static_cast<int16_t>(joy_centre_x + joy_threshold_x)) {
    joy_flags[JOY_RIGHT] = 1;
  } else if (x <= static_cast<int16_t>(joy_centre_x - joy_threshold_x)) {
    joy_flags[JOY_LEFT] = 1;
  }
  if (y >= static_cast<int16_t>(joy_centre_y + joy_threshold_y)) {
    joy_flags[JOY_DOWN] = 1;
  } else if (y <= static_cast<int16_t>(joy_centre_y - joy_threshold_y)) {
    joy_flags[JOY_UP] = 1;
  }
}

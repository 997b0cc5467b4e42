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

constexpr uint8_t PIT_LATCH_CHANNEL0 = 0x00;

uint16_t ChannelZeroCount() {
  pc::Out8(PIT_CONTROL_PORT, PIT_LATCH_CHANNEL0);
  const uint8_t low = pc::In8(PIT_CHANNEL0_PORT);
  return static_cast<uint16_t>(low | pc::In8(PIT_CHANNEL0_PORT) << 8);
}

// Times both axes with interrupts off. false when the time ran out.
bool TimeAxes() {
  pc::Out8(GAME_PORT, 0xFF);
  pc::DisableInterrupts();
  pc::IoDelay();
  pc::IoDelay();
  StickClock clock;
  StartStickClock(&clock);
  uint16_t a = 0;
  uint8_t bits;
  for (;;) {
    bits = pc::In8(GAME_PORT);
    // The vertical bit first: when both drop in one poll, vertical ended first.
    if (!(bits & AXIS_Y) || !(bits & AXIS_X)) break;
    a++;
    if (StickTimeUp(&clock, a)) return false;
  }
  uint8_t second = (bits & AXIS_Y) ? AXIS_Y : AXIS_X;
  pc::Out8(GAME_PORT, 0xFF);
  // The trigger restarts an axis that has ended: the second axis has at
  // most one more one-shot to go.
  StartStickClock(&clock);
  uint16_t b = 0;
  do {
    b++;
    if (StickTimeUp(&clock, b)) return false;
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

void StartStickClock(StickClock* clock) {
  clock->last = ChannelZeroCount();
  clock->step = 0;
  clock->elapsed = 0;
  clock->still = 0;
  clock->odd_seen = (clock->last & 1) != 0;
}

bool StickTimeUp(StickClock* clock, uint16_t polls) {
  if (polls % JOY_CLOCK_POLLS != 0) return false;
  const uint16_t now = ChannelZeroCount();
  clock->still = now == clock->last ? static_cast<uint16_t>(clock->still + 1) : 0;
  if (clock->still >= JOY_STILL_LOOKS) return true;
  // The channel counts down; after a reload the step is taken as long as
  // the last one, as the count it reloaded from is not known here.
  if (now <= clock->last) clock->step = static_cast<uint16_t>(clock->last - now);
  clock->last = now;
  // In mode 3, the system's, the count steps by two a clock and stays
  // even; until an odd count shows mode 2 the limit is taken as mode 3's,
  // which in mode 2 is twice as long, never shorter.
  if (now & 1) clock->odd_seen = true;
  const uint32_t limit = clock->odd_seen ? JOY_TIME_LIMIT : 2u * JOY_TIME_LIMIT;
  const uint32_t elapsed = uint32_t{clock->elapsed} + clock->step;
  clock->elapsed = static_cast<uint16_t>(elapsed < limit ? elapsed : limit);
  return clock->elapsed >= limit;
}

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

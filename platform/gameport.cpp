/*
 * Keeps each axis one-shot as a stored end time: a write to the port works out when the idle ones
 * end, and a read compares those times with the clock, so nothing is scheduled in between. Stick
 * and button changes go into the same machine state, where later reads and writes find them.
 */
#include "platform/gameport.h"

#include <cmath>

#include "platform/machine.h"

namespace pc {

namespace {

constexpr uint64_t BASE_NS = 24000;     // 24 us
constexpr uint64_t NS_PER_OHM = 11;     // 11 ns an ohm: 11 us per kilohm
constexpr uint64_t OHMS_PER_STEP = 50;  // 100 kilohm over 2000 steps of position

int16_t Position(double v) {
  // The negated test also turns NaN into -1, so lround gets only values from -1000 to 1000.
  if (!(v > -1.0)) v = -1.0;
  if (v > 1.0) v = 1.0;
  return static_cast<int16_t>(std::lround(v * 1000.0));
}

// When a one-shot started at `start` ends.
uint64_t EndTime(const GamePortState& g, int axis, uint64_t start) {
  if (axis >= 2 || !g.plugged) return NEVER;
  // At the centre the sum is 1000 steps, which gives 50000 ohms and 24000 + 550000 = 574000 ns.
  const uint64_t ohms = static_cast<uint64_t>(g.axis[axis] + 1000) * OHMS_PER_STEP;
  const uint64_t ns = BASE_NS + NS_PER_OHM * ohms;
  return start + ns * SUBCLOCKS_PER_SECOND / 1'000'000'000;
}

bool Running(const GamePortState& g, int axis, uint64_t now) { return g.running[axis] && now < g.ends[axis]; }

}  // namespace

void SetStick(bool plugged, double x, double y) {
  GamePortState& g = TheMachine().gameport;
  const uint64_t now = Now();
  g.axis[0] = Position(x);
  g.axis[1] = Position(y);
  // A move alone leaves running one-shots on their old end times; the new position counts when an
  // end time is next worked out.
  if (plugged == g.plugged) return;
  // EndTime reads this flag, so it is set before the loop.
  g.plugged = plugged;
  for (int a = 0; a < 2; a++) {
    if (Running(g, a, now)) g.ends[a] = EndTime(g, a, now);
  }
}

void SetButton(int button, bool down) {
  if (button < 0 || button > 3) return;
  GamePortState& g = TheMachine().gameport;
  const uint8_t bit = static_cast<uint8_t>(1u << button);
  g.buttons = down ? static_cast<uint8_t>(g.buttons | bit) : static_cast<uint8_t>(g.buttons & ~bit);
}

bool GamePortWrite(uint16_t port, uint8_t value) {
  if (port != GAME_PORT) return false;
  GamePortState& g = TheMachine().gameport;
  const uint64_t now = Now();
  for (int a = 0; a < 4; a++) {
    if (Running(g, a, now)) continue;
    g.running[a] = true;
    g.ends[a] = EndTime(g, a, now);
  }
  return true;
}

bool GamePortRead(uint16_t port, uint8_t* value) {
  if (port != GAME_PORT) return false;
  const GamePortState& g = TheMachine().gameport;
  const uint64_t now = Now();
  // With only button 0 held this gives 0xE0.
  uint8_t v = static_cast<uint8_t>((~g.buttons & 0x0F) << 4);
  for (int a = 0; a < 4; a++) {
    if (Running(g, a, now)) v |= static_cast<uint8_t>(1u << a);
  }
  *value = v;
  return true;
}

}  // namespace pc

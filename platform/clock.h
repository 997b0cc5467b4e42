// Virtual time. The machine counts time in sub-clocks: SUBCLOCKS_PER_CLOCK
// of them make one PIT input clock (1 193 182 a second), so that a display
// frame at 60 and at 70 Hz are both a whole number of sub-clocks.
//
// Time advances only through Charge() (each port and display-memory access
// costs a fixed amount) and Idle(). Whenever it reaches `next_event`, the
// due events are served: timer wraps, retrace edges, key bytes, script
// input, captures; then pending interrupts are delivered if the flag is set.
#pragma once

#include <cstdint>

namespace pc {

// A time or a span of virtual time, in sub-clocks.
using SubClocks = uint64_t;

constexpr uint64_t PIT_HZ = 1193182;
constexpr SubClocks SUBCLOCKS_PER_CLOCK = 4200;
constexpr SubClocks SUBCLOCKS_PER_SECOND = PIT_HZ * SUBCLOCKS_PER_CLOCK;
constexpr SubClocks NEVER = ~SubClocks{0};

struct ClockState {
  SubClocks now;         // since power-on
  SubClocks next_event;  // the earliest time at which Service() must run
  uint64_t frame;        // number of the frame whose retrace began last
  uint64_t next_edge;    // frame edges served so far (three a frame)
};

// Serves everything due at or before now and recomputes next_event.
void Service();

// Advances the clock by `cost` sub-clocks, serving events as they fall due.
void Charge(SubClocks cost);

// Asks Service() to run no later than `when`.
void ScheduleAt(SubClocks when);

SubClocks Now();
inline SubClocks ClocksToSub(uint64_t clocks) { return clocks * SUBCLOCKS_PER_CLOCK; }
inline SubClocks SecondsToSub(double seconds) {
  return static_cast<SubClocks>(seconds * static_cast<double>(SUBCLOCKS_PER_SECOND));
}

}  // namespace pc

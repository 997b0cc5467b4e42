/*
 * Moves the machine's virtual time forward and serves what falls due. Charge adds a cost and Idle
 * jumps to the next event; both lead to Service, which works through frame edges, timer, keyboard
 * and frontend, earliest first, until next_event lies ahead. After that it ends a stopped program
 * or delivers pending interrupts if the flag is set. ScheduleAt can pull next_event earlier but
 * not push it back.
 */
#include "platform/clock.h"

#include <unistd.h>

#include "platform/cpu.h"
#include "platform/machine.h"

namespace pc {

namespace {

// Frame edges, three a frame: the retrace start (the frame's start), the
// display start and the display end.
uint64_t EdgeTime(uint64_t edge) {
  // Edge 7 is in frame 2 with remainder 1: its display start.
  const uint64_t base = (edge / 3) * FramePeriod();
  switch (edge % 3) {
    case 0: return base;
    case 1: return base + DisplayStartOffset();
    default: return base + DisplayEndOffset();
  }
}

void ServeEdge(Machine& m) {
  const uint64_t edge = m.clock.next_edge++;
  switch (edge % 3) {
    case 0:
      m.clock.frame = edge / 3;
      EgaOnRetraceStart();
      break;
    case 1: EgaOnDisplayStart(); break;
    default: FrontendOnDisplayEnd(); break;
  }
}

// Serves every event due by now, earliest first, and sets next_event.
void ServeDueEvents(Machine& m) {
  for (;;) {
    const uint64_t edge = EdgeTime(m.clock.next_edge);
    const uint64_t pit = PitNextEvent();
    const uint64_t keys = KeyboardNextEvent();
    const uint64_t front = FrontendNextEvent();
    uint64_t first = edge;
    if (pit < first) first = pit;
    if (keys < first) first = keys;
    if (front < first) first = front;
    if (first > m.clock.now) {
      m.clock.next_event = first;
      return;
    }
    // On a tie the frame edge goes first, then timer, then keyboard. Each pass asks all sources
    // again, since serving one event may move the others.
    if (first == edge) {
      ServeEdge(m);
    } else if (first == pit) {
      PitService();
    } else if (first == keys) {
      KeyboardService();
    } else {
      FrontendService();
    }
  }
}

}  // namespace

void Service() {
  Machine& m = TheMachine();
  ServeDueEvents(m);
  if (m.frontend.stopped) _exit(STOPPED_EXIT_CODE);
  if (g_cpu.interrupts_enabled && m.pic.pending) DeliverInterrupts();
}

void Charge(uint64_t cost) {
  ClockState& c = TheMachine().clock;
  c.now += cost;
  if (c.now >= c.next_event) Service();
}

void ScheduleAt(uint64_t when) {
  ClockState& c = TheMachine().clock;
  if (when < c.next_event) c.next_event = when;
}

uint64_t Now() { return TheMachine().clock.now; }

void Idle() {
  ClockState& c = TheMachine().clock;
  // Time does not run backwards: an event already due is served at the present time.
  if (c.next_event > c.now) c.now = c.next_event;
  Service();
}

}  // namespace pc

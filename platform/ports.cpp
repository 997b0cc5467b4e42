// The CPU's port and display-memory accesses: each costs virtual time
// (the machine-speed setting) and is a safe point for interrupts.
#include <algorithm>

#include "platform/cpu.h"
#include "platform/machine.h"

namespace pc {

namespace {

inline void ChargeAccess(uint32_t cost) {
  ClockState& c = g_machine->clock;
  c.now += cost;
  if (c.now >= c.next_event) Service();
}

inline uint32_t ReadCost() { return g_machine->config.video_cost; }
inline uint32_t WriteCost() { return g_machine->config.video_cost; }

// Charges as many of `wanted` steps, each `cost` long, as end before
// `before` (at most the next event: steps that single accesses would take
// without serving anything) and returns how many. The step that reaches
// the event is left to the caller, to go through the access path.
uint32_t ChargeStepsBefore(uint64_t before, uint64_t cost, uint32_t wanted) {
  ClockState& c = g_machine->clock;
  if (c.now >= before) return 0;
  const uint64_t room = before - c.now - 1;
  const uint32_t steps = cost == 0 || room / cost >= wanted ? wanted : static_cast<uint32_t>(room / cost);
  c.now += steps * cost;
  return steps;
}

}  // namespace

uint8_t In8(uint16_t port) {
  ChargeAccess(TheMachine().config.port_cost);
  uint8_t value = 0xFF;
  if (EgaPortRead(port, &value) || PitPortRead(port, &value) || PicPortRead(port, &value) ||
      KeyboardPortRead(port, &value) || GamePortRead(port, &value)) {
    return value;
  }
  return 0xFF;  // nothing answers: the bus floats high
}

void Out8(uint16_t port, uint8_t value) {
  ChargeAccess(TheMachine().config.port_cost);
  if (EgaPortWrite(port, value) || PitPortWrite(port, value) || PicPortWrite(port, value) ||
      KeyboardPortWrite(port, value) || GamePortWrite(port, value)) {
    return;
  }
}

void Out16(uint16_t port, uint16_t value) {
  Out8(port, static_cast<uint8_t>(value & 0xFF));
  Out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void IoDelay() { ChargeAccess(TheMachine().config.port_cost); }

uint8_t In8Until(uint16_t port, uint8_t mask, uint8_t want) {
  for (;;) {
    const uint8_t value = In8(port);
    if ((value & mask) == want) return value;
    // The polls that would read the same again and serve nothing take
    // their time at once: nothing can see them otherwise.
    const uint64_t until = std::min(EgaPortSteadyUntil(port, mask), g_machine->clock.next_event);
    ChargeStepsBefore(until, TheMachine().config.port_cost, ~uint32_t{0});
  }
}

uint8_t VideoRead(uint16_t offset) {
  ChargeAccess(ReadCost());
  return EgaRead(offset);
}

void VideoWrite(uint16_t offset, uint8_t value) {
  ChargeAccess(WriteCost());
  EgaWrite(offset, value);
}

uint16_t VideoRead16(uint16_t offset) {
  const uint8_t low = VideoRead(offset);
  const uint8_t high = VideoRead(static_cast<uint16_t>(offset + 1));
  return static_cast<uint16_t>(low | (high << 8));
}

void VideoWrite16(uint16_t offset, uint16_t value) {
  VideoWrite(offset, static_cast<uint8_t>(value & 0xFF));
  VideoWrite(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

// The string moves: between two events they go in one block; the access
// that reaches an event goes alone, so it is served (and interrupts taken)
// at the point a loop of single accesses would reach it.
void VideoWriteBlock(uint16_t offset, const uint8_t* source, uint16_t count) {
  while (count > 0) {
    const uint32_t n = ChargeStepsBefore(g_machine->clock.next_event, WriteCost(), count);
    EgaWriteBlock(offset, source, n);
    offset = static_cast<uint16_t>(offset + n);
    source += n;
    count = static_cast<uint16_t>(count - n);
    if (count == 0) return;
    VideoWrite(offset++, *source++);
    count--;
  }
}

void VideoFillBlock(uint16_t offset, uint8_t value, uint16_t count) {
  while (count > 0) {
    const uint32_t n = ChargeStepsBefore(g_machine->clock.next_event, WriteCost(), count);
    EgaFillBlock(offset, value, n);
    offset = static_cast<uint16_t>(offset + n);
    count = static_cast<uint16_t>(count - n);
    if (count == 0) return;
    VideoWrite(offset++, value);
    count--;
  }
}

void VideoMoveBlock(uint16_t to, uint16_t from, uint16_t count) {
  while (count > 0) {
    const uint64_t pair = uint64_t{ReadCost()} + WriteCost();
    const uint32_t n = ChargeStepsBefore(g_machine->clock.next_event, pair, count);
    EgaMoveBlock(to, from, n);
    to = static_cast<uint16_t>(to + n);
    from = static_cast<uint16_t>(from + n);
    count = static_cast<uint16_t>(count - n);
    if (count == 0) return;
    VideoWrite(to++, VideoRead(from++));
    count--;
  }
}

}  // namespace pc

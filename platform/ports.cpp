// The CPU's port and display-memory accesses: each costs virtual time
// (the machine-speed setting) and is a safe point for interrupts.
#include "platform/cpu.h"
#include "platform/machine.h"

namespace pc {

namespace {

inline void ChargeAccess(uint32_t cost) {
  ClockState& c = g_machine->clock;
  c.now += cost;
  if (c.now >= c.next_event) Service();
}

}  // namespace

uint8_t In8(uint16_t port) {
  ChargeAccess(M().config.port_cost);
  uint8_t value = 0xFF;
  if (EgaPortRead(port, &value) || PitPortRead(port, &value) || PicPortRead(port, &value) ||
      KeyboardPortRead(port, &value) || GamePortRead(port, &value)) {
    return value;
  }
  return 0xFF;  // nothing answers: the bus floats high
}

void Out8(uint16_t port, uint8_t value) {
  ChargeAccess(M().config.port_cost);
  if (EgaPortWrite(port, value) || PitPortWrite(port, value) || PicPortWrite(port, value) ||
      KeyboardPortWrite(port, value) || GamePortWrite(port, value)) {
    return;
  }
}

void Out16(uint16_t port, uint16_t value) {
  Out8(port, static_cast<uint8_t>(value & 0xFF));
  Out8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

void IoDelay() { ChargeAccess(M().config.port_cost); }

uint8_t VideoRead(uint16_t offset) {
  ChargeAccess(M().config.video_cost);
  return EgaRead(offset);
}

void VideoWrite(uint16_t offset, uint8_t value) {
  ChargeAccess(M().config.video_cost);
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

}  // namespace pc

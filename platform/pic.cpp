#include "platform/pic.h"

#include "platform/cpu.h"
#include "platform/machine.h"

namespace pc {

void RaiseIrq(int line) {
  PicState& p = TheMachine().pic;
  const uint8_t bit = static_cast<uint8_t>(1u << line);
  if (p.pending & bit) {
    p.lost[line]++;
    return;
  }
  p.pending |= bit;
  // Take it at the next safe point.
  ScheduleAt(TheMachine().clock.now);
}

bool PicPortWrite(uint16_t port, uint8_t value) {
  PicState& p = TheMachine().pic;
  if (port == PIC_COMMAND_PORT) {
    if (value == PIC_EOI && p.in_service) {
      // Non-specific EOI: the highest-priority line in service ends.
      p.in_service &= static_cast<uint8_t>(p.in_service - 1);
      if (p.pending) ScheduleAt(TheMachine().clock.now);
    }
    return true;
  }
  if (port == PIC_MASK_PORT) {
    p.mask = value;
    return true;
  }
  return false;
}

bool PicPortRead(uint16_t port, uint8_t* value) {
  PicState& p = TheMachine().pic;
  if (port == PIC_COMMAND_PORT) {
    *value = p.pending;  // the request register, as after OCW3 read IRR
    return true;
  }
  if (port == PIC_MASK_PORT) {
    *value = p.mask;
    return true;
  }
  return false;
}

void DeliverInterrupts() {
  Machine& m = TheMachine();
  PicState& p = m.pic;
  while (g_cpu.interrupts_enabled) {
    const uint8_t requests = static_cast<uint8_t>(p.pending & ~p.mask);
    if (!requests) return;
    const int line = (requests & 1) ? 0 : 1;
    const uint8_t bit = static_cast<uint8_t>(1u << line);
    // A line waits while it or a line above it is in service.
    if (p.in_service & static_cast<uint8_t>((bit << 1) - 1)) return;
    p.pending &= static_cast<uint8_t>(~bit);
    p.in_service |= bit;
    const Isr handler = g_cpu.vectors[8 + line];
    // INT clears the flag; IRET restores it.
    g_cpu.interrupts_enabled = false;
    g_cpu.handler_depth++;
    if (handler) handler();
    g_cpu.handler_depth--;
    g_cpu.interrupts_enabled = true;
  }
}

}  // namespace pc

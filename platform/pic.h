// The interrupt controller: IRQ0 (timer) above IRQ1 (keyboard), one
// pending bit per line (requests that arrive while one is pending are
// lost), in-service bits cleared by the EOI command 20h on port 20h.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint16_t PIC_COMMAND_PORT = 0x20;
constexpr uint16_t PIC_MASK_PORT = 0x21;  // bit n set: IRQn masked
constexpr uint8_t PIC_EOI = 0x20;         // the non-specific end-of-interrupt command

struct PicState {
  uint8_t pending;     // bit n: IRQn requested
  uint8_t in_service;  // bit n: IRQn's handler has not sent EOI yet
  uint8_t mask;        // port 21h: bit n set = IRQn masked
  uint32_t lost[2];    // requests dropped because one was already pending
};

void RaiseIrq(int line);
bool PicPortWrite(uint16_t port, uint8_t value);
bool PicPortRead(uint16_t port, uint8_t* value);
// Takes pending requests while the interrupt flag is set.
void DeliverInterrupts();

}  // namespace pc

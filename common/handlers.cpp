#include "common/handlers.h"

#include "common/pc_ports.h"
#include "common/song.h"

uint8_t KeyTable[KEY_TABLE_BYTES];
uint16_t tick_count;
uint16_t wait_mark;
pc::Isr saved_int9;
pc::Isr saved_int1c;
void (*song_step)() = SongTick;

namespace {

// Channel 0 keeps the mode and byte order the system gave it: no control word.
void SetTimerCount(uint16_t count) {
  pc::Out8(PIT_CHANNEL0_PORT, static_cast<uint8_t>(count & 0xFF));
  pc::IoDelay();
  pc::Out8(PIT_CHANNEL0_PORT, static_cast<uint8_t>(count >> 8));
}

}  // namespace

void KeyboardIsr() {
  pc::DisableInterrupts();
  uint8_t code = pc::In8(KEYBOARD_DATA_PORT);
  if (code & 0x80) {
    KeyTable[code & 0x7F] = 0x00;
  } else {
    KeyTable[code] = 0xFF;
  }
  // Acknowledge: pulse bit 7 of port 61h, keeping the speaker bits.
  uint8_t control = pc::In8(KEYBOARD_CONTROL_PORT);
  pc::Out8(KEYBOARD_CONTROL_PORT, control | 0x80);
  pc::Out8(KEYBOARD_CONTROL_PORT, control);
  pc::Out8(PIC_COMMAND_PORT, PIC_EOI);
  // The system's handler is never called: its key buffer gets nothing.
}

void TickIsr() {
  pc::DisableInterrupts();
  tick_count = static_cast<uint16_t>(tick_count + 1);
  song_step();
  // No EOI: the system's timer handler that called us sends it.
}

void InstallHandlers() {
  pc::DisableInterrupts();
  saved_int9 = pc::GetVector(9);
  pc::SetVector(9, KeyboardIsr);
  saved_int1c = pc::GetVector(0x1C);
  pc::SetVector(0x1C, TickIsr);
  pc::EnableInterrupts();
  SetTimerCount(TICK_DIVISOR);
}

void RemoveHandlers() {
  pc::DisableInterrupts();
  pc::SetVector(9, saved_int9);
  pc::SetVector(0x1C, saved_int1c);
  SetTimerCount(PIT_RESTORE_COUNT);
  pc::EnableInterrupts();
}

void WaitSeconds(int8_t seconds) {
  wait_mark = tick_count;
  for (;;) {
    uint16_t elapsed = static_cast<uint16_t>(tick_count - wait_mark);
    if (static_cast<int8_t>(elapsed >> 8) >= seconds) return;
    pc::Idle();
  }
}

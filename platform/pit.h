// The programmable interval timer: channel 0 (the timer interrupt) and
// channel 2 (the speaker tone), ports 40h, 42h and the control port 43h.
//
// Timing. The timer's input clock ticks at every multiple of
// SUBCLOCKS_PER_CLOCK sub-clocks. A period of count N starts on a clock
// edge and lasts N clocks (modes 2 and 3 alike); at its end the channel
// reloads: a count written without a control word is taken then, and
// channel 0 raises IRQ0. A control word stops its channel until the count
// is written; the count is loaded on the next clock edge. Channel 2
// counts only while its gate (port 61h bit 0) is high; raising the gate
// reloads it on the next clock edge.
//
// Read-back. Mode 2 counts N, N-1, ..., 1; mode 3 counts down by two in
// each half of the period (an odd N: N-1 down to 0, then N-1 down to 2).
// A count of 65536 reads as 0000h.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace pc {

constexpr uint16_t PIT_CHANNEL0_PORT = 0x40;
constexpr uint16_t PIT_CHANNEL2_PORT = 0x42;
constexpr uint16_t PIT_CONTROL_PORT = 0x43;

// The control word written to port 43h:
//   bits 7-6  channel (3: the read-back command, not modelled)
//   bits 5-4  access: PIT_LATCH latches the counter, else the bytes a count
//             is written and read in
//   bits 3-1  mode (2 rate generator, 3 square wave)
//   bit  0    BCD counting (not used)
enum PitAccess : uint8_t { PIT_LATCH = 0, PIT_LOW_ONLY = 1, PIT_HIGH_ONLY = 2, PIT_LOW_THEN_HIGH = 3 };
constexpr int PitControlChannel(uint8_t word) { return word >> 6; }
constexpr uint8_t PitControlAccess(uint8_t word) { return (word >> 4) & 0x03; }
constexpr uint8_t PitControlMode(uint8_t word) { return (word >> 1) & 0x07; }
constexpr uint8_t PitControlWord(int channel, PitAccess access, uint8_t mode) {
  return static_cast<uint8_t>(channel << 6 | access << 4 | mode << 1);
}

struct PitChannel {
  uint8_t mode;          // 2 or 3 (others treated as 3)
  uint8_t access;        // a PitAccess other than PIT_LATCH
  bool write_high_next;  // the write flip-flop
  bool read_high_next;
  bool latched;
  uint16_t latch_value;
  uint16_t write_low;      // low byte waiting for its high byte
  uint32_t count;          // the period now running, 1..65536
  uint32_t next_count;     // takes effect at the next reload (0: none)
  bool running;            // false from a control word until its count is written
  bool gate;               // channel 2: port 61h bit 0 (channel 0's gate is always high)
  uint16_t held_value;     // what the counter reads while it does not count
  SubClocks period_start;  // when the running period began
};

struct PitState {
  PitChannel channel[3];
};

bool PitPortWrite(uint16_t port, uint8_t value);
bool PitPortRead(uint16_t port, uint8_t* value);
// The timer's next event: channel 0's terminal count, or channel 2 taking
// up a count written while it ran (the speaker's pitch changes then).
// NEVER when there is none. The clock calls PitService at that time,
// which raises IRQ0 for channel 0 and starts its next period.
SubClocks PitNextEvent();
void PitService();
// Channel 2's gate, from port 61h bit 0.
void PitSetGate(int channel, bool high);
// Channel 2's tone divisor now (0 while the channel does not count).
uint32_t PitToneDivisor();

}  // namespace pc

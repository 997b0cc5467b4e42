// The programmable interval timer: channel 0 (the timer interrupt) and
// channel 2 (the speaker tone), ports 40h, 42h and the control port 43h.
#pragma once

#include <cstdint>

namespace pc {

struct PitChannel {
  uint8_t mode;            // 2 or 3 (others treated as 3)
  uint8_t access;          // 1 low only, 2 high only, 3 low then high
  bool write_high_next;    // the write flip-flop
  bool read_high_next;
  bool latched;
  uint16_t latch_value;
  uint16_t write_low;      // low byte waiting for its high byte
  uint32_t count;          // the period now running, 1..65536
  uint32_t next_count;     // takes effect at the next reload (0: none)
  bool running;
  uint64_t period_start;   // sub-clock time at which the running period began
};

struct PitState {
  PitChannel channel[3];
};

bool PitPortWrite(uint16_t port, uint8_t value);
bool PitPortRead(uint16_t port, uint8_t* value);
// Time of channel 0's next terminal count (NEVER when stopped); the clock
// raises IRQ0 then.
uint64_t PitNextIrq0();
void PitOnIrq0Time();
// Channel 2's tone divisor now (for the speaker).
uint32_t PitToneDivisor();

}  // namespace pc

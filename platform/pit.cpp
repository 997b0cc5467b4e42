/*
 * Works out the timer's counters from the clock instead of stepping them: a channel records when
 * its period began and its length, and a read derives the value from the time passed. Port writes
 * change that record, and a completed count reschedules the next event through PitNextEvent.
 * PitService then moves channel 0 on by a period and raises IRQ0, while channel 2 is caught up by
 * Advance before its state is used. The state lives in the shared machine record.
 */
#include "platform/pit.h"

#include "platform/machine.h"

namespace pc {

namespace {

// Strictly after t: a time already on an edge gives the following one, so a count never starts at
// the instant it is written.
uint64_t NextClockEdge(uint64_t t) { return (t / SUBCLOCKS_PER_CLOCK + 1) * SUBCLOCKS_PER_CLOCK; }

// Channel 0's gate is wired high; channel 2's is port 61h bit 0.
bool Counting(const PitChannel& c) { return c.running && (c.gate || &c == &TheMachine().pit.channel[0]); }

uint64_t PeriodEnd(const PitChannel& c) { return c.period_start + uint64_t{c.count} * SUBCLOCKS_PER_CLOCK; }

// The end of the running period: a waiting count is taken.
void Reload(PitChannel& c) {
  // Must come before the count changes, since the old length fixes the end: start 0, count 1000,
  // next 500 gives a period from clock 1000 to 1500.
  c.period_start = PeriodEnd(c);
  if (c.next_count != 0) {
    c.count = c.next_count;
    c.next_count = 0;
  }
}

// Channel 2 is brought up to date when it is looked at (channel 0 is, by
// its interrupt event).
void Advance(PitChannel& c, uint64_t now) {
  if (!Counting(c) || now < PeriodEnd(c)) return;
  // The waiting count goes in first so that the periods skipped below have the new length: count
  // 300, next 200, now 750 gives 300, then 700.
  if (c.next_count != 0) Reload(c);
  const uint64_t period = uint64_t{c.count} * SUBCLOCKS_PER_CLOCK;
  if (now >= c.period_start) c.period_start += (now - c.period_start) / period * period;
}

uint16_t CounterValue(const PitChannel& c, uint64_t now) {
  // A loaded count shows only from its starting edge; until then the held value is read.
  if (!Counting(c) || now < c.period_start) return c.held_value;
  const uint32_t n = c.count;
  const uint32_t e = static_cast<uint32_t>((now - c.period_start) / SUBCLOCKS_PER_CLOCK);
  uint32_t value;
  if (c.mode == 2) {
    value = n - e;
  } else if (n % 2 == 0) {
    // N = 1000: clock 499 reads 2, clock 500 reads 1000 again.
    value = n - 2 * (e % (n / 2));
  } else {
    // The first half is one clock longer: N = 999 reads 0 at clock 499, 998 at 500 and 2 at 998.
    const uint32_t high_half = (n + 1) / 2;
    value = n - 1 - 2 * (e < high_half ? e : e - high_half);
  }
  return static_cast<uint16_t>(value);
}

int ChannelOf(uint16_t port) { return port == PIT_CHANNEL0_PORT ? 0 : 2; }

void ControlWord(uint8_t value, uint64_t now) {
  const int ch = PitControlChannel(value);
  if (ch != 0 && ch != 2) return;  // channel 1 and the read-back command are not used
  PitChannel& c = TheMachine().pit.channel[ch];
  if (ch == 2) Advance(c, now);
  const uint8_t access = PitControlAccess(value);
  if (access == PIT_LATCH) {
    if (!c.latched) {
      c.latch_value = CounterValue(c, now);
      c.latched = true;
    }
    return;
  }
  // Taken while the channel still counts; once running is false, CounterValue returns only this.
  c.held_value = CounterValue(c, now);
  c.access = access;
  c.mode = (PitControlMode(value) & 3) == 2 ? 2 : 3;  // modes 6 and 7 are 2 and 3
  c.running = false;
  c.next_count = 0;
  c.latched = false;
  c.write_high_next = false;
  c.read_high_next = false;
  if (ch == 2) SpeakerUpdate();
}

void CountWrite(int ch, uint8_t value, uint64_t now) {
  PitChannel& c = TheMachine().pit.channel[ch];
  uint32_t n;
  switch (c.access) {
    case PIT_LOW_ONLY: n = value; break;
    case PIT_HIGH_ONLY: n = uint32_t{value} << 8; break;
    default:
      if (!c.write_high_next) {
        c.write_low = value;
        c.write_high_next = true;
        return;
      }
      c.write_high_next = false;
      n = c.write_low | uint32_t{value} << 8;
      break;
  }
  // Zero means 65536, which also keeps 0 free to mean "none" in next_count.
  if (n == 0) n = 65536;
  // Periods already over must pass before next_count is set, or the new count would be applied
  // from a past reload.
  if (ch == 2) Advance(c, now);
  if (c.running) {
    c.next_count = n;
  } else {
    c.count = n;
    c.next_count = 0;
    c.running = true;
    c.period_start = NextClockEdge(now);
  }
  ScheduleAt(PitNextEvent());
  if (ch == 2) SpeakerUpdate();
}

uint8_t CountRead(int ch, uint64_t now) {
  PitChannel& c = TheMachine().pit.channel[ch];
  if (ch == 2) Advance(c, now);
  const uint16_t v = c.latched ? c.latch_value : CounterValue(c, now);
  bool high;
  bool done;
  switch (c.access) {
    case PIT_LOW_ONLY:
      high = false;
      done = true;
      break;
    case PIT_HIGH_ONLY:
      high = true;
      done = true;
      break;
    default:
      high = c.read_high_next;
      c.read_high_next = !c.read_high_next;
      done = high;
      break;
  }
  // The latch is released by the last byte the access mode calls for.
  if (done) c.latched = false;
  return static_cast<uint8_t>(high ? v >> 8 : v & 0xFF);
}

}  // namespace

bool PitPortWrite(uint16_t port, uint8_t value) {
  const uint64_t now = Now();
  if (port == PIT_CONTROL_PORT) {
    ControlWord(value, now);
    return true;
  }
  if (port == PIT_CHANNEL0_PORT || port == PIT_CHANNEL2_PORT) {
    CountWrite(ChannelOf(port), value, now);
    return true;
  }
  return false;
}

bool PitPortRead(uint16_t port, uint8_t* value) {
  if (port != PIT_CHANNEL0_PORT && port != PIT_CHANNEL2_PORT) return false;
  *value = CountRead(ChannelOf(port), Now());
  return true;
}

uint64_t PitNextEvent() {
  const PitState& p = TheMachine().pit;
  const PitChannel& c0 = p.channel[0];
  const PitChannel& c2 = p.channel[2];
  uint64_t next = Counting(c0) ? PeriodEnd(c0) : NEVER;
  // Plain reloads of channel 2 need no event, as Advance derives them later.
  if (Counting(c2) && c2.next_count != 0 && PeriodEnd(c2) < next) next = PeriodEnd(c2);
  return next;
}

void PitService() {
  PitState& p = TheMachine().pit;
  const uint64_t now = Now();
  PitChannel& c0 = p.channel[0];
  if (Counting(c0) && PeriodEnd(c0) <= now) {
    // Steps from the old period's end, not from now, so late service causes no drift.
    Reload(c0);
    RaiseIrq(0);
  }
  PitChannel& c2 = p.channel[2];
  if (Counting(c2) && c2.next_count != 0 && PeriodEnd(c2) <= now) {
    Advance(c2, now);
    SpeakerUpdate();
  }
}

void PitSetGate(int channel, bool high) {
  PitChannel& c = TheMachine().pit.channel[channel];
  if (high == c.gate) return;
  const uint64_t now = Now();
  Advance(c, now);
  if (!high) {
    c.held_value = CounterValue(c, now);
    c.gate = false;
    return;
  }
  c.gate = true;
  // A count written while the gate was low is loaded here; with none written yet, CountWrite
  // starts the channel.
  if (c.running) {
    if (c.next_count != 0) {
      c.count = c.next_count;
      c.next_count = 0;
    }
    c.period_start = NextClockEdge(now);
  }
  ScheduleAt(PitNextEvent());
}

uint32_t PitToneDivisor() {
  PitChannel& c = TheMachine().pit.channel[2];
  if (!Counting(c)) return 0;
  Advance(c, Now());
  return c.count;
}

}  // namespace pc

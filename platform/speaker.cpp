/*
 * Works out the sounding divisor from port 61h and timer channel 2 and logs each change with its
 * time; the bell goes through the same ports and waits in virtual time.
 */
#include "platform/speaker.h"

#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {

void SpeakerUpdate() {
  Machine& m = TheMachine();
  SpeakerState& s = m.speaker;
  const uint32_t divisor = (m.keyboard.port61 & 0x03) == 0x03 ? PitToneDivisor() : 0;
  if (divisor == s.divisor) return;
  s.divisor = divisor;
  // The slot is filled before the count is released, so a reader that acquires the count finds the
  // event complete.
  s.log[s.log_count % SPEAKER_LOG_EVENTS] = SpeakerEvent{Now(), divisor};
  // The window's audio reads the log from another process.
  __atomic_store_n(&s.log_count, s.log_count + 1, __ATOMIC_RELEASE);
}

void SpeakerBell() {
  TheMachine().speaker.bells++;
  Out8(0x43, 0xB6);  // channel 2, low then high, mode 3
  Out8(0x42, BELL_DIVISOR & 0xFF);
  Out8(0x42, BELL_DIVISOR >> 8);
  const uint8_t port61 = In8(0x61);
  Out8(0x61, port61 | 0x03);
  const uint64_t end = Now() + SecondsToSub(BELL_SECONDS);
  while (Now() < end) {
    ScheduleAt(end);
    Idle();
  }
  Out8(0x61, port61);
}

}  // namespace pc

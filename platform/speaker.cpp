/*
 * Reduces port 61h and timer channel 2 to one sounding divisor, logged when it changes. The bell
 * goes through the same ports as a program would and leaves channel 2 in mode 3 at the bell's
 * divisor.
 */
#include "platform/speaker.h"

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pit.h"
#include "platform/platform.h"

namespace pc {

void SpeakerUpdate() {
  Machine& m = TheMachine();
  SpeakerState& s = m.speaker;
  const uint32_t divisor = (m.keyboard.port61 & SPEAKER_BITS) == SPEAKER_BITS ? PitToneDivisor() : 0;
  if (divisor == s.divisor) return;
  s.divisor = divisor;
  // The slot is filled before the count is published, so a reader that sees the new count finds
  // the event complete.
  s.log[s.log_count % SPEAKER_LOG_EVENTS] = SpeakerEvent{Now(), divisor};
  // The window's audio reads the log from another process.
  __atomic_store_n(&s.log_count, s.log_count + 1, __ATOMIC_RELEASE);
}

void SpeakerBell() {
  TheMachine().speaker.bells++;
  Out8(PIT_CONTROL_PORT, PitControlWord(2, PIT_LOW_THEN_HIGH, 3));
  Out8(PIT_CHANNEL2_PORT, BELL_DIVISOR & 0xFF);
  Out8(PIT_CHANNEL2_PORT, BELL_DIVISOR >> 8);
  const uint8_t port61 = In8(SYSTEM_CONTROL_PORT);
  Out8(SYSTEM_CONTROL_PORT, port61 | SPEAKER_BITS);
  const uint64_t end = Now() + SecondsToSub(BELL_SECONDS);
  // Idle may return before the end, for an interrupt, so the wait is scheduled again.
  while (Now() < end) {
    ScheduleAt(end);
    Idle();
  }
  Out8(SYSTEM_CONTROL_PORT, port61);
}

}  // namespace pc

// The PC speaker: a tone of 1 193 182 / divisor Hz from timer channel 2
// while both bits 0 (gate) and 1 (data) of port 61h are set and the
// channel counts. Every change is logged with its time, for the WAV
// capture, the window's audio and tests.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace pc {

constexpr int SPEAKER_LOG_EVENTS = 1 << 16;

// The console bell: about 800 Hz for an eighth of a second.
constexpr uint16_t BELL_DIVISOR = 1491;
constexpr double BELL_SECONDS = 0.125;

struct SpeakerEvent {
  SubClocks time;
  uint32_t divisor;  // 0 while silent
};

struct SpeakerState {
  uint32_t divisor;    // what sounds now (0: silent)
  uint64_t log_count;  // events ever logged; the log keeps the last SPEAKER_LOG_EVENTS
  SpeakerEvent log[SPEAKER_LOG_EVENTS];
  uint32_t bells;  // bells sounded (DOS character 07h)
};

// Called after port 61h or channel 2 changes: logs the new sound if it
// differs from the last.
void SpeakerUpdate();
// The console bell, sounded as the BIOS does: channel 2 set to mode 3
// with low-then-high access and the bell's divisor, the speaker on for
// BELL_SECONDS of virtual time (interrupts are taken meanwhile), then
// port 61h as it was.
void SpeakerBell();

}  // namespace pc

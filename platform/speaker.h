// The PC speaker: a tone of 1 193 182 / divisor Hz from timer channel 2
// while both bits 0 (gate) and 1 (data) of port 61h are set. Every change
// is logged with its time, for the WAV capture, the window's audio and tests.
#pragma once

#include <cstdint>

namespace pc {

constexpr int SPEAKER_LOG_EVENTS = 1 << 16;

struct SpeakerEvent {
  uint64_t time;       // sub-clocks
  uint32_t divisor;    // 0 while silent
};

struct SpeakerState {
  uint32_t divisor;            // what sounds now (0: silent)
  uint64_t log_count;          // events ever logged; the log keeps the last SPEAKER_LOG_EVENTS
  SpeakerEvent log[SPEAKER_LOG_EVENTS];
  uint32_t bells;              // bells sounded (DOS character 07h)
};

// Called after port 61h or channel 2 changes.
void SpeakerUpdate();
// The short tone of the console bell.
void SpeakerBell();

}  // namespace pc

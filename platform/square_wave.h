// The speaker's sound as samples: a square wave at 1 193 182 / divisor Hz
// while the speaker sounds, silence otherwise, taken from the speaker's
// log of time-stamped changes. The wave is band-limited: each sample sums
// the square's odd partials below 20 kHz (and below 90% of half the sample
// rate), so no partial folds back into the audible band, and a tone above
// hearing is silence. Starts and stops ramp over a millisecond so they do
// not click. The WAV capture and the window's audio use the same generator.
#pragma once

#include <cstdint>

#include "platform/speaker.h"

namespace pc {

constexpr int16_t SQUARE_WAVE_AMPLITUDE = 8192;

struct SquareWave {   // plain: the WAV's generator lives in the machine
  uint64_t log_next;  // speaker log events taken so far
  uint32_t divisor;   // what the speaker plays (0: silent)
  uint32_t tone;      // the divisor the oscillator runs at (the last sounding one)
  double phase;       // position in the cycle, 0 to 1 (high in the first half)
  double level;       // envelope, 0 to 1
};

// A generator that starts from the speaker's present state (a tone that
// sounds already fades in).
SquareWave StartSquareWave(const SpeakerState& speaker);

// Renders `count` samples; sample i spans `step` sub-clocks from
// start + i * step. Changes logged at or before a span's start apply from
// there (a change that was logged late applies at once).
void RenderSquareWave(SquareWave* wave, const SpeakerState& speaker, double start, double step, int16_t* out,
                      int count);

// Renders the tone fading out over a millisecond from where the wave is,
// whatever the speaker does: for the end of a run, which would otherwise
// stop in the middle of a cycle. Writes at most `capacity` samples and
// returns how many (0 when the wave is silent already).
int FadeOutSquareWave(SquareWave* wave, double step, int16_t* out, int capacity);

}  // namespace pc

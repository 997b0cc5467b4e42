#include "platform/square_wave.h"

#include <cmath>

#include "platform/clock.h"

namespace pc {

namespace {

constexpr double RAMP_SUBCLOCKS = SUBCLOCKS_PER_SECOND / 1000.0;
constexpr double PI = 3.14159265358979323846;
// Partials are summed up to here, or up to 90% of half the sample rate when
// that is lower: above it nothing is heard, and a partial past half the
// rate would fold back into the audible band.
constexpr double TOP_PARTIAL_HZ = 20000.0;

uint64_t LoggedCount(const SpeakerState& s) {
  // The window's audio reads the log while the running program writes it.
  return __atomic_load_n(&s.log_count, __ATOMIC_ACQUIRE);
}

void Apply(SquareWave* w, uint32_t divisor) {
  if (divisor != 0) {
    // A tone that starts from silence starts its cycle; one that follows
    // a tone (or a fading one) carries on its phase, so nothing jumps.
    if (w->level == 0.0 && w->divisor == 0) w->phase = 0.0;
    w->tone = divisor;
  }
  w->divisor = divisor;
}

// Moves the oscillator on by `span` sub-clocks.
void Advance(SquareWave* w, double span) {
  if (w->tone == 0 || span <= 0.0) return;
  const double cycles = w->phase + span / (static_cast<double>(w->tone) * SUBCLOCKS_PER_CLOCK);
  w->phase = cycles - std::floor(cycles);
}

// The square wave (+1 in the first half cycle, -1 in the second) at the
// oscillator's phase, made of its odd partials below `top_hz` only: the
// Fourier series 4/pi * sum sin(k x) / k, k odd. A tone whose fundamental
// is above `top_hz` (the songs' rests are written as one) gives 0.
double BandLimitedSquare(const SquareWave& w, double top_hz) {
  if (w.tone == 0) return 0.0;
  const double hz = static_cast<double>(PIT_HZ) / w.tone;
  const int partials = static_cast<int>((top_hz / hz + 1.0) / 2.0);  // k = 1, 3, ... below top_hz
  if (partials <= 0) return 0.0;
  const double x = 2.0 * PI * w.phase;
  // sin((k + 2) x) = 2 cos(2x) sin(k x) - sin((k - 2) x)
  const double twice_cos = 2.0 * std::cos(2.0 * x);
  double previous = -std::sin(x);  // sin(-x)
  double current = std::sin(x);
  double sum = current;
  for (int i = 1; i < partials; i++) {
    const double next = twice_cos * current - previous;
    previous = current;
    current = next;
    sum += current / (2 * i + 1);
  }
  return 4.0 / PI * sum;
}

double TopPartialHz(double step) {
  const double rate = static_cast<double>(SUBCLOCKS_PER_SECOND) / step;
  return std::fmin(TOP_PARTIAL_HZ, 0.45 * rate);
}

// The envelope a sample's `ramp` towards full while the speaker sounds,
// towards 0 while it does not.
void RampLevel(SquareWave* w, double ramp) {
  const double target = w->divisor != 0 ? 1.0 : 0.0;
  if (w->level < target) w->level = std::fmin(target, w->level + ramp);
  if (w->level > target) w->level = std::fmax(target, w->level - ramp);
}

int16_t Sample(const SquareWave& w, double top_hz) {
  if (w.level == 0.0) return 0;
  return static_cast<int16_t>(std::lround(SQUARE_WAVE_AMPLITUDE * w.level * BandLimitedSquare(w, top_hz)));
}

}  // namespace

SquareWave StartSquareWave(const SpeakerState& speaker) {
  SquareWave w{};
  w.log_next = LoggedCount(speaker);
  w.divisor = speaker.divisor;
  w.tone = speaker.divisor;
  w.level = 0.0;  // a tone already sounding fades in, as any start does
  return w;
}

void RenderSquareWave(SquareWave* w, const SpeakerState& s, double start, double step, int16_t* out, int count) {
  const double ramp = step / RAMP_SUBCLOCKS;
  const double top_hz = TopPartialHz(step);
  for (int i = 0; i < count; i++) {
    const double begin = start + i * step;
    const double end = begin + step;
    double t = begin;
    while (t < end) {
      const uint64_t logged = LoggedCount(s);
      if (logged - w->log_next > SPEAKER_LOG_EVENTS) w->log_next = logged - SPEAKER_LOG_EVENTS;
      double until = end;
      while (w->log_next < logged) {
        const SpeakerEvent& e = s.log[w->log_next % SPEAKER_LOG_EVENTS];
        const double when = static_cast<double>(e.time);
        if (when > t) {
          if (when < until) until = when;
          break;
        }
        Apply(w, e.divisor);
        w->log_next++;
      }
      Advance(w, until - t);
      t = until;
    }
    RampLevel(w, ramp);
    out[i] = Sample(*w, top_hz);
  }
}

int FadeOutSquareWave(SquareWave* w, double step, int16_t* out, int capacity) {
  const double ramp = step / RAMP_SUBCLOCKS;
  const double top_hz = TopPartialHz(step);
  // The speaker goes silent: the envelope ramps down as at any stop.
  w->divisor = 0;
  int count = 0;
  while (w->level > 0.0 && count < capacity) {
    Advance(w, step);
    RampLevel(w, ramp);
    out[count++] = Sample(*w, top_hz);
  }
  return count;
}

}  // namespace pc

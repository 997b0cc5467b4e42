#include "platform/square_wave.h"

#include <cmath>

#include "platform/clock.h"

namespace pc {

namespace {

constexpr double RAMP_SUBCLOCKS = SUBCLOCKS_PER_SECOND / 1000.0;

// The integral of the wave (+1 for the first half cycle, -1 for the second)
// from phase 0 to x, in cycles; periodic, since a whole cycle sums to 0.
double WaveIntegral(double x) {
  const double y = x - std::floor(x);
  return y < 0.5 ? y : 1.0 - y;
}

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

// The wave summed over `span` sub-clocks from its present phase.
double Integrate(SquareWave* w, double span) {
  if (w->tone == 0 || span <= 0.0) return 0.0;
  const double cycle = static_cast<double>(w->tone) * SUBCLOCKS_PER_CLOCK;
  const double end = w->phase + span / cycle;
  const double sum = (WaveIntegral(end) - WaveIntegral(w->phase)) * cycle;
  w->phase = end - std::floor(end);
  return sum;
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

void RenderSquareWave(SquareWave* w, const SpeakerState& s, double start, double step,
                      int16_t* out, int count) {
  const double ramp = step / RAMP_SUBCLOCKS;
  for (int i = 0; i < count; i++) {
    const double begin = start + i * step;
    const double end = begin + step;
    double t = begin;
    double sum = 0.0;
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
      sum += Integrate(w, until - t);
      t = until;
    }
    const double target = w->divisor != 0 ? 1.0 : 0.0;
    if (w->level < target) w->level = std::fmin(target, w->level + ramp);
    if (w->level > target) w->level = std::fmax(target, w->level - ramp);
    out[i] = static_cast<int16_t>(std::lround(SQUARE_WAVE_AMPLITUDE * w->level * sum / step));
  }
}

}  // namespace pc

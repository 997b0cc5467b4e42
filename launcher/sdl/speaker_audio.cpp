#include "launcher/sdl/speaker_audio.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/frontend.h"
#include "platform/machine.h"

namespace pc {

namespace {

constexpr int RATE = 44100;
// 11.6 ms a buffer: on a loaded desktop the audio thread may wait that
// long for the processor without the device running dry (a 5.8 ms
// buffer did, with an audible click). With the device's second buffer
// and the margin, the sound is about 35 ms behind the picture.
constexpr int BUFFER_SAMPLES = 512;
constexpr double SUB_PER_MS = SUBCLOCKS_PER_SECOND / 1000.0;
// The end of a buffer lags the due virtual time by this much, so that the
// running program has logged what the buffer covers even when it runs a
// little late.
constexpr double MARGIN = 12 * SUB_PER_MS;
// Past this the audio jumps to where it should be (a program start, a
// stall); below it the rate is nudged by at most RATE_NUDGE.
constexpr double RESYNC = 20 * SUB_PER_MS;
constexpr double RATE_NUDGE = 0.002;
// Two buffers' time, and some, for the fade at the end to be played.
constexpr int FADE_WAIT_MS = 100;

}  // namespace

bool SpeakerAudio::Open() {
  ending_ = PLAYING;
  SDL_AudioSpec want{};
  want.freq = RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = BUFFER_SAMPLES;
  want.callback = &SpeakerAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SpeakerAudio::Close() {
  if (device_ == 0) return;
  // The fade is one buffer; the device has played it once the callback
  // asks for the next. A device that has stopped calling back is not
  // waited for long.
  ending_ = FADE_ASKED;
  for (int ms = 0; ms < FADE_WAIT_MS && ending_ != FADE_PLAYED; ms++) SDL_Delay(1);
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SpeakerAudio::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SpeakerAudio*>(self)->Fill(reinterpret_cast<int16_t*>(stream), bytes / 2);
}

void SpeakerAudio::Fill(int16_t* out, int count) {
  const double step = static_cast<double>(SUBCLOCKS_PER_SECOND) / RATE;
  if (ending_ != PLAYING) {
    const int faded = ending_ == FADE_ASKED ? FadeOutSquareWave(&wave_, step, out, count) : 0;
    std::memset(out + faded, 0, sizeof(int16_t) * static_cast<size_t>(count - faded));
    ending_ = ending_ == FADE_ASKED ? FADED : FADE_PLAYED;
    return;
  }
  uint64_t due = 0;
  if (!PacedNow(&due)) {
    std::memset(out, 0, sizeof(int16_t) * static_cast<size_t>(count));
    return;
  }
  const double span = step * count;
  const double start = static_cast<double>(due) - MARGIN - span;
  const double error = start - position_;
  if (!started_) wave_ = StartSquareWave(TheMachine().speaker);
  if (!started_ || std::fabs(error) > RESYNC) {
    // The wave's phase carries on: only the place in time moves.
    position_ = start;
    started_ = true;
  }
  const double nudge = std::fmax(-RATE_NUDGE * span, std::fmin(RATE_NUDGE * span, start - position_));
  const double local_step = (span + nudge) / count;
  RenderSquareWave(&wave_, TheMachine().speaker, position_, local_step, out, count);
  position_ += local_step * count;
}

}  // namespace pc

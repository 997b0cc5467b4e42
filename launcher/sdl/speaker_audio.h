// The speaker through the host's sound device: the audio thread renders
// the speaker log of the shared machine a fixed few milliseconds behind
// the virtual time that the pacing says is due now.
#pragma once

#include <SDL.h>

#include "platform/square_wave.h"

namespace pc {

class SpeakerAudio {
 public:
  // false (and no sound) when the host has no sound device.
  bool Open();
  void Close();
  ~SpeakerAudio() { Close(); }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  void Fill(int16_t* out, int count);

  SDL_AudioDeviceID device_ = 0;
  bool started_ = false;
  double position_ = 0;   // virtual time of the next sample (sub-clocks)
  SquareWave wave_{};
};

}  // namespace pc

// The speaker through the host's sound device: the audio thread renders
// the speaker log of the shared machine a fixed few milliseconds behind
// the virtual time that the pacing says is due now.
#pragma once

#include <SDL.h>

#include <atomic>

#include "platform/square_wave.h"

namespace pc {

class SpeakerAudio {
 public:
  // false (and no sound) when the host has no sound device.
  bool Open();
  // Lets a tone that still sounds fade out (a device stopped in the middle
  // of a cycle clicks), then closes the device.
  void Close();
  ~SpeakerAudio() { Close(); }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  void Fill(int16_t* out, int count);

  SDL_AudioDeviceID device_ = 0;
  enum Ending { PLAYING, FADE_ASKED, FADED, FADE_PLAYED };
  std::atomic<int> ending_{PLAYING};  // Close() asks, the audio thread answers
  bool started_ = false;
  double position_ = 0;  // virtual time of the next sample (sub-clocks)
  SquareWave wave_{};
};

}  // namespace pc

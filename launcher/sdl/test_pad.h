// For the window tests only: a virtual gamepad that a test drives from
// outside the launcher, so the window's real stick code runs under a
// virtual X server. Enabled by PLAY_TEST_PAD=FILE (a named pipe); each
// line of FILE is one of
//   plug | unplug | axis N VALUE (-32768..32767) | button N 0|1
// with N the gamepad's axis (0 left x, 1 left y) or button (0 A .. 3 Y).
#pragma once

#include <SDL.h>

namespace pc {

class TestPad {
 public:
  // Starts reading FILE when the variable is set.
  void Start();
  // Takes the pad's own events; true when the event was one.
  bool Handle(const SDL_Event& event);

 private:
  Uint32 event_ = 0;
  SDL_Joystick* pad_ = nullptr;
};

}  // namespace pc

// A host gamepad or joystick as stick A of the game port: the first one
// attached is plugged in, its left stick (or first two axes) is the
// position and its first four buttons are the port's buttons. With none,
// the port reads as no stick.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace pc {

class HostStick {
 public:
  ~HostStick() { Close(); }
  // Takes device, axis and button events; true when the event was one.
  bool Handle(const SDL_Event& event);
  // Sends the position when it changed (axis events come in floods).
  void Flush();
  void Close();

 private:
  void Open(int device_index);

  SDL_GameController* controller_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;  // when the device is no gamepad
  SDL_JoystickID id_ = -1;
  int16_t x_ = 0, y_ = 0;  // -1000 .. 1000
  int16_t sent_x_ = 0, sent_y_ = 0;
};

}  // namespace pc

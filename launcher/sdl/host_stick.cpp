/*
 * Turns SDL device events into input events for the game port, following one device at a time.
 * Handle opens and closes the device, passes button changes on at once and only stores axis
 * values; Flush later sends the stored position if it differs from the last one accepted. The id_
 * field ties these together: it is -1 with no device, and events from other devices are ignored.
 */
#include "launcher/sdl/host_stick.h"

#include "platform/frontend.h"

namespace pc {

namespace {

// The negative side reaches one further than the positive, so each has its own divisor and both
// ends give exactly 1000 in size. For example, -16384 gives -500. The product is computed as int,
// where it fits.
int16_t Position(Sint16 axis) { return static_cast<int16_t>(axis < 0 ? axis * 1000 / 32768 : axis * 1000 / 32767); }

void Send(ScriptAction action, uint8_t code = 0, int16_t x = 0, int16_t y = 0) {
  ScriptEvent e{};
  e.action = action;
  e.code = code;
  e.x = x;
  e.y = y;
  PushInput(e);
}

}  // namespace

// Takes a device index, which is not the instance id that later events carry, so that id is looked
// up here. If opening fails id_ stays -1, and the next device added is tried.
void HostStick::Open(int device_index) {
  if (SDL_IsGameController(device_index)) {
    controller_ = SDL_GameControllerOpen(device_index);
    if (!controller_) return;
    id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
  } else {
    joystick_ = SDL_JoystickOpen(device_index);
    if (!joystick_) return;
    id_ = SDL_JoystickInstanceID(joystick_);
  }
  x_ = y_ = sent_x_ = sent_y_ = 0;
  // The centred position attaches the stick at once. The real position read below then differs
  // from the sent one if the stick is off centre, and Flush sends it.
  Send(ScriptAction::Stick, 0, 0, 0);
  // A stick already off centre sends no motion until it moves again.
  if (controller_) {
    x_ = Position(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    y_ = Position(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
  } else {
    x_ = Position(SDL_JoystickGetAxis(joystick_, 0));
    y_ = Position(SDL_JoystickGetAxis(joystick_, 1));
  }
}

// Can be called again without effect, as the handles are cleared. It sends no unplug event; Handle
// does that when the device is removed.
void HostStick::Close() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (joystick_) SDL_JoystickClose(joystick_);
  controller_ = nullptr;
  joystick_ = nullptr;
  id_ = -1;
}

bool HostStick::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is the instance id.
      if (id_ < 0) Open(e.jdevice.which);
      return true;
    case SDL_JOYDEVICEREMOVED:
      if (e.jdevice.which == id_) {
        Close();
        Send(ScriptAction::Unplug);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.which != id_ || !controller_) return true;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) x_ = Position(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) y_ = Position(e.caxis.value);
      return true;
    case SDL_JOYAXISMOTION:
      // SDL also reports a game controller's raw joystick events under the same id. With a
      // controller open joystick_ is null, so its input is not taken twice.
      if (e.jaxis.which != id_ || !joystick_) return true;
      if (e.jaxis.axis == 0) x_ = Position(e.jaxis.value);
      if (e.jaxis.axis == 1) y_ = Position(e.jaxis.value);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.which != id_ || !controller_) return true;
      static constexpr SDL_GameControllerButton BUTTONS[4] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                              SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};
      for (uint8_t n = 0; n < 4; n++) {
        if (e.cbutton.button == BUTTONS[n]) {
          // The place in the table is the port's button number, so X is sent as 2.
          Send(e.type == SDL_CONTROLLERBUTTONDOWN ? ScriptAction::ButtonDown : ScriptAction::ButtonUp, n);
        }
      }
      return true;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (e.jbutton.which != id_ || !joystick_ || e.jbutton.button > 3) return true;
      Send(e.type == SDL_JOYBUTTONDOWN ? ScriptAction::ButtonDown : ScriptAction::ButtonUp, e.jbutton.button);
      return true;
    default: return false;
  }
}

void HostStick::Flush() {
  if (id_ < 0 || (x_ == sent_x_ && y_ == sent_y_)) return;
  ScriptEvent e{};
  e.action = ScriptAction::Stick;
  e.x = x_;
  e.y = y_;
  // The position counts as sent only once it is accepted; otherwise the next Flush tries again.
  if (PushInput(e)) {
    sent_x_ = x_;
    sent_y_ = y_;
  }
}

}  // namespace pc

// The choice between keyboard and joystick, with the joystick's centring.
#pragma once

#include <cstdint>

namespace opener {

// The menu; keys 1 and 2 (as characters) from the BIOS key service.
void ChooseInputDevice();
// The centres, or both 0 (the keyboard) when the stick's axes never time
// out or the player presses Esc.
void CentreJoystick();

}  // namespace opener

// Host keys to the PC keyboard's set-1 scan codes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace pc {

// The base scan code of a host key, and whether it is a grey key (sent
// after an E0 prefix). false for a key the PC keyboard does not have.
bool HostKeyToScan(SDL_Scancode key, uint8_t* code, bool* grey);

}  // namespace pc

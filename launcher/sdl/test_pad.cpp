/*
 * Drives a virtual SDL game controller from lines of text, read from the path named in
 * PLAY_TEST_PAD. A detached thread reads the lines and pushes each as an SDL user event; Handle,
 * called with the window's events, carries it out on the virtual device. That device then shows up
 * in SDL as an attached controller would.
 */
#include "launcher/sdl/test_pad.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace pc {

namespace {

enum Command : Sint32 { PLUG, UNPLUG, AXIS, BUTTON };

// Lines become events for the window's thread, which owns SDL's joysticks.
void Read(std::string path, Uint32 type) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string what;
    // Numbers that are missing stay 0, so a bare plug is complete. For axis and button, n is the
    // index and value the new state, as in axis 0 -16384.
    long n = 0, value = 0;
    words >> what >> n >> value;
    SDL_Event e{};
    e.type = type;
    if (what == "plug") {
      e.user.code = PLUG;
    } else if (what == "unplug") {
      e.user.code = UNPLUG;
    } else if (what == "axis" || what == "button") {
      e.user.code = what == "axis" ? AXIS : BUTTON;
      // The pointer fields hold the numbers themselves, so there is nothing to free.
      e.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(n));
      e.user.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(value));
    } else {
      std::fprintf(stderr, "play: test pad: unknown line '%s'\n", line.c_str());
      continue;
    }
    SDL_PushEvent(&e);
  }
}

}  // namespace

void TestPad::Start() {
  const char* path = SDL_getenv("PLAY_TEST_PAD");
  if (!path || !*path) return;
  // The type has to be registered before the thread starts, as the thread gets its own copy.
  event_ = SDL_RegisterEvents(1);
  // It may wait on the pipe for ever: it ends with the process.
  std::thread(Read, std::string(path), event_).detach();
}

bool TestPad::Handle(const SDL_Event& e) {
  if (event_ == 0 || e.type != event_) return false;
  const int n = static_cast<int>(reinterpret_cast<intptr_t>(e.user.data1));
  const int value = static_cast<int>(reinterpret_cast<intptr_t>(e.user.data2));
  switch (e.user.code) {
    case PLUG:
      // A second plug while the pad is attached does nothing.
      if (!pad_) {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) pad_ = SDL_JoystickOpen(index);
      }
      break;
    case UNPLUG:
      if (pad_) {
        // The id has to be read before the close, which ends the use of pad_. Detaching takes a
        // device index, and that can shift as devices come and go, so the loop finds it again by
        // id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad_);
        SDL_JoystickClose(pad_);
        pad_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); i++) {
          if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
      }
      break;
    case AXIS:
      if (pad_) SDL_JoystickSetVirtualAxis(pad_, n, static_cast<Sint16>(value));
      break;
    case BUTTON:
      if (pad_) SDL_JoystickSetVirtualButton(pad_, n, static_cast<Uint8>(value));
      break;
    default: break;
  }
  return true;
}

}  // namespace pc

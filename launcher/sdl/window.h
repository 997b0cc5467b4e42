// The window of an interactive run: it lives in the launcher's process,
// shows the frames the running program publishes, plays the speaker, and
// hands the host's keys and stick to the running program. It stays open
// across all the programs of a run.
#pragma once

#include <functional>
#include <string>

namespace pc {

struct WindowSettings {
  int scale = 3;  // the window is 320 x 240 times this
  bool fullscreen = false;
  bool integer_scale = false;
};

// Opens the window, calls `start()` and runs the window until
// `finished()` says the first program has ended. Closing the window stops
// the machine (every program ends). When the connection to the display is
// lost the machine is stopped too, and `display_lost()` is called on the
// thread that met it, which it must not return to: it ends the process.
// false with `error` when no window can be opened (then `start` is not
// called).
bool RunWindow(const WindowSettings& settings, const std::function<void()>& start,
               const std::function<bool()>& finished, const std::function<void()>& display_lost, std::string* error);

}  // namespace pc

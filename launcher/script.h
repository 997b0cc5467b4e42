// The headless input script: one event a line, `WHEN ACTION ARGS`.
//   WHEN    seconds of virtual time (12.5) or a frame number (f750: frame n
//           begins at n frame periods)
//   ACTION  down KEY | up KEY | tap KEY (up three frames after down)
//           | stick X Y (-1 to 1 each; attaches the stick)
//           | button N down | button N up (N 0 to 3) | plug | unplug
// `#` starts a comment. KEY is a name KeyByName knows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frontend.h"

namespace pc {

// A time in seconds or frames, as sub-clocks.
bool ParseWhen(const std::string& text, uint64_t frame_period, uint64_t* time);

// The events of a script, sorted by time (events at one time keep their
// order). On failure `error` says which line and why.
bool ParseScript(const std::string& text, uint64_t frame_period, std::vector<ScriptEvent>* events, std::string* error);

}  // namespace pc

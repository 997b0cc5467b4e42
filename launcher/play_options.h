// The launcher's options, and their environment variables (an option
// given on the command line wins over its variable).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/handoff_position.h"

namespace pc {

struct PlayOptions {
  bool help = false;
  bool headless = false;
  std::string program = "runner";
  std::string drive[2];  // A and B; empty: the build's disk1/ and disk2/
  int refresh = 60;
  std::string script;
  std::string shots;
  std::vector<std::string> shot_at;  // times as written (checked)
  bool shot_every_frame = false;
  std::string wav;
  std::string trace;
  std::string frame_digests;
  bool handoff_set = false;
  uint8_t handoff[HANDOFF_SIZE] = {};
  std::string until;  // empty: no limit
  int scale = 3;
  bool fullscreen = false;
  bool integer_scale = false;
  double speed = 1.0;  // machine speed: 2 halves every access cost
};

// Looks up an environment variable (null when unset).
using EnvLookup = std::function<const char*(const char*)>;

// Parses args (without the program name). On failure `error` is one line.
bool ParsePlayOptions(const std::vector<std::string>& args, const EnvLookup& env, PlayOptions* options,
                      std::string* error);

// The usage text for --help.
const char* PlayUsage();

}  // namespace pc

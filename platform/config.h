// Settings of the machine, fixed when it is made (the launcher's options
// or environment variables; every one has a default that just works).
#pragma once

#include <cstdint>

namespace pc {

constexpr int MAX_DRIVES = 4;       // A to D
constexpr int PATH_BYTES = 512;

enum class FrontendKind : uint8_t { Headless = 0, Window = 1 };

struct Config {
  uint8_t refresh_hz = 60;              // 60 or 70 frames a second
  uint32_t port_cost = 2 * 4200;        // sub-clocks per port access
  uint32_t video_cost = 4200 / 4;       // sub-clocks per display-memory byte access
  // Drive directories: an empty path means the drive does not exist.
  char drive_path[MAX_DRIVES][PATH_BYTES] = {};
  uint8_t start_drive = 0;              // current drive at power-on (0 = A)
  FrontendKind frontend = FrontendKind::Headless;
  bool paced = false;                   // follow the wall clock (window runs)
};

}  // namespace pc

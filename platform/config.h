// Settings of the machine, fixed when it is made (the launcher's options
// or environment variables; every one has a default that just works).
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace pc {

constexpr int MAX_DRIVES = 4;  // A to D
constexpr int PATH_BYTES = 512;

// Chosen by the launcher (a flag, since the programs are separate
// executables sharing the machine: no function pointer crosses exec).
enum class FrontendKind : uint8_t { Headless = 0, Window = 1 };

struct Config {
  uint8_t refresh_hz = 60;  // 60 or 70 frames a second
  // The default models a 12 MHz AT with a 16-bit EGA: a port access takes
  // about one timer clock (0.84 us), a display-memory byte a tenth of one
  // (a word move in 0.17 us). On it the street's copy of 24192 bytes takes
  // about 2420 clocks and lands well before the quarter-frame tick (4816
  // clocks at 60 Hz, 4128 at 70), and the street's retrace test counts far
  // more than 3400 reads. --speed divides both.
  uint32_t port_cost = SUBCLOCKS_PER_CLOCK;        // sub-clocks per port access
  uint32_t video_cost = SUBCLOCKS_PER_CLOCK / 10;  // sub-clocks per display-memory byte access
  // Drive directories: an empty path means the drive does not exist.
  char drive_path[MAX_DRIVES][PATH_BYTES] = {};
  uint8_t start_drive = 0;  // current drive at power-on (0 = A)
  FrontendKind frontend = FrontendKind::Headless;
  bool paced = false;  // follow the wall clock (window runs)
};

}  // namespace pc

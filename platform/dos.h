// DOS's machine-wide state: the current drive. Drives are host
// directories (Config::drive_path); open files belong to the process.
#pragma once

#include <cstdint>

namespace pc {

struct DosState {
  uint8_t current_drive;
  uint32_t exec_depth;        // programs now running below the first
};

// Finds the host path of an 8.3 name on `drive` (case-insensitive; a name
// that reaches into a directory or out of the drive is not found).
bool DosResolve(uint8_t drive, const char* name, char* host_path, int host_path_bytes);

}  // namespace pc

// DOS's machine-wide state: the current drive. Drives are host
// directories (Config::drive_path); open files belong to the process.
//
// A program started on its own (not by another program of the machine)
// makes a headless machine from these environment variables:
//   PC_DRIVE_A, PC_DRIVE_B  the directories of drives A and B (default: A is
//                           the current directory, there is no drive B)
//   PC_REFRESH              60 or 70 frames a second (default 60)
// A program started by another finds the machine through PC_MACHINE_FD, the
// inherited descriptor of its shared mapping, which DosExec sets.
#pragma once

#include <cstdint>

namespace pc {

struct DosState {
  uint8_t current_drive;
  uint32_t exec_depth;  // programs now running below the first
};

// The first DOS file handle (0 to 4 are the standard devices).
constexpr uint16_t DOS_FIRST_HANDLE = 5;

// Finds the host path of a file: an 8.3 name, after an optional drive
// prefix ("B:" or "B:\") that overrides `drive` (0 = A). Names are matched
// case-insensitively. A name that reaches into a directory or out of the
// drive (separators, "..", wildcards, longer than 8.3) is not found, nor
// is anything on a drive that does not exist.
bool DosResolve(uint8_t drive, const char* name, char* host_path, int host_path_bytes);

}  // namespace pc

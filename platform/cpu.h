// The state of the CPU that belongs to the running program, not to the
// machine: the interrupt flag, the interrupt table and open files.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pc {

constexpr int MAX_FILES = 20;

struct CpuState {
  bool interrupts_enabled = true;
  int handler_depth = 0;  // > 0 while an interrupt handler runs
  Isr vectors[256] = {};
  int files[MAX_FILES] = {};  // host descriptors + 1 (0: free)
  uint16_t child_code = 0;    // for DosChildReturnCode
  const char* program_name = "";
};

extern CpuState g_cpu;

// The system's own handlers: the BIOS timer (vector 8: calls 1Ch, EOI),
// the BIOS keyboard (vector 9: fills the BIOS key buffer), an empty 1Ch.
void ResetCpu();

// The exit code of a program ended because the machine was stopped (the
// until limit of a headless run, or the window closed).
constexpr int STOPPED_EXIT_CODE = 124;

}  // namespace pc

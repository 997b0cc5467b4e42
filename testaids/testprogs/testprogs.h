// Where the test programs keep what they saw, in display memory (plane 0;
// the mode's defaults write every plane).
#pragma once

#include <cstdint>

namespace testprogs {

constexpr uint16_t SCENARIO = 0x0100;     // set by the test: what the parent does
constexpr uint16_t SHARED = 0x0110;       // 4 bytes the parent writes and the child changes
constexpr uint16_t RESULTS = 0x0120;      // the parent's observations, one byte each
constexpr uint16_t CHILD_DRIVE = 0x0130;  // the current drive the child found
constexpr uint16_t HANG_PID = 0x0140;     // 4 bytes: the hanging child's process id, then 1
constexpr uint8_t CHILD_EXIT_CODE = 42;
constexpr uint8_t PARENT_EXIT_CODE = 7;

enum Scenario : uint8_t { EXEC_CHILD = 1, EXEC_CRASH = 2, EXEC_HANG = 3 };

// RESULTS + k
enum Result : uint8_t {
  MISSING_STARTED,  // DosExec of a file that is not there
  CHILD_STARTED,
  CHILD_CODE_LOW,
  CHILD_CODE_HIGH,
  AFTER_CRASH_STARTED,
  AFTER_CRASH_CODE,
  AFTER_CRASH_SPEAKER,  // port 61h bits 0 and 1 just after the crash
};

}  // namespace testprogs

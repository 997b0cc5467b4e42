// Programs as host processes sharing one machine: the launcher starts the
// first program with LaunchProgram, programs start their children with
// DosExec (platform.h). Either way the child inherits the machine's
// descriptor (PC_MACHINE_FD), dies with its parent, and is traced as
//   F start NAME
//   F end NAME code=N handoff=HEX
// where F is the frame number, NAME the file name without extension in
// lower case, N the return code (AH x 256 + AL, as DosChildReturnCode
// gives it) and HEX the 18 bytes of plane 0 from 3EE4h.
#pragma once

#include <cstdint>

namespace pc {

// Runs `name`.exe from the current drive of the machine this process made
// and waits for it. Returns its exit code, 128 + the signal number when it
// crashed or was killed, or -1 when it could not be started.
int LaunchProgram(const char* name);

// Called with the exit code just before a program's process ends
// (DosTerminate, or a stopped machine). A unit-test binary sets it, since
// there a program that ends also ends the test run.
void SetEndCheck(void (*check)(int code));

}  // namespace pc

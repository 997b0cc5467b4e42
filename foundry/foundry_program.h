// The foundry program: start-up, the frame loop and the Esc quit.
#pragma once

namespace foundry {

// The program's entry; never returns.
[[noreturn]] void RunFoundryLevel();
// Start-up, up to the first frame: the hand-off block, the display, the
// data, the first room, the handlers, the song and the march deadline.
void StartFoundryLevel();
// One pass of the frame loop; false when Esc ends the level.
bool RunFoundryFrame();
// The Esc ending: exit code 1.
[[noreturn]] void QuitFoundryLevel();
// Sets mode 0Dh once a vertical retrace has begun, interrupts off.
void SetModeAtRetrace();

// The movement inputs: keys, or the stick when one is in use.
bool LeftActive();
bool RightActive();
bool UpActive();
bool DownActive();
bool UseActive();

}  // namespace foundry

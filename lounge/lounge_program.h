// The lounge level program: start-up, the frame loop, the win ending and
// the common exit that hands the strikes and the result back.
#pragma once

namespace lounge {

[[noreturn]] void RunLoungeLevel();
// Up to the first frame: hand-off read, display, data files, handlers.
void StartLoungeLevel();
// One pass of the frame loop; the endings and Esc do not return.
void RunLoungeFrame();
[[noreturn]] void ShowLoungeWin();
[[noreturn]] void ExitLounge();

}  // namespace lounge

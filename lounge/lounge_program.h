// The lounge level program: start-up, the frame loop, the win ending and
// the common exit that hands the strikes and the result back.
#pragma once

namespace lounge {

[[noreturn]] void RunLoungeLevel();
[[noreturn]] void ShowLoungeWin();
[[noreturn]] void ExitLounge();

}  // namespace lounge

// The opener: measures the frame period, offers keyboard or joystick,
// shows the presentation and hands its three results to the runner.
#pragma once

namespace opener {

// The program entry; ends the process with exit code 0.
[[noreturn]] void RunOpener();
// Black screen, mode 0Dh, the hand-off block, exit code 0.
[[noreturn]] void EndOpener();

}  // namespace opener

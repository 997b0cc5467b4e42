#include "common/console.h"
#include "platform/platform.h"
#include "runner/runner.h"

namespace runner {

const char DISK1_MESSAGE[] = "Please Insert Disk 1 in Drive A:\r\n$";
const char DISK2_MESSAGE[] = "Please Insert Disk 2 in Drive A:\r\n$";

namespace {

const char PRESS_ANY_KEY[] = "Press Any Key to Continue\r\n$";
const char PLAY_AGAIN[] = "Would You Like To Play Again?\r\n$";
const char ANSWER_LINE[] = "         (Y)es (N)o          \r\n$";

}  // namespace

// The message on row 0, the request on row 3; any key answers.
void PromptDisk(const char* message) {
  ResetVideo();
  FlushKeys();
  pc::DosPrintString(message);
  PrintNewline();
  PrintNewline();
  pc::DosPrintString(PRESS_ANY_KEY);
  PrintNewline();
  WaitKey();
}

// Only the scan code counts, so Shift and Caps Lock make no difference.
bool PromptPlayAgain() {
  ResetVideo();
  pc::BiosSetCursor(0, 10, 6);
  FlushKeys();
  pc::DosPrintString(PLAY_AGAIN);
  PrintNewline();
  PrintNewline();
  pc::BiosSetCursor(0, 12, 6);
  pc::DosPrintString(ANSWER_LINE);
  PrintNewline();
  for (;;) {
    const uint8_t scan = static_cast<uint8_t>(WaitKey() >> 8);
    if (scan == SCAN_KEY_N) return false;
    if (scan == SCAN_KEY_Y) return true;
  }
}

}  // namespace runner

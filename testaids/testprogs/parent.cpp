// The parent: does what the scenario byte says and records each result.
#include "platform/platform.h"
#include "testaids/testprogs/testprogs.h"

namespace {

using namespace testprogs;

void Record(Result what, uint16_t value) {
  // Keeps only the low byte of the value, so a 16-bit return code needs two records.
  pc::VideoWrite(static_cast<uint16_t>(RESULTS + what), static_cast<uint8_t>(value));
}

void Entry() {
  const uint8_t scenario = pc::VideoRead(SCENARIO);
  if (scenario == EXEC_CHILD) {
    // Seeds 10h to 13h; the child adds one to each, leaving 11h to 14h if both see the same video
    // memory.
    for (int i = 0; i < 4; ++i) pc::VideoWrite(static_cast<uint16_t>(SHARED + i), static_cast<uint8_t>(0x10 + i));
    Record(MISSING_STARTED, pc::DosExec("missing.exe"));
    // Selected before the start because the child notes its current drive.
    pc::DosSelectDrive(1);
    Record(CHILD_STARTED, pc::DosExec("CHILD.EXE"));
  } else if (scenario == EXEC_CRASH) {
    Record(CHILD_STARTED, pc::DosExec("crash.exe"));
  } else if (scenario == EXEC_HANG) {
    Record(CHILD_STARTED, pc::DosExec("hang.exe"));
  }
  const uint16_t code = pc::DosChildReturnCode();
  Record(CHILD_CODE_LOW, code & 0xFF);
  Record(CHILD_CODE_HIGH, code >> 8);
  if (scenario == EXEC_CRASH) {
    // Bits 0 and 1 are the ones the crashing child set for its tone; they are read before another
    // child runs.
    Record(AFTER_CRASH_SPEAKER, pc::In8(0x61) & 0x03);
    // The machine must still serve a child after one crashed.
    Record(AFTER_CRASH_STARTED, pc::DosExec("child.exe"));
    Record(AFTER_CRASH_CODE, pc::DosChildReturnCode());
  }
  pc::DosTerminate(PARENT_EXIT_CODE);
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("parent", argc, argv, Entry); }

// A child that crashes (no core file: it is expected).
#include <sys/resource.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

// Dies as a level might: a tone sounding, the timer at the level's rate,
// and a tick waiting while interrupts are off.
void Entry() {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  pc::Out8(0x43, 0xB6);  // channel 2, low then high, square wave
  pc::Out8(0x42, 0x00);
  pc::Out8(0x42, 0x10);
  pc::Out8(0x61, pc::In8(0x61) | 0x03);
  pc::Out8(0x43, 0x34);  // channel 0 at 256 a second
  pc::Out8(0x40, 0x35);
  pc::Out8(0x40, 0x12);
  pc::DisableInterrupts();
  for (int i = 0; i < 10000; i++) pc::IoDelay();  // a few ticks' time
  std::abort();
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("crash", argc, argv, Entry); }

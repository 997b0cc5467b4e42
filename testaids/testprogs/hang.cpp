// A child that never ends; it tells the test its process id first.
#include <unistd.h>

#include "platform/platform.h"
#include "testaids/testprogs/testprogs.h"

namespace {

using namespace testprogs;

void Entry() {
  const uint32_t pid = static_cast<uint32_t>(getpid());
  for (int i = 0; i < 4; ++i) pc::VideoWrite(static_cast<uint16_t>(HANG_PID + i), static_cast<uint8_t>(pid >> (8 * i)));
  pc::VideoWrite(HANG_PID + 4, 1);
  for (;;) pc::Idle();
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("hang", argc, argv, Entry); }

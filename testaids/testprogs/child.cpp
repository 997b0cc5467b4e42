// The child: adds one to each shared byte and notes the current drive.
#include "platform/platform.h"
#include "testaids/testprogs/testprogs.h"

namespace {

using namespace testprogs;

void Entry() {
  for (int i = 0; i < 4; ++i) {
    const uint16_t at = static_cast<uint16_t>(SHARED + i);
    pc::VideoWrite(at, static_cast<uint8_t>(pc::VideoRead(at) + 1));
  }
  pc::VideoWrite(CHILD_DRIVE, pc::DosGetDrive());
  pc::DosTerminate(CHILD_EXIT_CODE);
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("child", argc, argv, Entry); }

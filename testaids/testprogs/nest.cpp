// A starter, as the runner is: runs hang.exe and ends with its own code.
#include "platform/platform.h"
#include "testaids/testprogs/testprogs.h"

namespace {

void Entry() {
  pc::DosExec("hang.exe");
  pc::DosTerminate(testprogs::PARENT_EXIT_CODE);
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("nest", argc, argv, Entry); }

// A child that crashes (no core file: it is expected).
#include <sys/resource.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

void Entry() {
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  std::abort();
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("crash", argc, argv, Entry); }

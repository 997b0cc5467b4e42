// A player for the lounge's tests: plays the level on a machine of its own
// and writes every key it presses, with its time, as a launcher script, so
// that a headless run of the program with that script plays the same game.
// It heads for the nearest table with items, holds the space bar only over
// items (never over a drink) and ends when the level does.
//
//   lounge_bot DRIVE_DIR STRIKES SCRIPT_FILE
#include <cstdio>
#include <cstdlib>

#include "common/handoff.h"
#include "lounge/lounge_program.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "testaids/lounge_player/lounge_player.h"

namespace {

using namespace lounge;

FILE* g_script = nullptr;

// A key event now, and its line in the script. The launcher serves a
// script event at the first moment at or after its time: a time a little
// after now lets the program reach the same point first, as here.
void Key(const char* name, bool down) {
  uint8_t code = 0;
  bool grey = false;
  pc::KeyByName(name, &code, &grey);
  if (down) {
    pc::KeyDown(code, grey);
  } else {
    pc::KeyUp(code, grey);
  }
  const uint64_t us = pc::Now() * 1000000 / pc::SUBCLOCKS_PER_SECOND + 2;
  std::fprintf(g_script, "%llu.%06llu %s %s\n", static_cast<unsigned long long>(us / 1000000),
               static_cast<unsigned long long>(us % 1000000), down ? "down" : "up", name);
  std::fflush(g_script);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lounge_bot DRIVE_DIR STRIKES SCRIPT_FILE\n");
    return 2;
  }
  pc::Config config;
  std::snprintf(config.drive_path[0], pc::PATH_BYTES, "%s", argv[1]);
  pc::MachineScope machine(config);
  for (auto& plane : machine.machine().ega.plane) plane[HANDOFF_OFFSET] = static_cast<uint8_t>(std::atoi(argv[2]));
  g_script = std::fopen(argv[3], "w");
  if (!g_script) return 2;
  StartLoungeLevel();
  PlayLounge(Key);  // the level ends the process
}

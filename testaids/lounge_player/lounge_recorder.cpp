// Records a winning key timeline for the lounge. It stands in for the
// lounge level (the test puts it on drive B as lounge.exe), so that the
// level runs in the game's own machine from the point the runner starts
// it, with the block as the first drive left it: the recorded times are
// the game's times, and a replay through `play` with the real level meets
// every key at the same point of the same frame.
//
// It runs the level's own start-up, then the lounge tests' player, which
// runs the level's frame loop and before each game frame answers with keys: each goes into the machine's input script a
// moment after now, as `play` would apply it, and is appended to the file LOUNGE_RECORDING names as a script line
// ("412.345678 down left"). The level ends the program with its own code; 99 when the file does not open or the
// machine's script is not free for the keys.
#include <cstdio>
#include <cstdlib>

#include "launcher/script.h"
#include "lounge/lounge_program.h"
#include "platform/clock.h"
#include "platform/ega.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "testaids/lounge_player/lounge_player.h"

namespace {

using namespace lounge;

constexpr uint8_t NOT_RECORDED = 99;

FILE* g_out = nullptr;

// A key event a couple of microseconds from now, at the time `play` reads
// from its script line: the level reaches the same point first in both.
void Press(const char* key, bool down) {
  const uint64_t us = pc::Now() * 1000000 / pc::SUBCLOCKS_PER_SECOND + 2;
  char when[32];
  std::snprintf(when, sizeof when, "%llu.%06llu", static_cast<unsigned long long>(us / 1000000),
                static_cast<unsigned long long>(us % 1000000));
  pc::FrontendState& f = pc::TheMachine().frontend;
  if (f.script.next == f.script.count) f.script.next = f.script.count = 0;
  pc::ScriptEvent e{};
  if (!pc::ParseWhen(when, pc::FramePeriod(), &e.time) || f.script.count == pc::MAX_SCRIPT_EVENTS ||
      (f.script.count > 0 && f.script.events[f.script.count - 1].time > e.time)) {
    pc::DosTerminate(NOT_RECORDED);
  }
  e.action = down ? pc::ScriptAction::KeyDown : pc::ScriptAction::KeyUp;
  pc::KeyByName(key, &e.code, &e.grey);
  f.script.events[f.script.count++] = e;
  pc::ScheduleAt(e.time);
  std::fprintf(g_out, "%s %s %s\n", when, down ? "down" : "up", key);
}

void Record() {
  const char* path = std::getenv("LOUNGE_RECORDING");
  if (!path || !(g_out = std::fopen(path, "a"))) pc::DosTerminate(NOT_RECORDED);
  // Line by line: a run stopped by the time limit keeps what it played.
  std::setvbuf(g_out, nullptr, _IOLBF, 0);
  StartLoungeLevel();
  PlayLounge(Press);  // the level ends the program
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("lounge", argc, argv, Record); }

// Records a winning key timeline for the lounge. It stands in for the
// lounge level (the test puts it on drive B as lounge.exe), so that the
// level runs in the game's own machine from the point the runner starts
// it, with the block as the first drive left it: the recorded times are
// the game's times, and a replay through `play` with the real level meets
// every key at the same point of the same frame.
//
// It runs the level's own start-up and frame loop. Before each game frame
// a player, the one the lounge's tests use, reads the level's state and
// answers with keys: each goes into the machine's input script a moment
// after now, as `play` would apply it, and is appended to the file
// LOUNGE_RECORDING names as a script line ("412.345678 down left"). The
// level ends the program with its own code; 99 when the file does not open
// or the machine's script is not free for the keys.
#include <cstdio>
#include <cstdlib>
#include <queue>

#include "lounge/lounge_program.h"
#include "lounge/lounge_state.h"
#include "lounge/table_graph.h"
#include "platform/clock.h"
#include "platform/ega.h"
#include "platform/headless/script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

using namespace lounge;

constexpr uint8_t NOT_RECORDED = 99;

FILE* g_out = nullptr;

// The next table on a shortest way through the direction table.
int NextTableTowards(int from, int goal) {
  int previous[TABLES];
  for (int& p : previous) p = -1;
  std::queue<int> open;
  open.push(from);
  previous[from] = from;
  while (!open.empty()) {
    const int t = open.front();
    open.pop();
    for (int d = 0; d < 4; d++) {
      const int n = direction_table[t][d];
      if (n == NO_TABLE || previous[n] >= 0) continue;
      previous[n] = t;
      open.push(n);
    }
  }
  int n = goal;
  while (previous[n] != from) n = previous[n];
  return n;
}

int Hops(int from, int goal) {
  int hops = 0;
  for (; from != goal; hops++) from = NextTableTowards(from, goal);
  return hops;
}

// The hero as the next frame will find him.
WalkerRecord NextHero() {
  WalkerRecord n = level.hero_walker;
  const RouteEntry e = route_table[n.table][n.target_table];
  if (n.step == e.switch_step) {
    n.step = e.new_step;
    n.table = e.next_table;
  }
  n.step = static_cast<int16_t>((n.step + 1) % CIRCUIT_STEPS);
  return n;
}

int ItemsOn(int table) {
  int n = 0;
  for (int k = 0; k < PLACES_PER_TABLE; k++) n += level.item_slots[table * PLACES_PER_TABLE + k] == SLOT_ITEM;
  return n;
}

// A key event a couple of microseconds from now, at the time `play` reads
// from its script line: the level reaches the same point first in both.
void Press(const char* key, bool down) {
  const uint64_t us = pc::Now() * 1000000 / pc::SUBCLOCKS_PER_SECOND + 2;
  char when[32];
  std::snprintf(when, sizeof when, "%llu.%06llu", static_cast<unsigned long long>(us / 1000000),
                static_cast<unsigned long long>(us % 1000000));
  pc::FrontendState& f = pc::M().frontend;
  if (f.script_next == f.script_count) f.script_next = f.script_count = 0;
  pc::ScriptEvent e{};
  if (!pc::ParseWhen(when, pc::FramePeriod(), &e.time) || f.script_count == pc::MAX_SCRIPT_EVENTS ||
      (f.script_count > 0 && f.script[f.script_count - 1].time > e.time)) {
    pc::DosTerminate(NOT_RECORDED);
  }
  e.action = down ? pc::ScriptAction::KeyDown : pc::ScriptAction::KeyUp;
  pc::KeyByName(key, &e.code, &e.grey);
  f.script[f.script_count++] = e;
  pc::ScheduleAt(e.time);
  std::fprintf(g_out, "%s %s %s\n", when, down ? "down" : "up", key);
}

const char* const DIRECTION_KEYS[4] = {"down", "up", "left", "right"};

// The lounge tests' player: heads for the nearest table with items and
// holds the space bar only over items (never over a drink). Its keys act
// on the frame after the coming one.
void Play() {
  bool space = false;
  int direction = -1;
  int direction_frames = 0;
  for (;;) {
    const WalkerRecord next = NextHero();
    bool want_space = false;
    if (!level.hero_hidden && level.drunk_state == 0 && (next.step & 3) == 2) {
      want_space = level.item_slots[next.table * PLACES_PER_TABLE + next.step / 4] == SLOT_ITEM;
    }
    if (want_space != space) {
      Press("space", want_space);
      space = want_space;
    }
    if (direction >= 0 && --direction_frames <= 0) {
      Press(DIRECTION_KEYS[direction], false);
      direction = -1;
    }
    const WalkerRecord& hero = level.hero_walker;
    if (direction < 0 && level.intro_state == 0 && level.drunk_state == 0 && level.choice_delay == 0) {
      int goal = -1;
      int best = 1000;
      for (int t = 0; t < TABLES; t++) {
        const int items = ItemsOn(t);
        const int cost = 4 * Hops(hero.table, t) - items;
        if (items > 0 && cost < best) {
          best = cost;
          goal = t;
        }
      }
      if (goal >= 0 && goal != hero.table) {
        const int n = NextTableTowards(hero.table, goal);
        for (int d = 0; d < 4 && hero.target_table != n; d++) {
          if (direction_table[hero.table][d] != n) continue;
          direction = d;
          direction_frames = 3;
          Press(DIRECTION_KEYS[d], true);
        }
      }
    }
    RunLoungeFrame();
  }
}

void Record() {
  const char* path = std::getenv("LOUNGE_RECORDING");
  if (!path || !(g_out = std::fopen(path, "a"))) pc::DosTerminate(NOT_RECORDED);
  // Line by line: a run stopped by the time limit keeps what it played.
  std::setvbuf(g_out, nullptr, _IOLBF, 0);
  StartLoungeLevel();
  Play();  // the level ends the program
}

}  // namespace

int main(int argc, char** argv) { return pc::RunProgram("lounge", argc, argv, Record); }

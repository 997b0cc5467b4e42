/*
 * Runs the game one frame per pass of an endless loop, choosing keys from the level's shared state
 * before each frame. The space bar follows a forecast of the hero's next position, while arrow
 * keys follow breadth-first searches over the direction table. Only the held keys and a countdown
 * carry over between passes.
 */
#include "testaids/lounge_player/lounge_player.h"

#include <queue>

#include "lounge/lounge_program.h"
#include "lounge/lounge_state.h"
#include "lounge/table_graph.h"

namespace lounge {

namespace {

// The next table on a shortest way through the direction table.
int NextTableTowards(int from, int goal) {
  // Doubles as the visited mark: -1 means unreached, and the start is its own predecessor so the
  // search cannot re-enter it.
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
  // Walks back from the goal to the first hop. The goal must be reachable; if it equals the start,
  // the start is returned.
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
  WalkerRecord n = lounge.hero_walker;
  const RouteEntry e = route_table[n.table][n.target_table];
  // The table switch comes before the step advances, so the hero lands one past new_step.
  if (n.step == e.switch_step) {
    n.step = e.new_step;
    n.table = e.next_table;
  }
  n.step = static_cast<int16_t>((n.step + 1) % CIRCUIT_STEPS);
  return n;
}

int ItemsOn(int table) {
  int n = 0;
  for (int k = 0; k < PLACES_PER_TABLE; k++) n += lounge.item_slots[table * PLACES_PER_TABLE + k] == SLOT_ITEM;
  return n;
}

const char* const DIRECTION_KEYS[4] = {"down", "up", "left", "right"};

}  // namespace

void PlayLounge(void (*press)(const char* key, bool down)) {
  bool space = false;
  int direction = -1;
  int direction_frames = 0;
  for (;;) {
    // Keys pressed now reach the key table during this frame's show, so
    // they act on the next frame.
    const WalkerRecord next = NextHero();
    bool want_space = false;
    // Places lie four steps apart and are tested at their third step: step 6 gives place 1.
    if (!lounge.hero_hidden && lounge.drunk_state == 0 && (next.step & 3) == 2) {
      want_space = lounge.item_slots[next.table * PLACES_PER_TABLE + next.step / 4] == SLOT_ITEM;
    }
    if (want_space != space) {
      press("space", want_space);
      space = want_space;
    }
    // Set to 3 at the press, this releases the key after three frames.
    if (direction >= 0 && --direction_frames <= 0) {
      press(DIRECTION_KEYS[direction], false);
      direction = -1;
    }
    const WalkerRecord& hero = lounge.hero_walker;
    if (direction < 0 && lounge.intro_state == 0 && lounge.drunk_state == 0 && lounge.choice_delay == 0) {
      int goal = -1;
      int best = 1000;
      for (int t = 0; t < TABLES; t++) {
        const int items = ItemsOn(t);
        // A hop weighs as much as four items: one hop to 3 items costs 1, two hops to 6 cost 2. On
        // a tie the lower table number wins.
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
          press(DIRECTION_KEYS[d], true);
        }
      }
    }
    RunLoungeFrame();
  }
}

}  // namespace lounge

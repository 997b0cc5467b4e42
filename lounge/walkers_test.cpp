// The table graph, the walkers' moves and arrivals, the waiters' duty
// schedules and the table choice.
#include "lounge/walkers.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "common/handlers.h"
#include "lounge/lounge_test_support.h"
#include "lounge/table_graph.h"

namespace lounge {
namespace {

using WalkersTest = LoungeTest;

// Relies on DIR_DOWN, DIR_UP, DIR_LEFT and DIR_RIGHT being 0 to 3 in that order, as the columns of
// direction_table are.
int Opposite(int direction) {
  static constexpr int OPPOSITE[4] = {DIR_UP, DIR_DOWN, DIR_RIGHT, DIR_LEFT};
  return OPPOSITE[direction];
}

// True if any direction from a leads to b; the graph test shows that this works both ways.
bool Neighbours(int a, int b) {
  for (int d = 0; d < 4; d++)
    if (direction_table[a][d] == b) return true;
  return false;
}

double Distance(TablePosition a, TablePosition b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Keeps the direction table symmetric: right from table 0 gives 2, so left from 2 must give 0.
TEST(TableGraphTest, EveryDirectionLeadsBackTheOppositeWay) {
  for (int t = 0; t < TABLES; t++) {
    for (int d = 0; d < 4; d++) {
      const uint8_t n = direction_table[t][d];
      if (n == NO_TABLE) continue;
      EXPECT_EQ(direction_table[n][Opposite(d)], t) << "table " << t << " direction " << d;
    }
  }
}

// From every table and step to every other table: the route reaches it,
// changing only to a neighbour, at a step where the two circuits touch.
TEST_F(WalkersTest, RoutesReachEveryTableThroughTouchingCircuits) {
  StartPlay();
  for (int from = 0; from < TABLES; from++) {
    for (int to = 0; to < TABLES; to++) {
      for (int16_t start = 0; start < CIRCUIT_STEPS; start++) {
        WalkerRecord& w = lounge.drink_waiter;
        // A target step of NEVER rules out an arrival, which would draw a new target and spoil the
        // route.
        w = WalkerRecord{static_cast<int16_t>(from), start, static_cast<int16_t>(to), NEVER};
        int frames = 0;
        // Six circuits, 96 moves, bound the loop so that a route going in circles fails instead of
        // hanging.
        while (w.table != to && frames < 6 * CIRCUIT_STEPS) {
          // Taken before the move, because one call both switches tables and advances a step.
          const WalkerRecord before = w;
          MoveDrinkWaiter();
          frames++;
          if (w.table == before.table) continue;
          ASSERT_TRUE(Neighbours(before.table, w.table)) << from << " to " << to;
          // The position just before the change and the one it changes to lie a step apart.
          const WalkerRecord changed{w.table, static_cast<int16_t>((w.step + 15) % 16), 0, 0};
          // From table 1 step 0 at (34, 78) to table 3 step 6 at (53, 81) is about 19 pixels, well
          // inside the bound.
          EXPECT_LT(
              Distance(WalkerPosition(before, waiter_circuits), WalkerPosition(changed, waiter_circuits)),
              30.0)
              << "from " << before.table << " step " << before.step << " to " << changed.table;
        }
        EXPECT_EQ(w.table, to) << "from " << from << " step " << start;
      }
    }
  }
}

// Start and after list table, step, target table and target step; the flags are those of the drink
// waiter.
struct MoveCase {
  const char* name;
  WalkerRecord start;
  uint8_t leaving;
  WalkerRecord after;
  uint8_t leaving_after;
  uint8_t away_after;
};

// Each case is a single move, with the switch made before the step: from table 1 at step 0 to
// table 3 the route gives step 6, and the advance makes it 7.
TEST_F(WalkersTest, WaiterMoves) {
  const MoveCase cases[] = {
      {"circles towards a step of its table", {1, 3, 1, 15}, 0, {1, 4, 1, 15}, 0, 0},
      {"changes table at the switch step", {1, 0, 3, 0}, 0, {3, 7, 3, 0}, 0, 0},
      {"the route from table 6 to 5 switches at step 10", {6, 10, 5, 0}, 0, {3, 0, 5, 0}, 0, 0},
      {"no change one step early", {6, 9, 5, 0}, 0, {6, 10, 5, 0}, 0, 0},
      {"wraps from step 15 to 0", {2, 15, 2, 3}, 0, {2, 0, 2, 3}, 0, 0},
      {"arrival draws a table, then a step", {3, 5, 3, 5}, 0, {3, 6, 2, 4}, 0, 0},
      {"walking out it stops at table 1 step 10", {1, 10, 1, 10}, 1, {1, 10, 1, 10}, 2, 1},
      {"walking out it passes its target elsewhere", {2, 4, 2, 4}, 1, {2, 5, 2, 4}, 1, 0},
      {"the leave animation holds it", {1, 10, 1, 10}, 2, {1, 10, 1, 10}, 2, 0},
  };
  for (const MoveCase& c : cases) {
    ResetLoungeState();
    // Seeding in each case keeps the draws independent of the order of cases. 9402h & 7 is table 2
    // and 0194h & 15 is step 4.
    random_state = RANDOM_SEED;  // draws 9402h, then 0194h
    StartPlay();
    lounge.drink_waiter = c.start;
    lounge.waiter_leaving[DRINK_WAITER] = c.leaving;
    MoveDrinkWaiter();
    const WalkerRecord& w = lounge.drink_waiter;
    EXPECT_EQ(w.table, c.after.table) << c.name;
    EXPECT_EQ(w.step, c.after.step) << c.name;
    EXPECT_EQ(w.target_table, c.after.target_table) << c.name;
    EXPECT_EQ(w.target_step, c.after.target_step) << c.name;
    EXPECT_EQ(lounge.waiter_leaving[DRINK_WAITER], c.leaving_after) << c.name;
    EXPECT_EQ(lounge.waiter_away[DRINK_WAITER], c.away_after) << c.name;
  }
}

// Either flag alone must hold the waiter, so they are set in turn.
TEST_F(WalkersTest, EnteringOrAwayWaitersStandStill) {
  StartPlay();
  lounge.waiter_entering[ITEM_WAITER] = 1;
  lounge.item_waiter = WalkerRecord{2, 3, 4, 0};
  MoveItemWaiter();
  EXPECT_EQ(lounge.item_waiter.step, 3);
  lounge.waiter_entering[ITEM_WAITER] = 0;
  lounge.waiter_away[ITEM_WAITER] = 1;
  MoveItemWaiter();
  EXPECT_EQ(lounge.item_waiter.step, 3);
}

TEST_F(WalkersTest, ADrawOfSevenSendsTheWaiterRoundAgain) {
  StartPlay();
  lounge.item_waiter = WalkerRecord{4, 9, 4, 9};
  // Seven leaves the target unchanged, but the step still advances, so he arrives again 16 moves
  // later.
  random_state = StateGiving(7);
  MoveItemWaiter();
  EXPECT_EQ(lounge.item_waiter.target_table, 4);
  EXPECT_EQ(lounge.item_waiter.target_step, 9);
  EXPECT_EQ(lounge.item_waiter.step, 10);
}

// Both waiters enter in three frames and tour tables 1 to 6, arriving at
// step 15 of each, then walk out through table 1, step 10.
TEST_F(WalkersTest, FirstTourVisitsEveryTableThenLeaves) {
  std::vector<WalkerRecord> arrivals;
  int frames = 0;
  // Each frame draws first, since the third enter picture is what puts the waiter at table 1, step
  // 15. The loop ends when the move marks him away; 1000 only guards against hanging.
  while (lounge.waiter_away[ITEM_WAITER] == 0 && frames < 1000) {
    DrawItemWaiter();
    const WalkerRecord before = lounge.item_waiter;
    const uint16_t count = lounge.item_tour_count;
    const uint16_t tour = lounge.item_tour;
    MoveItemWaiter();
    // An arrival shows as a changed count; the last one resets the count and moves item_tour to 2.
    if (lounge.item_tour_count != count || lounge.item_tour != tour) arrivals.push_back(before);
    frames++;
  }
  // The first arrival comes at once: the waiter enters at its target.
  const int16_t tables[] = {1, 1, 2, 3, 4, 5, 6};
  ASSERT_EQ(arrivals.size(), 7u);
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(arrivals[i].table, tables[i]) << i;
    EXPECT_EQ(arrivals[i].step, 15) << i;
  }
  EXPECT_EQ(lounge.item_tour, 2);
  EXPECT_EQ(lounge.item_waiter.table, 1);
  EXPECT_EQ(lounge.item_waiter.step, 10);
  EXPECT_EQ(lounge.waiter_leaving[ITEM_WAITER], 2);  // the leave animation follows
  // One draw for each leave picture; the fourth clears waiter_leaving.
  for (int i = 0; i < 4; i++) DrawItemWaiter();
  EXPECT_EQ(lounge.waiter_leaving[ITEM_WAITER], 0);
  EXPECT_EQ(lounge.waiter_away[ITEM_WAITER], 1);
}

// The ticks in since count from the leave stamp when away is set and from the work stamp
// otherwise.
struct ScheduleCase {
  const char* name;
  int waiter;
  uint16_t intro_state;
  uint8_t drunk_state;
  uint8_t away;
  uint16_t since;  // ticks since the stamp the rule reads
  uint8_t entering_after;
  uint8_t leaving_after;
};

// Seconds are blocks of 256 ticks, and the cases one tick short pin the boundary: 2304 acts, 2303
// does not.
TEST_F(WalkersTest, DutySchedules) {
  const ScheduleCase cases[] = {
      {"drink waiter back after 9 s away", DRINK_WAITER, 0, 0, 1, 9 * 256, 1, 0},
      {"not a tick before", DRINK_WAITER, 0, 0, 1, 9 * 256 - 1, 0, 0},
      {"drink waiter out after 15 s at work", DRINK_WAITER, 0, 0, 0, 15 * 256, 0, 1},
      {"still at work before", DRINK_WAITER, 0, 0, 0, 15 * 256 - 1, 0, 0},
      {"item waiter back after 8 s", ITEM_WAITER, 0, 0, 1, 8 * 256, 1, 0},
      {"item waiter out after 23 s", ITEM_WAITER, 0, 0, 0, 23 * 256, 0, 1},
      {"item waiter still at work after 22 s", ITEM_WAITER, 0, 0, 0, 23 * 256 - 1, 0, 0},
      {"nothing during the intro", ITEM_WAITER, 1, 0, 1, 60 * 256, 0, 0},
      {"nothing while drunk", DRINK_WAITER, 0, 1, 1, 60 * 256, 0, 0},
  };
  for (const ScheduleCase& c : cases) {
    ResetLoungeState();
    StartPlay();
    lounge.intro_state = c.intro_state;
    lounge.drunk_state = c.drunk_state;
    lounge.waiter_away[c.waiter] = c.away;
    // With 23 s, or 1700h ticks, F000h wraps to 0700h, so the elapsed time has to be taken modulo
    // 65536.
    tick_count = static_cast<uint16_t>(0xF000 + c.since);  // across the wrap
    uint16_t& stamp = c.waiter == DRINK_WAITER ? (c.away ? lounge.drink_leave_time : lounge.drink_work_start)
                                               : (c.away ? lounge.item_leave_time : lounge.item_work_start);
    stamp = 0xF000;
    if (c.waiter == DRINK_WAITER) {
      ScheduleDrinkWaiter();
    } else {
      ScheduleItemWaiter();
    }
    EXPECT_EQ(lounge.waiter_entering[c.waiter], c.entering_after) << c.name;
    EXPECT_EQ(lounge.waiter_leaving[c.waiter], c.leaving_after) << c.name;
    // A walk-out must also have set the way out.
    if (c.leaving_after) {
      const WalkerRecord& w = c.waiter == DRINK_WAITER ? lounge.drink_waiter : lounge.item_waiter;
      EXPECT_EQ(w.target_table, 1) << c.name;
      EXPECT_EQ(w.target_step, 10) << c.name;
    }
  }
}

TEST_F(WalkersTest, TheIntroHoldsTheDrinkWaitersLeaveStamp) {
  // Any non-zero state holds the schedule, so 2, after the tour, does so as well as 1.
  lounge.intro_state = 2;
  tick_count = 1234;
  ScheduleDrinkWaiter();
  EXPECT_EQ(lounge.drink_leave_time, 1234);
}

// Two steps need both conditions, so each is dropped once: drunk at table 2, then sober at table
// 3. The targets equal the tables, which keeps the routes out of it.
TEST_F(WalkersTest, DrunkHeroSpinsAtTableThree) {
  StartPlay();
  lounge.hero_walker = WalkerRecord{3, 5, 3, 0};
  lounge.drunk_state = 1;
  MoveHero();
  EXPECT_EQ(lounge.hero_walker.step, 7);
  lounge.hero_walker = WalkerRecord{2, 5, 2, 0};
  MoveHero();
  EXPECT_EQ(lounge.hero_walker.step, 6);  // only at table 3
  lounge.drunk_state = 0;
  lounge.hero_walker = WalkerRecord{3, 5, 3, 0};
  MoveHero();
  EXPECT_EQ(lounge.hero_walker.step, 6);
}

// Where the drawn waiter's top-left corner lands: the first pixel of its
// colour, scanning rows from the top.
struct Corner {
  // Stays -1 when the colour is nowhere on screen, so a missing picture fails the comparison.
  int x = -1, y = -1;
};
// The picture is a solid rectangle, so the first hit is its corner. A picture cut at the left edge
// reports x 0, not its negative position.
Corner DrawnCorner(uint8_t colour) {
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++)
      if (WorkColourAt(x, y) == colour) return {x, y};
  return {};
}

// All frames get the same colour, so the drawing tests check positions and not which frame is
// shown.
void SolidWaiters() {
  for (auto& frame : buffers.waiter_frames) SolidPicture(frame, 6, 48, 9);
}

// Every circuit step puts the waiter at the table's base plus that step's
// offset: table 2 (113, 48) circles the normal way, table 3 (49, 80) the
// mirrored way.
TEST_F(WalkersTest, WaitersStandWhereTheirCircuitsPutThem) {
  // The offsets are written out here instead of read from waiter_circuits, so a changed entry
  // there fails the test.
  const int normal[16][2] = {{49, 30}, {74, 31}, {93, 25}, {103, 19}, {102, 11}, {104, 5}, {96, 1}, {80, -3},
                             {58, -3}, {37, -3}, {21, 0},  {7, 7},    {0, 10},   {0, 17},  {12, 26}, {26, 32}};
  const int mirrored[16][2] = {{51, 30}, {26, 31}, {7, 25},  {-3, 19}, {-2, 11}, {-4, 5},  {4, 1},   {20, -3},
                               {42, -3}, {65, -3}, {79, 0},  {93, 7},  {100, 10}, {100, 17}, {88, 26}, {74, 32}};
  SolidWaiters();
  StartPlay();
  for (int step = 0; step < 16; step++) {
    // The arrays decay to pointers to pairs, which lets both fit one tuple type.
    for (const auto& [table, base_x, base_y, offsets] :
         {std::tuple{2, 113, 48, normal}, std::tuple{3, 49, 80, mirrored}}) {
      // Cleared each time, or the scan could find an earlier waiter.
      std::memset(WorkBuffer, 0, sizeof WorkBuffer);
      lounge.drink_waiter = WalkerRecord{static_cast<int16_t>(table), static_cast<int16_t>(step), 0, 0};
      DrawDrinkWaiter();
      const Corner at = DrawnCorner(9);
      EXPECT_EQ(at.x, base_x + offsets[step][0]) << "table " << table << " step " << step;
      EXPECT_EQ(at.y, base_y + offsets[step][1]) << "table " << table << " step " << step;
    }
  }
}

// The three enter pictures, then the waiter walks on from table 1, step 15.
TEST_F(WalkersTest, AWaiterEntersInThreePicturesAndWalksOnFromStepFifteen) {
  SolidWaiters();
  StartPlay();
  lounge.waiter_entering[ITEM_WAITER] = 1;
  // Step 10 must have no effect on the enter pictures, which have fixed places, and is replaced by
  // 15 at the third.
  lounge.item_waiter = WalkerRecord{1, 10, 1, 10};
  const Corner enter[3] = {{0, 67}, {0, 75}, {16, 82}};  // the first at x -16, cut at the edge
  for (const Corner& expected : enter) {
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    DrawItemWaiter();
    const Corner at = DrawnCorner(9);
    EXPECT_EQ(at.x, expected.x);
    EXPECT_EQ(at.y, expected.y);
  }
  EXPECT_EQ(lounge.waiter_entering[ITEM_WAITER], 0);
  EXPECT_EQ(lounge.item_waiter.table, 1);
  EXPECT_EQ(lounge.item_waiter.step, 15);
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  DrawItemWaiter();
  const Corner at = DrawnCorner(9);
  // Table 1 is not mirrored: base (-15, 48) plus (26, 32) gives (11, 80).
  EXPECT_EQ(at.x, -15 + 26);
  EXPECT_EQ(at.y, 48 + 32);
}

// A direction without a table must change nothing, not even the delay. Up from table 1 is 0; it
// sets the target table and delay but keeps target step 15.
TEST_F(WalkersTest, TableChoice) {
  StartPlay();
  lounge.hero_walker = WalkerRecord{1, 4, 3, 15};
  ChooseTargetTable(DIR_DOWN);  // nothing below table 1
  EXPECT_EQ(lounge.hero_walker.target_table, 3);
  EXPECT_EQ(lounge.choice_delay, 0);
  ChooseTargetTable(DIR_UP);
  EXPECT_EQ(lounge.hero_walker.target_table, 0);
  EXPECT_EQ(lounge.hero_walker.target_step, 15);
  EXPECT_EQ(lounge.choice_delay, 6);
}

// Step 2 is place 0 of table 2, slot 8. The key is held during both draws, so hero_hidden alone
// makes the difference.
TEST_F(WalkersTest, PickUpControlIsReadOnlyWhileTheHeroShows) {
  StartPlay();
  lounge.hero_walker = WalkerRecord{2, 2, 2, 0};
  lounge.item_slots[2 * 4 + 0] = SLOT_ITEM;
  lounge.items_on_tables = 2;
  lounge.items_per_table[2] = 1;
  KeyTable[SCAN_SPACE] = 0xFF;
  lounge.hero_hidden = 1;
  DrawHeroWalker();
  EXPECT_EQ(lounge.item_slots[8], SLOT_ITEM);
  lounge.hero_hidden = 0;
  DrawHeroWalker();
  EXPECT_EQ(lounge.item_slots[8], SLOT_EMPTY);
  EXPECT_EQ(lounge.items_on_tables, 1);
}

TEST_F(WalkersTest, FireButtonPicksUpWithTheJoystick) {
  StartPlay();
  lounge.hero_walker = WalkerRecord{2, 6, 2, 0};
  lounge.item_slots[2 * 4 + 1] = SLOT_ITEM;
  lounge.items_on_tables = 1;
  pc::SetButton(0, true);
  DrawHeroWalker();  // keyboard chosen: the button is not read
  EXPECT_EQ(lounge.item_slots[9], SLOT_ITEM);
  // A non-zero centre is what marks the joystick as in use; the held button then counts.
  joy_centre_x = 400;
  DrawHeroWalker();
  EXPECT_EQ(lounge.item_slots[9], SLOT_EMPTY);
  // It was the last item, so the pick-up also wins.
  EXPECT_EQ(lounge.all_cleared, 1);
}

}  // namespace
}  // namespace lounge

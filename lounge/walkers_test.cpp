// The table graph, the walkers' moves and arrivals, the waiters' duty
// schedules and the table choice.
#include "lounge/walkers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/handlers.h"
#include "lounge/lounge_test_support.h"
#include "lounge/table_graph.h"

namespace lounge {

using namespace test;
namespace {

using WalkersTest = LoungeTest;

// Indexed by direction value, so the array relies on DIR_DOWN, DIR_UP, DIR_LEFT and DIR_RIGHT
// being 0 to 3 in that order. Renumbering them means reordering the array.
int Opposite(int direction) {
  static constexpr int OPPOSITE[4] = {DIR_UP, DIR_DOWN, DIR_RIGHT, DIR_LEFT};
  return OPPOSITE[direction];
}

// Looks from a to b only. That the link also holds from b to a is what
// EveryDirectionLeadsBackTheOppositeWay checks.
bool Neighbours(int a, int b) {
  for (int d = 0; d < 4; d++)
    if (direction_table[a][d] == b) return true;
  return false;
}

double Distance(TablePosition a, TablePosition b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(TableGraphTest, EveryDirectionLeadsBackTheOppositeWay) {
  for (int t = 0; t < TABLES; t++) {
    for (int d = 0; d < 4; d++) {
      const uint8_t n = direction_table[t][d];
      if (n == NO_TABLE) continue;
      // Table 0 leads down to table 1, for example, so table 1 has to lead up to table 0.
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
        // NEVER as the target step keeps an arrival from drawing a new target in the middle of the
        // walk.
        w = WalkerRecord{static_cast<int16_t>(from), start, static_cast<int16_t>(to), NEVER};
        int frames = 0;
        // The longest way has three table changes, such as 0 to 1 to 3 to 5, and each comes within
        // one circuit, so 96 moves are ample. The limit ends the loop if a route goes in circles,
        // and the check after it then reports the case. When from equals to, the loop does not
        // run.
        while (w.table != to && frames < 6 * CIRCUIT_STEPS) {
          const WalkerRecord before = w;
          MoveDrinkWaiter();
          frames++;
          if (w.table == before.table) continue;
          ASSERT_TRUE(Neighbours(before.table, w.table)) << from << " to " << to;
          // The position just before the change and the one it changes to lie a step apart.
          const WalkerRecord changed{w.table, static_cast<int16_t>((w.step + 15) % 16), 0, 0};
          // The move changed table and then advanced once, so the entry step is one back from
          // w.step. Adding 15 modulo 16 does that without going negative: 7 gives 6, and 0 gives
          // 15. From table 1 step 0 at (34, 78) to table 3 step 6 at (53, 81) is about 19 pixels,
          // within the limit of 30.
          EXPECT_LT(Distance(WalkerPosition(before, waiter_circuits), WalkerPosition(changed, waiter_circuits)), 30.0)
              << "from " << before.table << " step " << before.step << " to " << changed.table;
        }
        EXPECT_EQ(w.table, to) << "from " << from << " step " << start;
      }
    }
  }
}

// One call of MoveDrinkWaiter, as the state before and after it. The records read table, step,
// target table, target step, and the numbers beside them are the leaving and away flags.
struct MoveCase {
  const char* name;
  WalkerRecord start;
  uint8_t leaving;
  WalkerRecord after;
  uint8_t leaving_after;
  uint8_t away_after;
};

TEST_F(WalkersTest, WaiterMoves) {
  // A changed table shows the entry step plus one: table 1 step 0 enters table 3 at 6 and ends at
  // 7, and table 6 step 10 enters at 15 and wraps to 0. In the arrival case 9402h AND 7 gives
  // table 2 and 0194h AND 15 gives step 4. The case that passes its target while walking out keeps
  // that target, which shows that leaving 1 suppresses the draw.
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
    // Seeded anew for each case, so that the arrival case gets the same two numbers wherever it
    // stands in the list.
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

TEST_F(WalkersTest, EnteringOrAwayWaitersStandStill) {
  StartPlay();
  lounge.waiter_entering[ITEM_WAITER] = 1;
  lounge.item_waiter = WalkerRecord{2, 3, 4, 0};
  MoveItemWaiter();
  EXPECT_EQ(lounge.item_waiter.step, 3);
  // The entering flag is taken back before away is set, so that each flag is shown to hold the
  // waiter by itself.
  lounge.waiter_entering[ITEM_WAITER] = 0;
  lounge.waiter_away[ITEM_WAITER] = 1;
  MoveItemWaiter();
  EXPECT_EQ(lounge.item_waiter.step, 3);
}

TEST_F(WalkersTest, ADrawOfSevenSendsTheWaiterRoundAgain) {
  StartPlay();
  lounge.item_waiter = WalkerRecord{4, 9, 4, 9};
  random_state = StateGiving(7);
  MoveItemWaiter();
  EXPECT_EQ(lounge.item_waiter.target_table, 4);
  EXPECT_EQ(lounge.item_waiter.target_step, 9);
  // A draw of 7 leaves OnWaiterArrived early, but MoveWaiter still advances. Without that step the
  // waiter would stand on its target and draw again in the next frame.
  EXPECT_EQ(lounge.item_waiter.step, 10);
}

// Both waiters enter in three frames and tour tables 1 to 6, arriving at
// step 15 of each, then walk out through table 1, step 10.
TEST_F(WalkersTest, FirstTourVisitsEveryTableThenLeaves) {
  // StartPlay is not called here, because the test needs the state in which the item waiter is
  // still entering and on its first tour.
  std::vector<WalkerRecord> arrivals;
  int frames = 0;
  // The frame limit ends the loop if the waiter never gets away; the checks on the arrivals then
  // fail instead of the test hanging.
  while (lounge.waiter_away[ITEM_WAITER] == 0 && frames < 1000) {
    DrawItemWaiter();
    // Copied before the move, since MoveItemWaiter both sets a new target and steps on, and the
    // place of arrival would be lost.
    const WalkerRecord before = lounge.item_waiter;
    const uint16_t count = lounge.item_tour_count;
    const uint16_t tour = lounge.item_tour;
    MoveItemWaiter();
    // Arrivals 1 to 6 raise the count. The seventh puts it back to 0 and sets item_tour to 2, so a
    // change in either value marks an arrival.
    if (lounge.item_tour_count != count || lounge.item_tour != tour) arrivals.push_back(before);
    frames++;
  }
  // The first arrival comes at once: the waiter enters at its target.
  const int16_t tables[] = {1, 1, 2, 3, 4, 5, 6};
  // An ASSERT, because the loop below indexes seven entries. Table 1 is listed twice: the arrival
  // on entering makes the count 1, which names table 1 again, so the waiter first walks one full
  // circuit there.
  ASSERT_EQ(arrivals.size(), 7u);
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(arrivals[i].table, tables[i]) << i;
    EXPECT_EQ(arrivals[i].step, 15) << i;
  }
  EXPECT_EQ(lounge.item_tour, 2);
  EXPECT_EQ(lounge.item_waiter.table, 1);
  EXPECT_EQ(lounge.item_waiter.step, 10);
  EXPECT_EQ(lounge.waiter_leaving[ITEM_WAITER], 2);  // the leave animation follows
  // Each draw shows one leave picture, and the fourth sets leaving back to 0 while away stays 1.
  for (int i = 0; i < 4; i++) DrawItemWaiter();
  EXPECT_EQ(lounge.waiter_leaving[ITEM_WAITER], 0);
  EXPECT_EQ(lounge.waiter_away[ITEM_WAITER], 1);
}

// One call of a schedule function. The away flag selects which rule is tested: 1 tests the return,
// 0 the walk out.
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

TEST_F(WalkersTest, DutySchedules) {
  // One second is 256 ticks, so 9 seconds are 2304. Each limit is tried at the exact tick, and the
  // drink waiter's two limits and the item waiter's time at work also one tick before it. The last
  // two cases wait 60 seconds, far past the limits, so that the intro or the drunk state alone can
  // be what holds the waiter.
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
    // Time differences must hold in 16 bits: for the 23 second case 0xF000 plus 0x1700 becomes
    // 0x0700, and subtracting the stamp still gives 0x1700.
    tick_count = static_cast<uint16_t>(0xF000 + c.since);  // across the wrap
    // Picks the stamp that the tested branch reads: the leave time for a waiter that is away,
    // otherwise the start of work. Setting the other one would leave the result to whatever
    // StartPlay put there.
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
    // WalkOut is the step that sets this target, so it is checked just in the cases that expect a
    // walk out.
    if (c.leaving_after) {
      const WalkerRecord& w = c.waiter == DRINK_WAITER ? lounge.drink_waiter : lounge.item_waiter;
      EXPECT_EQ(w.target_table, 1) << c.name;
      EXPECT_EQ(w.target_step, 10) << c.name;
    }
  }
}

TEST_F(WalkersTest, TheIntroHoldsTheDrinkWaitersLeaveStamp) {
  // State 2 is what the drink waiter's last arrival of the first tour leaves behind. The stamp has
  // to follow the clock from then on, or the time spent in the rest of the intro would count as
  // time away.
  lounge.intro_state = 2;
  tick_count = 1234;
  ScheduleDrinkWaiter();
  EXPECT_EQ(lounge.drink_leave_time, 1234);
}

TEST_F(WalkersTest, DrunkHeroSpinsAtTableThree) {
  StartPlay();
  // The target is the hero's own table, so no route change interferes and the difference in step
  // is the speed alone: 5 to 7 when spinning, 5 to 6 otherwise.
  lounge.hero_walker = WalkerRecord{3, 5, 3, 0};
  lounge.drunk_state = 1;
  MoveHero();
  EXPECT_EQ(lounge.hero_walker.step, 7);
  lounge.hero_walker = WalkerRecord{2, 5, 2, 0};
  MoveHero();
  EXPECT_EQ(lounge.hero_walker.step, 6);  // only at table 3
  // Table 3 again but sober, so that together the three parts show that both conditions are
  // needed.
  lounge.drunk_state = 0;
  lounge.hero_walker = WalkerRecord{3, 5, 3, 0};
  MoveHero();
  EXPECT_EQ(lounge.hero_walker.step, 6);
}

// Where the drawn waiter's top-left corner lands: the first pixel of its
// colour, scanning rows from the top.
struct Corner {
  // Both values stay -1 when the colour is not found, which is how a test sees that nothing was
  // drawn.
  int x = -1, y = -1;
};
// For a solid rectangle the first hit is its top-left visible pixel. A picture cut at the left
// edge therefore reports x as 0 and not its own negative x.
Corner DrawnCorner(uint8_t colour) {
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++)
      if (WorkColourAt(x, y) == colour) return {x, y};
  return {};
}

// Fills the waiter frames with colour 9 at 6 by 48, the width counting 8 pixels a unit and so
// giving 48 pixels. With solid pictures the corner found does not depend on which frame was
// chosen.
void SolidWaiters() {
  for (auto& frame : buffers.waiter_frames) SolidPicture(frame, 6, 48, 9);
}

// Every circuit step puts the waiter at the table's base plus that step's
// offset: table 2 (113, 48) circles the normal way, table 3 (49, 80) the
// mirrored way.
TEST_F(WalkersTest, WaitersStandWhereTheirCircuitsPutThem) {
  const int normal[16][2] = {{49, 30}, {74, 31}, {93, 25}, {103, 19}, {102, 11}, {104, 5}, {96, 1},  {80, -3},
                             {58, -3}, {37, -3}, {21, 0},  {7, 7},    {0, 10},   {0, 17},  {12, 26}, {26, 32}};
  // The y values match the normal circuit, and x is 100 minus the normal x, except at step 9,
  // where 37 stands against 65.
  const int mirrored[16][2] = {{51, 30}, {26, 31}, {7, 25}, {-3, 19}, {-2, 11},  {-4, 5},   {4, 1},   {20, -3},
                               {42, -3}, {65, -3}, {79, 0}, {93, 7},  {100, 10}, {100, 17}, {88, 26}, {74, 32}};
  SolidWaiters();
  StartPlay();
  for (int step = 0; step < 16; step++) {
    // At these two tables the corners lie inside the screen at all 16 steps, with x from 45 to
    // 217, so DrawnCorner finds the true corner and no case for a cut picture is needed.
    for (const auto& [table, base_x, base_y, offsets] :
         {std::tuple{2, 113, 48, normal}, std::tuple{3, 49, 80, mirrored}}) {
      // Cleared before each draw, as DrawnCorner would otherwise find the corner of an earlier
      // position.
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
  // Starts at step 10 so that the step 15 checked below can come only from the end of the
  // entrance.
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
  // Table 1 has its base at (-15, 48) and step 15 the offset (26, 32), so the corner is at (11,
  // 80).
  EXPECT_EQ(at.x, -15 + 26);
  EXPECT_EQ(at.y, 48 + 32);
}

TEST_F(WalkersTest, TableChoice) {
  StartPlay();
  lounge.hero_walker = WalkerRecord{1, 4, 3, 15};
  ChooseTargetTable(DIR_DOWN);  // nothing below table 1
  // A direction without a table must leave both the target and the delay alone, so a useless key
  // press does not hold up the next choice.
  EXPECT_EQ(lounge.hero_walker.target_table, 3);
  EXPECT_EQ(lounge.choice_delay, 0);
  ChooseTargetTable(DIR_UP);
  EXPECT_EQ(lounge.hero_walker.target_table, 0);
  // Choosing a table changes the target table and leaves the step from the starting record.
  EXPECT_EQ(lounge.hero_walker.target_step, 15);
  EXPECT_EQ(lounge.choice_delay, 6);
}

TEST_F(WalkersTest, PickUpControlIsReadOnlyWhileTheHeroShows) {
  StartPlay();
  lounge.hero_walker = WalkerRecord{2, 2, 2, 0};
  // Each table has four slots, so slot 0 of table 2 is index 8.
  lounge.item_slots[2 * 4 + 0] = SLOT_ITEM;
  // Counted as 2 although one slot is filled, so that the pick-up leaves 1 and does not clear the
  // last item.
  lounge.items_on_tables = 2;
  lounge.items_per_table[2] = 1;
  KeyTable[SCAN_SPACE] = 0xFF;
  lounge.hero_hidden = 1;
  // The space key is already held here. DrawHeroWalker returns before reading it, so the item has
  // to stay.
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
  // The button stays pressed for both draws. What changes between them is joy_centre_x, and its
  // being nonzero is what makes DrawHeroWalker read the port.
  pc::SetButton(0, true);
  DrawHeroWalker();  // keyboard chosen: the button is not read
  EXPECT_EQ(lounge.item_slots[9], SLOT_ITEM);
  joy_centre_x = 400;
  DrawHeroWalker();
  EXPECT_EQ(lounge.item_slots[9], SLOT_EMPTY);
  // The item taken was the last one counted, so this pick-up also reports the tables as cleared.
  EXPECT_EQ(lounge.all_cleared, 1);
}

// Frame numbers of the sheets as the buffers hold them: pena16 (A, 16
// frames), penb15 (B), penc15 (C) in a row; toblft (L, 19), tobrgt (R).
int WaiterFrame(const char* name) {
  // The sheets start at 0, 16 and 31, so A12 is frame 12, B4 is 20 and C4 is 35.
  const int first = name[0] == 'A' ? 0 : name[0] == 'B' ? 16 : 31;
  return first + std::atoi(name + 1);
}
// The R sheet starts after the 19 frames of L, so R7 is frame 26.
int HeroFrame(const char* name) { return (name[0] == 'R' ? 19 : 0) + std::atoi(name + 1); }

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Bases and mirroring are written out here rather than read from the table graph, so a wrong entry
// there shows up as a difference. An expected corner is the base plus the circuit offset for the
// step.
const int TABLE_BASE[7][2] = {{49, 16}, {-15, 48}, {113, 48}, {49, 80}, {177, 80}, {-15, 112}, {113, 112}};
const bool MIRRORED[7] = {true, false, false, true, true, false, false};

// Every table and step: the waiter's picture by identity, where its
// record puts it, and in the composed frame its corner where it lies
// inside the row.
TEST_F(WalkersTest, EveryTableAndStepGivesTheWaiterItsPictureAndPlace) {
  const char* frames[7] = {
      "A0 A1 B0 B1 B2 B3 A6 A7 A8 A9 A10 A11 A12 B4 B5 B6",     "B7 B8 C8 C9 C10 C11 B13 B14 C0 C1 C2 C3 C4 C5 C6 C7",
      "B7 B8 C8 C9 C10 C11 B13 B14 C0 C1 C2 C3 C4 C12 C13 C14", "A0 A1 B0 B1 B2 B3 A6 A7 A8 A9 A10 A11 A12 B4 B5 B6",
      "A0 A1 B0 B1 B2 B3 A6 A7 A8 A9 A10 A11 A12 A13 A14 A15",  "B7 B8 B9 B10 B11 B12 B13 B14 C0 C1 C2 C3 C4 C5 C6 C7",
      "B7 B8 B9 B10 B11 B12 B13 B14 C0 C1 C2 C3 C4 C5 C6 C7",
  };
  const int circuits[2][16][2] = {
      {{49, 30},
       {74, 31},
       {93, 25},
       {103, 19},
       {102, 11},
       {104, 5},
       {96, 1},
       {80, -3},
       {58, -3},
       {37, -3},
       {21, 0},
       {7, 7},
       {0, 10},
       {0, 17},
       {12, 26},
       {26, 32}},
      {{51, 30},
       {26, 31},
       {7, 25},
       {-3, 19},
       {-2, 11},
       {-4, 5},
       {4, 1},
       {20, -3},
       {42, -3},
       {65, -3},
       {79, 0},
       {93, 7},
       {100, 10},
       {100, 17},
       {88, 26},
       {74, 32}},
  };
  SolidWaiters();
  StartPlay();
  for (int table = 0; table < 7; table++) {
    const std::vector<std::string> names = Words(frames[table]);
    // An ASSERT, since the loop below reads 16 names and a miscounted row would otherwise be read
    // past its end.
    ASSERT_EQ(names.size(), 16u);
    for (int step = 0; step < 16; step++) {
      SCOPED_TRACE("table " + std::to_string(table) + " step " + std::to_string(step));
      std::memset(WorkBuffer, 0, sizeof WorkBuffer);
      lounge.drink_waiter = WalkerRecord{static_cast<int16_t>(table), static_cast<int16_t>(step), 0, 0};
      DrawDrinkWaiter();
      // The flag is used as an index: false picks the normal circuit in row 0, true the mirrored
      // one in row 1.
      const int x = TABLE_BASE[table][0] + circuits[MIRRORED[table]][step][0];
      const int y = TABLE_BASE[table][1] + circuits[MIRRORED[table]][step][1];
      const SpriteRecord& s = lounge.waiter_sprite;
      EXPECT_EQ(s.seg, buffers.waiter_frames[WaiterFrame(names[step].c_str())]) << names[step];
      EXPECT_EQ(s.x, x);
      EXPECT_EQ(s.y, y);
      EXPECT_EQ(s.w, 6);
      EXPECT_EQ(s.h, 48);
      // Four times 6 times 48 is 1152, or 0x480.
      EXPECT_EQ(s.mask_off, 0x480);
      // Table 1 and table 5 have a base x of -15, so at some steps the corner is off the screen
      // and the right-hand column is checked instead.
      if (x >= 0) {
        const Corner at = DrawnCorner(9);
        EXPECT_EQ(at.x, x);
        EXPECT_EQ(at.y, y);
        EXPECT_EQ(WorkColourAt(std::min(x + 47, 319), y + 47), 9);
        // Table 4 reaches this case: step 11 puts the waiter at x 270, the last position drawn
        // unclipped, and step 12 at 277, where the picture would end at pixel 324.
        if (x + 47 > 319) {
          EXPECT_EQ(WorkColourAt(0, y + 1), 0);  // cut at the edge, not carried into the next row
        }
      } else {
        EXPECT_EQ(WorkColourAt(x + 47, y + 47), 9);  // the part inside the row
        EXPECT_EQ(WorkColourAt(x + 48, y + 47), 0);
      }
    }
  }
}

// The hero likewise, with the picture's size by step.
TEST_F(WalkersTest, EveryTableAndStepGivesTheHeroItsPictureSizeAndPlace) {
  const char* frames[7] = {
      "R0 R1 R16 R17 R4 R5 R6 R7 R8 R9 R10 R11 R12 R18 R14 R15",
      "L0 L1 L16 L17 L4 L5 L6 L7 L8 L9 L10 L11 L12 L13 L14 L15",
      "L0 L1 L16 L17 L4 L5 L6 L7 L8 L9 L10 L11 L12 L18 L14 L15",
      "R0 R1 R16 R17 R4 R5 R6 R7 R8 R9 R10 R11 R12 R18 R14 R15",
      "R0 R1 R16 R17 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13 R14 R15",
      "L0 L1 L2 L3 L4 L5 L6 L7 L8 L9 L10 L11 L12 L13 L14 L15",
      "L0 L1 L2 L3 L4 L5 L6 L7 L8 L9 L10 L11 L12 L13 L14 L15",
  };
  const int circuits[2][16][2] = {
      {{39, 13},
       {55, 13},
       {71, 13},
       {87, 13},
       {95, 13},
       {87, 5},
       {87, -4},
       {71, -4},
       {63, -12},
       {47, -12},
       {39, -12},
       {23, -12},
       {15, -4},
       {23, -4},
       {15, -4},
       {23, 13}},
      {{31, 13},
       {31, 13},
       {31, 13},
       {15, 13},
       {23, 13},
       {15, 5},
       {15, -4},
       {15, -4},
       {39, -12},
       {39, -12},
       {63, -12},
       {63, -12},
       {87, -3},
       {95, -3},
       {71, -3},
       {79, 13}},
  };
  // Width in units of 8 pixels, then height in rows. The size goes by step alone, whichever sheet
  // the picture comes from.
  const int sizes[16][2] = {{10, 56}, {8, 56}, {6, 56}, {6, 48}, {4, 40}, {6, 48}, {6, 48}, {8, 32},
                            {6, 32},  {8, 32}, {6, 64}, {8, 64}, {6, 64}, {4, 72}, {8, 72}, {6, 56}};
  StartPlay();
  for (int table = 0; table < 7; table++) {
    const std::vector<std::string> names = Words(frames[table]);
    ASSERT_EQ(names.size(), 16u);
    for (int step = 0; step < 16; step++) {
      SCOPED_TRACE("table " + std::to_string(table) + " step " + std::to_string(step));
      const int w = sizes[step][0], h = sizes[step][1];
      uint8_t* picture = buffers.hero_frames[HeroFrame(names[step].c_str())];
      // Just the expected picture is made solid, at the size of this step, so another picture
      // would not give the colour at the corners. It is blanked again at the end of the step.
      SolidPicture(picture, w, h, 10);
      std::memset(WorkBuffer, 0, sizeof WorkBuffer);
      lounge.hero_walker = WalkerRecord{static_cast<int16_t>(table), static_cast<int16_t>(step), 0, 0};
      DrawHeroWalker();
      const int x = TABLE_BASE[table][0] + circuits[MIRRORED[table]][step][0];
      const int y = TABLE_BASE[table][1] + circuits[MIRRORED[table]][step][1];
      const SpriteRecord& s = lounge.hero_walker_sprite;
      EXPECT_EQ(s.seg, picture) << names[step];
      EXPECT_EQ(s.x, x);
      EXPECT_EQ(s.y, y);
      EXPECT_EQ(s.w, w);
      EXPECT_EQ(s.h, h);
      // The offset changes with the step: 10 by 56 gives 2240 and 4 by 40 gives 640.
      EXPECT_EQ(s.mask_off, 4 * w * h);
      // The last column and row that belong to the picture. The pixels just beyond them are
      // checked to be empty, which catches a size that is too large.
      const int right = x + 8 * w - 1, bottom = y + h - 1;
      if (x >= 0) {
        EXPECT_EQ(WorkColourAt(x, y), 10);
      }
      // At table 1 step 12 the hero stands at x 0, where there is no pixel to the left in the same
      // row.
      if (x > 0) {
        EXPECT_EQ(WorkColourAt(x - 1, y), 0);
      }
      EXPECT_EQ(WorkColourAt(right, bottom), 10);
      EXPECT_EQ(WorkColourAt(right + 1, bottom), 0);
      EXPECT_EQ(WorkColourAt(right, bottom + 1), 0);
      EXPECT_EQ(WorkColourAt(right, y - 1), 0);
      SolidPicture(picture, w, h, 0);
    }
  }
}

// The enter and leave animations: which picture, and where, frame by frame.
TEST_F(WalkersTest, EnterAndLeavePicturesStandBesideTableOne) {
  struct Step {
    const char* picture;
    int x, y;
  };
  const Step enter[3] = {{"C4", -16, 67}, {"C5", 0, 75}, {"C6", 16, 82}};
  const Step leave[4] = {{"A12", 0, 62}, {"A13", -16, 71}, {"A14", -24, 75}, {"B13", -40, 67}};
  SolidWaiters();
  StartPlay();
  // The right-hand column is tested because the left one can be off the screen: the last leave
  // picture is at x -40, which leaves pixels 0 to 7 of the row.
  auto check = [](const Step& step) {
    const SpriteRecord& s = lounge.waiter_sprite;
    EXPECT_EQ(s.seg, buffers.waiter_frames[WaiterFrame(step.picture)]) << step.picture;
    EXPECT_EQ(s.x, step.x) << step.picture;
    EXPECT_EQ(s.y, step.y) << step.picture;
    // The right-hand column, inside the row for every step.
    EXPECT_EQ(WorkColourAt(step.x + 47, step.y), 9) << step.picture;
    EXPECT_EQ(WorkColourAt(step.x + 47, step.y + 47), 9) << step.picture;
    EXPECT_EQ(WorkColourAt(step.x + 48, step.y), 0) << step.picture;
    EXPECT_EQ(WorkColourAt(step.x + 47, step.y - 1), 0) << step.picture;
    EXPECT_EQ(WorkColourAt(step.x + 47, step.y + 48), 0) << step.picture;
  };
  lounge.waiter_entering[DRINK_WAITER] = 1;
  // A tick value set just before the entrance, so that the stamp checked afterwards can be traced
  // to it.
  tick_count = 4321;
  for (const Step& step : enter) {
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    DrawDrinkWaiter();
    check(step);
  }
  EXPECT_EQ(lounge.drink_work_start, 4321);  // its work time runs from the entrance
  lounge.drink_waiter = WalkerRecord{1, 10, 1, 10};
  // The pair of flags that MoveWaiter sets at the exit. The leave pictures must show although away
  // is already 1.
  lounge.waiter_leaving[DRINK_WAITER] = 2;
  lounge.waiter_away[DRINK_WAITER] = 1;
  for (const Step& step : leave) {
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    DrawDrinkWaiter();
    check(step);
  }
  std::memset(WorkBuffer, 0, sizeof WorkBuffer);
  // The fourth leave picture has set leaving back to 0, so away alone now decides and no pixel of
  // the waiter appears.
  DrawDrinkWaiter();  // away: nothing
  EXPECT_EQ(DrawnCorner(9).x, -1);
}

// The route table cell by cell: from each table towards each target the
// walker changes to the next table at the switch step, arriving at the new
// step, and not a step before; "never" keeps it circling.
TEST_F(WalkersTest, EveryRouteChangesTableAtItsSwitchStep) {
  // No step equals 0xFF, so an entry with it keeps the walker at its table.
  constexpr int N = 0xFF;
  // Rows are the current table and columns the target; a cell holds the next table, the switch
  // step and the entry step. From table 0 to 5, for instance, the cell leads to table 1, left at
  // step 0 and entered at step 6.
  const int route[7][7][3] = {
      {{0, N, 0}, {1, 0, 6}, {2, 14, 11}, {1, 0, 6}, {2, 14, 11}, {1, 0, 6}, {2, 14, 11}},
      {{0, 5, 1}, {1, N, 0}, {0, 5, 1}, {3, 0, 6}, {3, 0, 6}, {3, 0, 6}, {3, 0, 6}},
      {{0, 9, 15}, {0, 9, 15}, {2, N, 0}, {3, 14, 11}, {4, 0, 6}, {3, 14, 11}, {4, 0, 6}},
      {{1, 5, 1}, {1, 5, 1}, {2, 9, 15}, {3, N, 0}, {6, 14, 11}, {5, 0, 6}, {6, 14, 11}},
      {{2, 5, 1}, {2, 5, 1}, {2, 5, 1}, {6, 0, 6}, {4, N, 0}, {6, 0, 6}, {6, 0, 6}},
      {{3, 6, 1}, {3, 6, 1}, {3, 6, 1}, {3, 6, 1}, {3, 6, 1}, {5, N, 0}, {3, 6, 1}},
      {{4, 5, 1}, {3, 9, 15}, {4, 5, 1}, {3, 9, 15}, {4, 5, 1}, {3, 10, 15}, {6, N, 0}},
  };
  StartPlay();
  for (int from = 0; from < 7; from++) {
    for (int to = 0; to < 7; to++) {
      SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
      const int next = route[from][to][0], at = route[from][to][1], arrive = route[from][to][2];
      WalkerRecord& hero = lounge.hero_walker;
      if (at == N) {
        hero = WalkerRecord{static_cast<int16_t>(from), 0, static_cast<int16_t>(to), 0};
        // Sixteen moves make one full circuit, so each step meets the route entry once and the
        // hero ends at step 0 again.
        for (int i = 0; i < 16; i++) MoveHero();
        EXPECT_EQ(hero.table, from);
        EXPECT_EQ(hero.step, 0);
        continue;
      }
      hero =
          WalkerRecord{static_cast<int16_t>(from), static_cast<int16_t>((at + 15) % 16), static_cast<int16_t>(to), 0};
      // The hero starts one step before the switch. The route is looked up before the advance, so
      // this move just brings him to the switch step and the table must not change yet.
      MoveHero();
      EXPECT_EQ(hero.table, from);
      EXPECT_EQ(hero.step, at);
      MoveHero();
      EXPECT_EQ(hero.table, next);
      // The second move enters the new table and advances in the same call, so an entry at 15
      // shows as step 0.
      EXPECT_EQ(hero.step, (arrive + 1) % 16);
      // A waiter follows the same table.
      lounge.item_waiter =
          WalkerRecord{static_cast<int16_t>(from), static_cast<int16_t>(at), static_cast<int16_t>(to), 99};
      // The waiter starts right at the switch step and so needs one move. Its target step 99
      // matches no step, which keeps an arrival from drawing another target.
      MoveItemWaiter();
      EXPECT_EQ(lounge.item_waiter.table, next);
      EXPECT_EQ(lounge.item_waiter.step, (arrive + 1) % 16);
    }
  }
}

// The table choice cell by cell: down, up, left, right from every table.
TEST_F(WalkersTest, EveryDirectionChoosesTheTableOfTheGraph) {
  constexpr int X = -1;
  const int neighbour[7][4] = {{1, X, X, 2}, {X, 0, X, 3}, {3, X, 0, 4}, {5, 2, 1, 6},
                               {6, X, 2, X}, {X, 3, X, X}, {X, 4, 3, X}};
  StartPlay();
  for (int table = 0; table < 7; table++) {
    for (int d = 0; d < 4; d++) {
      // Target table 9 is outside the graph, so a target left unchanged cannot be mistaken for one
      // that was chosen.
      lounge.hero_walker = WalkerRecord{static_cast<int16_t>(table), 4, 9, 11};
      lounge.choice_delay = 0;
      ChooseTargetTable(d);
      const int want = neighbour[table][d];
      EXPECT_EQ(lounge.hero_walker.target_table, want == X ? 9 : want) << "table " << table << " direction " << d;
      EXPECT_EQ(lounge.choice_delay, want == X ? 0 : 6) << "table " << table << " direction " << d;
      EXPECT_EQ(lounge.hero_walker.target_step, 11);
      EXPECT_EQ(lounge.hero_walker.table, table);
    }
  }
}

// One way along the graph and back, frame by frame: the table and step
// drawn, the picture by identity and where it stands. The hero from table
// 1 to the mirrored table 3 and back; a waiter from the mirrored table 0
// to table 2 and back.
TEST_F(WalkersTest, WalkersChangeTablesEitherWayStepByStep) {
  struct Frame {
    int table, step;
    const char* picture;
    int x, y;
  };
  struct Walk {
    const char* name;
    bool hero;
    WalkerRecord start;
    std::vector<Frame> frames;
  };
  // Frame 0 is the start position, drawn before the first move. The table changes skip the entry
  // step: table 1 step 0 is followed by table 3 step 7, and table 0 step 14 by table 2 step 12.
  // Steps 8 and 9 of the mirrored hero circuit share one position, so there the picture alone
  // changes.
  const Walk walks[] = {
      {"hero from table 1 to 3",
       true,
       {1, 14, 3, 0},
       {{1, 14, "L14", 0, 44},
        {1, 15, "L15", 8, 61},
        {1, 0, "L0", 24, 61},
        {3, 7, "R7", 64, 76},
        {3, 8, "R8", 88, 68},
        {3, 9, "R9", 88, 68}}},
      {"hero from table 3 to 1",
       true,
       {3, 3, 1, 0},
       {{3, 3, "R17", 64, 93},
        {3, 4, "R4", 72, 93},
        {3, 5, "R5", 64, 85},
        {1, 2, "L16", 56, 61},
        {1, 3, "L17", 72, 61}}},
      {"waiter from table 0 to 2",
       false,
       {0, 13, 2, 99},
       {{0, 13, "B4", 149, 33}, {0, 14, "B5", 137, 42}, {2, 12, "C4", 113, 58}, {2, 13, "C12", 113, 65}}},
      {"waiter from table 2 to 0",
       false,
       {2, 7, 0, 99},
       {{2, 7, "B14", 193, 45},
        {2, 8, "C0", 171, 45},
        {2, 9, "C1", 150, 45},
        {0, 0, "A0", 100, 46},
        {0, 1, "A1", 75, 47}}},
  };
  StartPlay();
  for (const Walk& walk : walks) {
    WalkerRecord& walker = walk.hero ? lounge.hero_walker : lounge.drink_waiter;
    // The hero's moves do not use his target step, so 0 serves. The waiters get 99, a step they do
    // not reach, so that no arrival changes their way.
    walker = walk.start;
    for (size_t i = 0; i < walk.frames.size(); i++) {
      const Frame& f = walk.frames[i];
      SCOPED_TRACE(std::string(walk.name) + ", frame " + std::to_string(i));
      if (walk.hero) {
        DrawHeroWalker();
      } else {
        DrawDrinkWaiter();
      }
      const SpriteRecord& s = walk.hero ? lounge.hero_walker_sprite : lounge.waiter_sprite;
      EXPECT_EQ(walker.table, f.table);
      EXPECT_EQ(walker.step, f.step);
      EXPECT_EQ(s.seg,
                walk.hero ? buffers.hero_frames[HeroFrame(f.picture)] : buffers.waiter_frames[WaiterFrame(f.picture)])
          << f.picture;
      EXPECT_EQ(s.x, f.x);
      EXPECT_EQ(s.y, f.y);
      if (walk.hero) {
        MoveHero();
      } else {
        MoveDrinkWaiter();
      }
    }
  }
}

// The duty times are read with the signed rule: past 128 s the high byte
// of the difference reads negative, so a waiter away (or at work) that
// long is held where it is until the count comes round again.
TEST_F(WalkersTest, DutyTimesPastOneHundredTwentyEightSecondsReadAsNotYet) {
  struct Case {
    const char* name;
    int waiter;
    uint8_t away;
    uint16_t since;
    bool acts;
  };
  // The high byte of the difference counts seconds and is read as signed. 127 seconds give 0x7F,
  // still positive. 40000 ticks are 0x9C40, whose high byte reads as -100, and 129 seconds read as
  // -127, so both stay below the limit.
  const Case cases[] = {
      {"drink waiter away 127 s comes back", DRINK_WAITER, 1, 127 * 256, true},
      {"drink waiter away 156 s stays away", DRINK_WAITER, 1, 40000, false},
      {"item waiter away 200 s stays away", ITEM_WAITER, 1, 200 * 256, false},
      {"drink waiter at work 156 s stays", DRINK_WAITER, 0, 40000, false},
      {"item waiter at work 129 s stays", ITEM_WAITER, 0, 129 * 256, false},
      {"item waiter at work 127 s walks out", ITEM_WAITER, 0, 127 * 256, true},
  };
  for (const Case& c : cases) {
    ResetLoungeState();
    StartPlay();
    lounge.waiter_away[c.waiter] = c.away;
    tick_count = static_cast<uint16_t>(0x1234 + c.since);
    if (c.waiter == DRINK_WAITER) {
      (c.away ? lounge.drink_leave_time : lounge.drink_work_start) = 0x1234;
      ScheduleDrinkWaiter();
    } else {
      (c.away ? lounge.item_leave_time : lounge.item_work_start) = 0x1234;
      ScheduleItemWaiter();
    }
    // The two checks cover both directions: a case that acts must raise the flag of its own branch
    // and leave the other at 0, and one that does not act leaves both at 0.
    EXPECT_EQ(lounge.waiter_entering[c.waiter], c.away && c.acts ? 1 : 0) << c.name;
    EXPECT_EQ(lounge.waiter_leaving[c.waiter], !c.away && c.acts ? 1 : 0) << c.name;
  }
}

// Past the first tour an arrival draws the target table from one random
// number (AND 7) and its step from the next (AND 15): steps 8 to 15 come too.
TEST_F(WalkersTest, AnArrivalDrawsAnyOfTheSixteenSteps) {
  int high_steps = 0;
  for (uint16_t state = 1; state < 400; state++) {
    random_state = state;
    // Draws ahead to learn what the waiter should get. The order matters, as the table comes from
    // the first number and the step from the second.
    const uint16_t first = NextRandom() & 7, second = NextRandom() & 15;
    // With a 7 the waiter keeps its target and draws no step, so there is nothing to compare.
    if (first == 7) continue;
    ResetLoungeState();
    StartPlay();
    // The waiter already stands on its target, so the first move is an arrival.
    lounge.item_waiter = WalkerRecord{2, 6, 2, 6};
    // Set back after the look-ahead and after StartPlay, so that the move draws the same two
    // numbers again.
    random_state = state;
    MoveItemWaiter();
    ASSERT_EQ(lounge.item_waiter.target_table, first) << state;
    ASSERT_EQ(lounge.item_waiter.target_step, second) << state;
    high_steps += second >= 8;
  }
  // Makes sure that the states tried included steps above 7. Otherwise a mask of 7 in place of 15
  // could pass unnoticed.
  EXPECT_GT(high_steps, 0);
}

}  // namespace
}  // namespace lounge

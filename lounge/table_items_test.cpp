// Placing, drawing and taking what lies on the tables, and the win.
#include "lounge/table_items.h"

#include <cstring>
#include <string>

#include "common/handlers.h"
#include "common/pages.h"
#include "lounge/lounge_test_support.h"
#include "lounge/table_graph.h"

namespace lounge {

using namespace test;
namespace {

using TableItemsTest = LoungeTest;

// Reads one pixel back from WorkBuffer as a colour from 0 to 15. The four planes lie PLANE_BYTES
// apart, each gives one bit of the colour, and bit 7 of a byte is its leftmost pixel: x = 66 is
// byte 8 of the row, bit 5.
int ColourAt(int x, int y) {
  int colour = 0;
  for (int plane = 0; plane < 4; plane++) {
    colour |= (WorkBuffer[plane * PLANE_BYTES + y * ROW_BYTES + x / 8] >> (7 - x % 8) & 1) << plane;
  }
  return colour;
}

// One placing attempt: where the waiter stands, what the counters and the slot hold beforehand,
// and whether the attempt may succeed. A refused attempt must leave the slot at slot_before and
// both counters as they were.
struct PlaceCase {
  const char* name;
  int16_t table;
  int16_t step;
  uint8_t away;
  int16_t on_tables;  // already in the club
  int8_t on_table;    // already on this table
  uint8_t slot_before;
  bool placed;
};

TEST_F(TableItemsTest, ItemWaiterPlacesWithinTheLimits) {
  // The refusals are kept apart: each refused case breaks one condition while the others would
  // allow the placing. The 25th item, for instance, meets an empty slot on a table whose own count
  // is 0, so just the club's limit can stop it.
  const PlaceCase cases[] = {
      {"on an empty place", 2, 6, 0, 0, 0, SLOT_EMPTY, true},
      {"between places", 2, 7, 0, 0, 0, SLOT_EMPTY, false},
      {"on a taken place", 2, 6, 0, 3, 1, SLOT_DRINK, false},
      {"while away", 2, 6, 1, 0, 0, SLOT_EMPTY, false},
      {"the 24th item", 5, 14, 0, 23, 0, SLOT_EMPTY, true},
      {"no 25th item", 5, 14, 0, 24, 0, SLOT_EMPTY, false},
      {"the fourth item on one table", 3, 14, 0, 3, 3, SLOT_EMPTY, true},
  };
  for (const PlaceCase& c : cases) {
    // Slots and counters carry over from case to case, so without the reset an earlier placing
    // would decide a later one.
    ResetLoungeState();
    lounge.item_waiter = WalkerRecord{c.table, c.step, 0, 0};
    lounge.waiter_away[ITEM_WAITER] = c.away;
    // The counters are set directly, without filling as many slots, so the limits are tested
    // through the counters and not by what lies in the slots.
    lounge.items_on_tables = c.on_tables;
    lounge.items_per_table[c.table] = c.on_table;
    // Four slots a table, and four steps to a place: table 5, step 14 is 20 + 3 = slot 23. Step 7
    // divides down to place 1 just as step 6 does, so the case between places watches the slot a
    // wrong placing would fill.
    const int s = c.table * 4 + c.step / 4;
    lounge.item_slots[s] = c.slot_before;
    PlaceItem();
    EXPECT_EQ(lounge.item_slots[s], c.placed ? SLOT_ITEM : c.slot_before) << c.name;
    EXPECT_EQ(lounge.items_on_tables, c.on_tables + (c.placed ? 1 : 0)) << c.name;
    EXPECT_EQ(lounge.items_per_table[c.table], c.on_table + (c.placed ? 1 : 0)) << c.name;
  }
}

TEST_F(TableItemsTest, OneDrinkATableAndFourInTheClub) {
  lounge.drink_waiter = WalkerRecord{3, 2, 0, 0};
  PlaceDrink();
  EXPECT_EQ(lounge.item_slots[12], SLOT_DRINK);
  // Slot 15 is empty and the club holds one drink of four, so the refusal comes from the table's
  // own limit.
  lounge.drink_waiter.step = 14;  // place 3 of the same table
  PlaceDrink();
  EXPECT_EQ(lounge.item_slots[15], SLOT_EMPTY);
  EXPECT_EQ(lounge.drinks_per_table[3], 1);
  // Table 3 already has the first drink. Tables 0, 1 and 2 bring the club to four, so table 4 has
  // to come last to be the one refused.
  for (int16_t t : {0, 1, 2, 4}) {
    lounge.drink_waiter = WalkerRecord{t, 2, 0, 0};
    PlaceDrink();
  }
  EXPECT_EQ(lounge.drinks_on_tables, DRINKS_MAX);
  EXPECT_EQ(lounge.item_slots[4 * 4], SLOT_EMPTY);  // the fifth is refused
  EXPECT_EQ(lounge.drinks_per_table[4], 0);
}

// A drink put on place 1 or 2 is removed at the next drawing and frees its
// place in the limits; on places 0 and 3 it stays.
TEST_F(TableItemsTest, DrinksOnlyShowOnTheOuterPlaces) {
  for (int16_t step : {2, 6, 10, 14}) {
    ResetLoungeState();
    lounge.drink_waiter = WalkerRecord{1, step, 0, 0};
    PlaceDrink();
    // Proves that the drink was put down at all four places; an empty slot afterwards is then the
    // work of DrawTableItems, not a refusal by PlaceDrink.
    ASSERT_EQ(lounge.drinks_on_tables, 1);
    DrawTableItems();
    const bool outer = step == 2 || step == 14;
    EXPECT_EQ(lounge.item_slots[4 + step / 4], outer ? SLOT_DRINK : SLOT_EMPTY) << step;
    EXPECT_EQ(lounge.drinks_on_tables, outer ? 1 : 0) << step;
    EXPECT_EQ(lounge.drinks_per_table[1], outer ? 1 : 0) << step;
  }
}

// Each item picture is a solid block of its own colour: the drawing shows
// which picture lands where.
TEST_F(TableItemsTest, EachPlaceShowsItsPictureAtItsOffset) {
  for (int k = 0; k < ITEM_PICTURES; k++) {
    uint8_t* p = buffers.item_pictures[k];
    // Picture k gets colour k + 1, so that 0 is left to mean nothing drawn. A plane is 2 bytes x 8
    // rows = 16 bytes; picture 4 has colour 5, which fills planes 0 and 2.
    for (int plane = 0; plane < 4; plane++) std::memset(p + plane * 16, (k + 1) >> plane & 1 ? 0xFF : 0, 16);
    std::memset(p + ITEM_MASK, 0, 16);
  }
  struct Case {
    int table;
    int place;
    uint8_t slot;
    int picture;
    int x, y;
  };
  // Expected corners are written as table base plus place offset: table 1, place 0 is -15 + 81 =
  // 66 across and 48 + 27 = 75 down.
  const Case cases[] = {
      {1, 0, SLOT_ITEM, 7, -15 + 81, 48 + 27},   {1, 2, SLOT_ITEM, 5, -15 + 58, 48 + 19},
      {0, 0, SLOT_ITEM, 4, 49 + 57, 16 + 27},    {4, 3, SLOT_ITEM, 7, 177 + 81, 80 + 27},
      {6, 0, SLOT_DRINK, 3, 113 + 81, 112 + 27}, {3, 3, SLOT_DRINK, 3, 49 + 81, 80 + 27},
      {3, 0, SLOT_DRINK, 0, 49 + 57, 80 + 27},
  };
  for (const Case& c : cases) {
    lounge = LoungeState{};  // the pictures stay
    // A block left by the previous case could otherwise pass for this one's, or spoil the checks
    // just outside it.
    std::memset(WorkBuffer, 0, sizeof WorkBuffer);
    lounge.item_slots[c.table * 4 + c.place] = c.slot;
    DrawTableItems();
    EXPECT_EQ(ColourAt(c.x, c.y), c.picture + 1) << "table " << c.table << " place " << c.place;
    EXPECT_EQ(ColourAt(c.x + 15, c.y + 7), c.picture + 1) << "table " << c.table << " place " << c.place;
    EXPECT_EQ(ColourAt(c.x - 1, c.y), 0) << "table " << c.table << " place " << c.place;
    EXPECT_EQ(ColourAt(c.x + 16, c.y), 0) << "table " << c.table << " place " << c.place;
  }
}

TEST_F(TableItemsTest, TakingTheLastItemWins) {
  // Step 10 is place 2, so the hero takes slot 5 * 4 + 2 = 22. The item on table 6 keeps the count
  // at 1, and the win must wait for the second pick-up.
  lounge.hero_walker = WalkerRecord{5, 10, 5, 0};
  lounge.item_slots[5 * 4 + 2] = SLOT_ITEM;
  lounge.item_slots[6 * 4 + 0] = SLOT_ITEM;
  lounge.items_on_tables = 2;
  lounge.items_per_table[5] = lounge.items_per_table[6] = 1;
  PickUpTableItem();
  EXPECT_EQ(lounge.item_slots[22], SLOT_EMPTY);
  EXPECT_EQ(lounge.items_on_tables, 1);
  EXPECT_EQ(lounge.items_per_table[5], 0);
  EXPECT_EQ(lounge.all_cleared, 0);
  lounge.hero_walker = WalkerRecord{6, 2, 6, 0};
  PickUpTableItem();
  EXPECT_EQ(lounge.all_cleared, 1);
}

TEST_F(TableItemsTest, NothingIsTakenOffPlaceEmptyOrWhileDrunk) {
  lounge.item_slots[2 * 4 + 1] = SLOT_ITEM;
  lounge.items_on_tables = 1;
  // Steps 5 and 7 also divide down to place 1, where the item lies, but are not the step that
  // takes it; step 2 is a taking step, but its place 0 is empty.
  for (WalkerRecord hero : {WalkerRecord{2, 5, 2, 0}, WalkerRecord{2, 7, 2, 0}, WalkerRecord{2, 2, 2, 0}}) {
    lounge.hero_walker = hero;
    PickUpTableItem();
  }
  // Step 6 is the right step for the item in slot 9, so drunk_state alone prevents the taking.
  lounge.hero_walker = WalkerRecord{2, 6, 2, 0};
  lounge.drunk_state = 1;
  PickUpTableItem();
  EXPECT_EQ(lounge.item_slots[9], SLOT_ITEM);
  EXPECT_EQ(lounge.items_on_tables, 1);
  // The win needs a pick-up: no items at all is not a win.
  EXPECT_EQ(lounge.all_cleared, 0);
}

TEST_F(TableItemsTest, ADrinkMakesTheHeroDrunkAndEmptiesTheClub) {
  StartPlay();
  tick_count = 4321;
  lounge.hero_walker = WalkerRecord{4, 14, 6, 3};
  lounge.item_slots[4 * 4 + 3] = SLOT_DRINK;
  // Two are counted though one slot is filled, so the check for 1 below tells a decrement from a
  // reset to zero.
  lounge.drinks_on_tables = 2;
  lounge.drinks_per_table[4] = 1;
  PickUpTableItem();
  EXPECT_EQ(lounge.drunk_state, 1);
  EXPECT_EQ(lounge.drunk_start, 4321);
  EXPECT_EQ(lounge.bouncer_leave, 1);
  // The hero was on the way to table 6, step 3; the drink overrides that target.
  EXPECT_EQ(lounge.hero_walker.target_table, 3);
  EXPECT_EQ(lounge.hero_walker.target_step, 0);
  EXPECT_EQ(lounge.item_slots[19], SLOT_EMPTY);
  EXPECT_EQ(lounge.drinks_on_tables, 1);
  EXPECT_EQ(lounge.drinks_per_table[4], 0);
  for (int w : {DRINK_WAITER, ITEM_WAITER}) EXPECT_EQ(lounge.waiter_leaving[w], 1) << w;
  EXPECT_EQ(lounge.drink_waiter.target_table, 1);
  EXPECT_EQ(lounge.item_waiter.target_step, 10);
  EXPECT_EQ(lounge.drink_leave_time, 4321);
  EXPECT_EQ(lounge.item_leave_time, 4321);
  // No items are counted here either, yet taking a drink does not count as clearing the tables.
  EXPECT_EQ(lounge.all_cleared, 0);
}

// Every place of every table: the item picture and the drink picture by
// identity, and where each lands in the composed frame (16 x 8 pixels).
TEST_F(TableItemsTest, EveryPlaceOfEveryTableShowsItsPictures) {
  // These tables are written out again here rather than read from table_graph.h and table_items.h,
  // so a wrong entry there cannot also change the expectation.
  const int base[7][2] = {{49, 16}, {-15, 48}, {113, 48}, {49, 80}, {177, 80}, {-15, 112}, {113, 112}};
  const bool mirrored[7] = {true, false, false, true, true, false, false};
  // By mirrored, then place: the item offset; the drink offset (places 0 and 3).
  const int item_offset[2][4][2] = {{{81, 27}, {84, 19}, {58, 19}, {57, 27}}, {{57, 27}, {58, 19}, {84, 19}, {81, 27}}};
  const int item_picture[2][4] = {{7, 6, 5, 4}, {4, 5, 6, 7}};
  // -1 marks the inner places, where a drawing removes the drink instead of showing it; the loop
  // skips them. Drinks share the item offsets at places 0 and 3.
  const int drink_picture[2][4] = {{3, -1, -1, 0}, {0, -1, -1, 3}};
  for (int k = 0; k < ITEM_PICTURES; k++) SolidPicture(buffers.item_pictures[k], 2, 8, static_cast<uint8_t>(k + 1));
  for (int t = 0; t < 7; t++) {
    for (int k = 0; k < 4; k++) {
      for (uint8_t slot : {SLOT_ITEM, SLOT_DRINK}) {
        const bool drink = slot == SLOT_DRINK;
        const int m = mirrored[t] ? 1 : 0;
        if (drink && drink_picture[m][k] < 0) continue;
        SCOPED_TRACE(std::string(drink ? "drink" : "item") + " on table " + std::to_string(t) + " place " +
                     std::to_string(k));
        lounge = LoungeState{};
        std::memset(WorkBuffer, 0, sizeof WorkBuffer);
        lounge.item_slots[t * 4 + k] = slot;
        DrawTableItems();
        const int picture = drink ? drink_picture[m][k] : item_picture[m][k];
        const int x = base[t][0] + item_offset[m][k][0], y = base[t][1] + item_offset[m][k][1];
        // With a single slot filled, the sprite record still points at the one picture drawn,
        // which identifies it apart from its colour.
        EXPECT_EQ(lounge.item_sprite.seg, buffers.item_pictures[picture]);
        EXPECT_EQ(ColourAt(x, y), picture + 1);
        EXPECT_EQ(ColourAt(x + 15, y + 7), picture + 1);
        // One pixel beyond each of the four sides must stay 0, which pins the block to exactly 16
        // x 8 pixels.
        EXPECT_EQ(ColourAt(x - 1, y), 0);
        EXPECT_EQ(ColourAt(x + 16, y + 7), 0);
        EXPECT_EQ(ColourAt(x, y - 1), 0);
        EXPECT_EQ(ColourAt(x, y + 8), 0);
        EXPECT_EQ(lounge.item_slots[t * 4 + k], slot);
      }
    }
  }
}

}  // namespace
}  // namespace lounge

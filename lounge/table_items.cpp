/*
 * Puts things on the tables, draws them and takes them off again, working on one slot array and
 * two sets of counters. A walker's table and step select the slot, and every change of a slot goes
 * with a change of its per-table and club-wide counts, which the limits and the win depend on.
 * Drawing also takes part: it removes drinks whose place has no position on screen.
 */
#include "lounge/table_items.h"

#include "common/handlers.h"
#include "lounge/lounge_blit.h"
#include "lounge/table_graph.h"
#include "lounge/walkers.h"

namespace lounge {

namespace {

constexpr int16_t NO_DRINK_DX = -400;  // places 1 and 2: the drink is removed when drawn

// True at steps 2, 6, 10 and 14, which SlotOf divides by 4 into places 0 to 3.
bool AtPlace(const WalkerRecord& walker) { return (walker.step & 3) == 2; }

int SlotOf(const WalkerRecord& walker) { return walker.table * PLACES_PER_TABLE + walker.step / 4; }

// The counters are bound by reference, so one Place serves both kinds and updates the counts in
// lounge.
struct Limits {
  int16_t& on_tables;
  int8_t* per_table;
  int16_t max;
  int8_t per_table_max;
  uint8_t slot_value;
};

void Place(const WalkerRecord& waiter, int which, const Limits& limits) {
  if (lounge.waiter_away[which] || !AtPlace(waiter)) return;
  const int s = SlotOf(waiter);
  if (lounge.item_slots[s] != SLOT_EMPTY) return;
  const int8_t c = static_cast<int8_t>(limits.per_table[waiter.table] + 1);
  if (c > limits.per_table_max) return;
  limits.per_table[waiter.table] = c;
  const int16_t n = static_cast<int16_t>(limits.on_tables + 1);
  if (n > limits.max) {
    // The table's count was raised before the club total was tested, so a refusal has to take it
    // back.
    limits.per_table[waiter.table]--;
    return;
  }
  limits.on_tables = n;
  lounge.item_slots[s] = limits.slot_value;
}

}  // namespace

// The second row lists the places in reverse, as a mirrored circuit passes them from the other
// side.
const PlaceOffset item_place_offsets[2][PLACES_PER_TABLE] = {
    {{81, 27}, {84, 19}, {58, 19}, {57, 27}},
    {{57, 27}, {58, 19}, {84, 19}, {81, 27}},
};

const PlaceOffset drink_place_offsets[2][PLACES_PER_TABLE] = {
    {{81, 27}, {NO_DRINK_DX, 0}, {NO_DRINK_DX, 0}, {57, 27}},
    {{57, 27}, {NO_DRINK_DX, 0}, {NO_DRINK_DX, 0}, {81, 27}},
};

void PlaceItem() {
  Place(lounge.item_waiter, ITEM_WAITER,
        Limits{lounge.items_on_tables, lounge.items_per_table, ITEMS_MAX, ITEMS_PER_TABLE_MAX, SLOT_ITEM});
}

void PlaceDrink() {
  Place(lounge.drink_waiter, DRINK_WAITER,
        Limits{lounge.drinks_on_tables, lounge.drinks_per_table, DRINKS_MAX, DRINKS_PER_TABLE_MAX, SLOT_DRINK});
}

void DrawTableItems() {
  for (int s = ITEM_SLOTS - 1; s >= 0; s--) {
    const int t = s / PLACES_PER_TABLE;
    const int k = s & 3;
    const int m = mirrored_table[t] ? 1 : 0;
    const TablePosition base = table_positions[t];
    SpriteRecord& sprite = lounge.item_sprite;
    if (lounge.item_slots[s] == SLOT_ITEM) {
      const PlaceOffset at = item_place_offsets[m][k];
      sprite.x = static_cast<int16_t>(base.x + at.dx);
      sprite.y = static_cast<int16_t>(base.y + at.dy);
      // The index reverses along with the offsets, so one spot keeps its picture: dx 81 gives 7
      // for place 0 unmirrored and for place 3 mirrored.
      sprite.seg = buffers.item_pictures[m ? 4 + k : 7 - k];
      BlitItem(sprite);
    } else if (lounge.item_slots[s] == SLOT_DRINK) {
      const PlaceOffset at = drink_place_offsets[m][k];
      sprite.x = static_cast<int16_t>(base.x + at.dx);
      // Places 1 and 2 land here, since even the largest base x, 177, less 400 is negative.
      if (sprite.x <= 0) {
        lounge.item_slots[s] = SLOT_EMPTY;
        lounge.drinks_per_table[t]--;
        lounge.drinks_on_tables--;
        continue;
      }
      sprite.y = static_cast<int16_t>(base.y + at.dy);
      sprite.seg = buffers.item_pictures[m ? k : 3 - k];
      BlitItem(sprite);
    }
  }
}

void PickUpTableItem() {
  WalkerRecord& hero = lounge.hero_walker;
  if (lounge.drunk_state != 0 || !AtPlace(hero)) return;
  const int s = SlotOf(hero);
  if (lounge.item_slots[s] == SLOT_ITEM) {
    lounge.item_slots[s] = SLOT_EMPTY;
    lounge.items_per_table[hero.table]--;
    lounge.items_on_tables--;
    if (lounge.items_on_tables <= 0) lounge.all_cleared = 1;
  } else if (lounge.item_slots[s] == SLOT_DRINK) {
    lounge.drunk_state = 1;
    lounge.bouncer_leave = 1;
    lounge.drunk_start = tick_count;
    WalkOut(DRINK_WAITER);
    WalkOut(ITEM_WAITER);
    // hero.table stays put, so the counters below still belong to the slot's table.
    hero.target_table = 3;
    hero.target_step = 0;
    lounge.item_slots[s] = SLOT_EMPTY;
    lounge.drinks_per_table[hero.table]--;
    lounge.drinks_on_tables--;
  }
}

}  // namespace lounge

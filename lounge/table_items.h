// What lies on the tables: four places a table, each empty or holding an
// item to clear or a drink. The waiters put them down as they pass a
// place, the hero takes them; taking the last item wins the level.
#pragma once

#include "lounge/lounge_state.h"

namespace lounge {

struct PlaceOffset {
  int16_t dx;
  int16_t dy;
};

// By mirrored (1) or not (0), then place k.
extern const PlaceOffset item_place_offsets[2][PLACES_PER_TABLE];
extern const PlaceOffset drink_place_offsets[2][PLACES_PER_TABLE];

void PlaceItem();
void PlaceDrink();
void DrawTableItems();
void PickUpTableItem();

}  // namespace lounge

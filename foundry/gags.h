// The gag system: Use and Down, the routine tables by gag and by action,
// the dip item, the thrown items, the icon and the amusement step.
#pragma once

#include <cstdint>

#include "foundry/foundry_state.h"

namespace foundry {

using GagRoutine = void (*)();
// By selected_gag; by current_action.
extern const GagRoutine GagStartTable[GAGS];
extern const GagRoutine GagUpdateTable[GAGS];

void HandleUseKey();
void HandleDownKey();
void UpdateGagInProgress();
void UpdateThrownItem();
void DrawSelectedGagIcon();
void StartThrow();
// Item 1 at the cell of the hero's feet: (room, row, column) as chosen by the caller.
void PlaceDipItem(int row, int column);
void AmuseRoomCreature(uint16_t id);
// The boomerang's form: the creature is amused at the end of the next frame.
void AmuseRoomCreatureLater(uint16_t id);
// The bounce's form: the creature's floor is tested as if the hero were below.
void AmuseRoomCreatureBelow(uint16_t id);
void StartNothing();
void UpdateNothing();

}  // namespace foundry

// The rooms' fixtures: the bombs of rooms 3, 7, 8 and 9, the hook of room
// 4 that carries the hero into the second strip, and the pillars.
#pragma once

#include <cstdint>

#include "foundry/walk_map.h"

namespace foundry {

using UpSpecial = void (*)();
// What Up does on a room's CELL_UP_SPECIAL cells.
extern const UpSpecial UpSpecialTable[ROOMS];

// 16 palette registers, then the border.
extern const uint8_t FlashPalette[17];
extern const uint8_t NormalPalette[17];

void DoNoUpSpecial();
void StartBomb();
void StartHook();
void UpdateBomb();
void UpdateHook();
void DrawPillars();

}  // namespace foundry

// The hero: walking and turning, room changes at the screen edges, the
// jump, the stun, the room limits and the drawing.
#pragma once

#include <cstdint>

#include "common/sprite.h"

namespace foundry {

// Picture n of the hero's pictures for the hero's record.
void SetHeroPicture(int n);

void HandleLeftKey();
void HandleRightKey();
void UpdateWalk();
void UpdateJump();
void UpdateStunned();
void DrawHero();
// BlitMasked for the hero riding an elevator: nothing above y 64, the
// rows above 88 cut.
void BlitPlayerInShaft(const SpriteRecord& sprite);
// Stunned from now on (falls, hits); the pictures start over.
void StunHero();

}  // namespace foundry

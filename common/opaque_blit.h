// Opaque blitters: a four-plane picture without a mask copied into the
// WorkBuffer at a byte-aligned position (x / 8), replacing what was there.
// Nothing is clipped: a record that would leave the plane is not drawn.
#pragma once

#include <cstdint>

#include "common/sprite.h"

void BlitOpaque(const SpriteRecord& sprite);
// Leaves out the last byte column of every row.
void BlitOpaqueTrimmed(const SpriteRecord& sprite);
// w / 2 words a row; source plane k at k x (w x h + gap).
void BlitOpaqueWords(const SpriteRecord& sprite, uint16_t gap);

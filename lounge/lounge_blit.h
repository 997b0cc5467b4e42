// The lounge's masked blitters without clipping: the mask pass and the four
// colour passes of BlitMasked, for sprites the caller keeps inside the
// screen. A byte that would land past column 39 is cut, so nothing wraps
// into the next row.
#pragma once

#include "common/sprite.h"

namespace lounge {

// Into the WorkBuffer.
void BlitMaskedUnclipped(const SpriteRecord& sprite);
// Into the planes of background_picture, for good.
void StampMaskedIntoBackground(const SpriteRecord& sprite);
// A table item: 2 bytes x 8 rows, mask at 40h; only y, x and the picture are read.
void BlitItem(const SpriteRecord& sprite);

}  // namespace lounge

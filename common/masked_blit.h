// Masked sprite blitters: the picture is shifted to its pixel, clipped by
// whole bytes at the left and right edges, the background is cleared
// under the mask in all four planes, then the colour planes are ORed in.
// Rows are clipped at 0 and 199.
#pragma once

#include "common/sprite.h"

void BlitMasked(const SpriteRecord& sprite);
// Into the back page through the latches; leaves function OR, map mask 08h.
void BlitMaskedToPage(const SpriteRecord& sprite);
// The left edge at byte column 4 (pixel 32).
void BlitMaskedLeftMargin(const SpriteRecord& sprite);
void BlitMaskedClipTop(const SpriteRecord& sprite);

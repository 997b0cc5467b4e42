/*
 * Copies the four planes of a picture one after another into the work buffer, row by row. The
 * variants differ only in the bytes copied per row and the gap between source planes.
 */
#include "common/opaque_blit.h"

#include <cstring>

#include "common/pages.h"

namespace {

// copied: bytes per destination row; source rows are w bytes apart.
void CopyOpaque(const SpriteRecord& sprite, uint32_t copied, uint16_t gap) {
  // A negative x turns into a large column, -8 into 8191, which the width test rejects.
  uint32_t column = static_cast<uint16_t>(sprite.x) >> 3;
  uint32_t rows = sprite.h & 0xFF;
  // y is tested first because the sum is unsigned: -1 + 2 rows would give 1 and pass.
  if (sprite.y < 0 || sprite.y + rows > SCREEN_ROWS || column + copied > ROW_BYTES) return;
  uint32_t dest = sprite.y * ROW_BYTES + column;
  const uint8_t* source = sprite.seg;
  for (int k = 0; k < 4; k++) {
    for (uint32_t row = 0; row < rows; row++) {
      uint8_t* out = WorkBuffer + k * PLANE_BYTES + dest + row * ROW_BYTES;
      std::memmove(out, source, copied);
      source += sprite.w;
    }
    source += gap;
  }
}

}  // namespace

void BlitOpaque(const SpriteRecord& sprite) { CopyOpaque(sprite, sprite.w, 0); }

void BlitOpaqueTrimmed(const SpriteRecord& sprite) {
  // w = 0 leaves 65535 bytes a row: never drawn.
  CopyOpaque(sprite, static_cast<uint16_t>(sprite.w - 1), 0);
}

void BlitOpaqueWords(const SpriteRecord& sprite, uint16_t gap) { CopyOpaque(sprite, sprite.w / 2 * 2u, gap); }

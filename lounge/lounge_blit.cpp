/*
 * Draws masked sprites into four-plane pictures: the mask pass ANDs a hole into all four planes
 * and each colour pass then ORs one plane into it, so the mask has to come first.
 */
#include "lounge/lounge_blit.h"

#include "common/masked_blit_core.h"
#include "common/pages.h"
#include "lounge/lounge_state.h"

namespace lounge {

namespace {

// Planes of the destination lie PLANE_BYTES apart from `planes`. Bytes
// that would land outside the row are cut.
void BlitUnclipped(const SpriteRecord& sprite, uint8_t* planes) {
  const BlitSpan span = WholeSpan(sprite.x >> 3, sprite.x & 7, sprite.w, sprite.y, sprite.h);
  BlitMaskedPasses(
      sprite, span, [](int) {},
      [planes](int pass, int row, int column, uint8_t value) {
        // A shifted sprite spills into one extra byte: 6 bytes at x 276 start in column 34 and
        // reach 40, which would be column 0 of the next row.
        if (column < 0 || column >= ROW_BYTES) return;
        const int at = row * ROW_BYTES + column;
        if (pass == MASK_PASS) {
          for (int k = 0; k < 4; k++) planes[k * PLANE_BYTES + at] &= value;
        } else {
          planes[pass * PLANE_BYTES + at] |= value;
        }
      });
}

}  // namespace

void BlitMaskedUnclipped(const SpriteRecord& sprite) { BlitUnclipped(sprite, WorkBuffer); }

void StampMaskedIntoBackground(const SpriteRecord& sprite) { BlitUnclipped(sprite, buffers.background_picture + 4); }

void BlitItem(const SpriteRecord& sprite) {
  // The caller's record stays unchanged; only this copy gets the fixed size and mask offset.
  SpriteRecord item = sprite;
  item.w = ITEM_W;
  item.h = ITEM_H;
  item.mask_off = ITEM_MASK;
  BlitUnclipped(item, WorkBuffer);
}

}  // namespace lounge

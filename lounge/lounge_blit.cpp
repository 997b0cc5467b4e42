#include "lounge/lounge_blit.h"

#include "common/pages.h"
#include "lounge/lounge_state.h"

namespace lounge {

namespace {

uint8_t ShiftOut(uint8_t b, int s) { return s != 0 ? static_cast<uint8_t>(b << (8 - s)) : 0; }

// Planes of the destination lie PLANE_BYTES apart from `planes`.
void BlitUnclipped(const SpriteRecord& sprite, uint8_t* planes) {
  const int xb = sprite.x >> 3;  // arithmetic shift
  const int s = sprite.x & 7;
  const int w = sprite.w;
  const uint16_t plane_bytes = static_cast<uint16_t>(sprite.w * sprite.h);
  auto in_row = [](int column) { return column >= 0 && column < ROW_BYTES; };
  for (int pass = -1; pass < 4; pass++) {
    const uint16_t source = pass < 0 ? sprite.mask_off : static_cast<uint16_t>(pass * plane_bytes);
    for (int r = 0; r < sprite.h; r++) {
      const int line = (sprite.y + r) * ROW_BYTES;
      // The mask keeps the background left and right of the sprite.
      uint8_t carry = pass < 0 ? ShiftOut(0xFF, s) : 0;
      auto put = [&](int column, uint8_t value) {
        if (!in_row(column)) return;
        const int at = line + column;
        if (pass < 0) {
          for (int k = 0; k < 4; k++) planes[k * PLANE_BYTES + at] &= value;
        } else {
          planes[pass * PLANE_BYTES + at] |= value;
        }
      };
      for (int j = 0; j < w; j++) {
        const uint8_t b = sprite.seg[static_cast<uint16_t>(source + r * w + j)];
        put(xb + j, static_cast<uint8_t>(b >> s | carry));
        carry = ShiftOut(b, s);
      }
      if (s != 0) put(xb + w, pass < 0 ? static_cast<uint8_t>(carry | 0xFF >> s) : carry);
    }
  }
}

}  // namespace

void BlitMaskedUnclipped(const SpriteRecord& sprite) { BlitUnclipped(sprite, WorkBuffer); }

void StampMaskedIntoBackground(const SpriteRecord& sprite) {
  BlitUnclipped(sprite, buffers.background_picture + 4);
}

void BlitItem(const SpriteRecord& sprite) {
  SpriteRecord item = sprite;
  item.w = ITEM_W;
  item.h = ITEM_H;
  item.mask_off = ITEM_MASK;
  BlitUnclipped(item, WorkBuffer);
}

}  // namespace lounge

/*
 * Draws masked sprites by measuring a clipped span and running the shared mask and colour passes
 * over it, with a different byte store for each destination. The work buffer store does its AND
 * and OR in memory, while the page store leaves them to the graphics function acting on the
 * latches. The mask pass has to come first, since it zeroes the pixels the colour passes OR into.
 * back_page must be set before a page blit.
 */
#include "common/masked_blit.h"

#include "common/ega_registers.h"
#include "common/masked_blit_core.h"
#include "common/pages.h"
#include "platform/platform.h"

namespace {

// The span is complete only on true: rows go unmeasured once the columns are rejected.
bool MeasureSpan(const SpriteRecord& sprite, int left_edge, BlitSpan* span) {
  return ClipSpanColumns(sprite.x, sprite.w, left_edge, ROW_BYTES, span) &&
         ClipSpanRows(sprite.y, sprite.h, SCREEN_ROWS, span);
}

void BlitToWorkBuffer(const SpriteRecord& sprite, int left_edge) {
  BlitSpan span;
  if (!MeasureSpan(sprite, left_edge, &span)) return;
  BlitMaskedPasses(
      sprite, span, [](int) {},
      [](int pass, int row, int column, uint8_t value) {
        int offset = row * ROW_BYTES + column;
        if (pass == MASK_PASS) {
          for (int k = 0; k < 4; k++) WorkBuffer[k * PLANE_BYTES + offset] &= value;
        } else {
          WorkBuffer[pass * PLANE_BYTES + offset] |= value;
        }
      });
}

}  // namespace

void BlitMasked(const SpriteRecord& sprite) { BlitToWorkBuffer(sprite, 0); }

void BlitMaskedLeftMargin(const SpriteRecord& sprite) { BlitToWorkBuffer(sprite, 4); }

// The same routine as BlitMasked: every blit into the work buffer cuts
// rows above 0.
void BlitMaskedClipTop(const SpriteRecord& sprite) { BlitToWorkBuffer(sprite, 0); }

void BlitMaskedToPage(const SpriteRecord& sprite) {
  BlitSpan span;
  if (!MeasureSpan(sprite, 0, &span)) return;
  BlitMaskedPasses(
      sprite, span,
      [](int pass) {
        if (pass == MASK_PASS) {
          SetGraphics(GC_FUNCTION, GC_FUNCTION_AND);
          SetMapMask(ALL_PLANES);
        } else {
          // Set once, as OR holds through planes 1 to 3 while the map mask moves on.
          if (pass == 0) SetGraphics(GC_FUNCTION, GC_FUNCTION_OR);
          SetMapMask(static_cast<uint8_t>(1 << pass));
        }
      },
      [](int, int row, int column, uint8_t value) {
        uint16_t offset = static_cast<uint16_t>(back_page + row * ROW_BYTES + column);
        pc::VideoRead(offset);  // loads the latches
        pc::VideoWrite(offset, value);
      });
}

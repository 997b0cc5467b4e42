#include "common/masked_blit.h"

#include <algorithm>

#include "common/ega_registers.h"
#include "common/pages.h"
#include "platform/platform.h"

namespace {

constexpr int MASK_PASS = -1;

// What a blit draws: source bytes cut at the left (skip), first destination
// column, bytes per row, whether a trailing byte follows, and the rows.
struct BlitSpan {
  int skip;
  int c0;
  int n;
  bool trailing;
  int shift;
  int first_row;  // screen row of the first row drawn
  int cut;        // source rows cut at the top
  int rows;
};

bool MeasureSpan(const SpriteRecord& sprite, int left_edge, BlitSpan* span) {
  int xb = sprite.x >> 3;  // arithmetic: x = -1 gives -1
  int s = sprite.x & 7;
  int w = sprite.w;
  int c0;
  int skip;
  int n;
  if (xb < left_edge) {
    skip = left_edge - xb;
    if (skip >= w) return false;
    c0 = left_edge;
    n = w - skip;
  } else {
    if (xb >= ROW_BYTES) return false;
    skip = 0;
    c0 = xb;
    n = w;
  }
  bool right_clipped = c0 + n + (s != 0 ? 1 : 0) > ROW_BYTES;
  if (right_clipped) n = ROW_BYTES - c0;
  int cut = std::max(0, -int{sprite.y});
  int first_row = sprite.y + cut;
  int rows = std::min<int>(sprite.y + sprite.h, SCREEN_ROWS) - first_row;
  if (rows <= 0) return false;
  *span = BlitSpan{skip, c0, n, s != 0 && !right_clipped, s, first_row, cut, rows};
  return true;
}

// Source plane k (MASK_PASS: the mask), row r of the drawn rows, byte j.
// 16-bit offsets within the picture's segment.
uint8_t SourceByte(const SpriteRecord& sprite, const BlitSpan& span, int plane, int r, int j) {
  uint16_t base =
      plane == MASK_PASS ? sprite.mask_off : static_cast<uint16_t>(plane * sprite.w * sprite.h);
  return sprite.seg[static_cast<uint16_t>(base + (span.cut + r) * sprite.w + j)];
}

uint8_t ShiftOut(uint8_t b, int s) { return static_cast<uint8_t>(b << (8 - s)); }

// The five passes, mask first, each over all rows. put(plane, row, column,
// value) ANDs (mask pass) or ORs (colour passes) one destination byte.
template <class Begin, class Put>
void DrawPasses(const SpriteRecord& sprite, const BlitSpan& span, Begin begin, Put put) {
  int s = span.shift;
  for (int plane = MASK_PASS; plane < 4; plane++) {
    begin(plane);
    for (int r = 0; r < span.rows; r++) {
      int row = span.first_row + r;
      // The mask keeps the background left of the sprite; the colours add nothing there.
      uint8_t carry = plane == MASK_PASS && s != 0 ? ShiftOut(0xFF, s) : 0;
      if (span.skip > 0 && s != 0)
        carry = ShiftOut(SourceByte(sprite, span, plane, r, span.skip - 1), s);
      for (int j = 0; j < span.n; j++) {
        uint8_t b = SourceByte(sprite, span, plane, r, span.skip + j);
        put(plane, row, span.c0 + j, static_cast<uint8_t>(b >> s | carry));
        carry = s != 0 ? ShiftOut(b, s) : 0;
      }
      if (span.trailing) {
        uint8_t last = plane == MASK_PASS ? static_cast<uint8_t>(carry | 0xFF >> s) : carry;
        put(plane, row, span.c0 + span.n, last);
      }
    }
  }
}

void BlitToWorkBuffer(const SpriteRecord& sprite, int left_edge) {
  BlitSpan span;
  if (!MeasureSpan(sprite, left_edge, &span)) return;
  DrawPasses(
      sprite, span, [](int) {},
      [](int plane, int row, int column, uint8_t value) {
        int offset = row * ROW_BYTES + column;
        if (plane == MASK_PASS) {
          for (int k = 0; k < 4; k++) WorkBuffer[k * PLANE_BYTES + offset] &= value;
        } else {
          WorkBuffer[plane * PLANE_BYTES + offset] |= value;
        }
      });
}

}  // namespace

void BlitMasked(const SpriteRecord& sprite) { BlitToWorkBuffer(sprite, 0); }

void BlitMaskedLeftMargin(const SpriteRecord& sprite) { BlitToWorkBuffer(sprite, 4); }

void BlitMaskedClipTop(const SpriteRecord& sprite) { BlitToWorkBuffer(sprite, 0); }

void BlitMaskedToPage(const SpriteRecord& sprite) {
  BlitSpan span;
  if (!MeasureSpan(sprite, 0, &span)) return;
  DrawPasses(
      sprite, span,
      [](int plane) {
        if (plane == MASK_PASS) {
          SetGraphics(GC_FUNCTION, GC_FUNCTION_AND);
          SetMapMask(0x0F);
        } else {
          if (plane == 0) SetGraphics(GC_FUNCTION, GC_FUNCTION_OR);
          SetMapMask(static_cast<uint8_t>(1 << plane));
        }
      },
      [](int, int row, int column, uint8_t value) {
        uint16_t offset = static_cast<uint16_t>(back_page + row * ROW_BYTES + column);
        pc::VideoRead(offset);  // loads the latches
        pc::VideoWrite(offset, value);
      });
}

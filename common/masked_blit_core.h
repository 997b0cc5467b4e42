// The shift-and-carry core that every masked blitter shares. A variant
// measures what it draws (a BlitSpan: byte clipping at its own row width,
// or none) and says how a byte is stored (into RAM planes, or through the
// latches); the core walks the source rows and shifts each byte to its
// pixel, carrying the bits shifted out into the next destination byte.
#pragma once

#include <cstdint>

#include "common/sprite.h"

// What a blit draws: the pixel shift, source bytes cut at the left of every
// row (skip), the first destination column, bytes drawn per row, whether a
// trailing byte follows; the first destination row, source rows cut at the
// top and the rows drawn.
struct BlitSpan {
  int shift;
  int skip;
  int c0;
  int n;
  bool trailing;
  int first_row;
  int cut;
  int rows;
};

// The pass number of the mask pass; the colour passes are planes 0 to 3.
constexpr int MASK_PASS = -1;

// Clipping by whole bytes at byte column left_edge and at row_bytes (the
// right edge); false when nothing of the row is left. Rows are not cut.
bool ClipSpanColumns(int x, uint16_t w, int left_edge, int row_bytes, BlitSpan* span);
// No clipping: w bytes from byte column c0, a trailing byte whenever shifted.
BlitSpan WholeSpan(int c0, int shift, uint16_t w, int y, uint16_t h);
// Rows outside 0 to rows - 1 cut; false when none is left.
bool ClipSpanRows(int y, uint16_t h, int rows, BlitSpan* span);
// All h rows from row y.
void WholeSpanRows(int y, uint16_t h, BlitSpan* span);

// The bits of b that a shift right by s pushes into the next byte.
inline uint8_t ShiftOut(uint8_t b, int s) { return s == 0 ? 0 : static_cast<uint8_t>(b << (8 - s)); }

// One pass over the span's rows of the plane at `source` in the picture
// (w bytes a row, 16-bit offsets within its buffer). The mask pass shifts
// 1s in at both ends of a row, so the background beside the sprite stays;
// a colour pass shifts in 0s. store(row, column, value) puts one byte.
template <class Store>
void BlitPass(const SpriteRecord& sprite, uint16_t source, bool mask_pass, const BlitSpan& span, Store store) {
  const int s = span.shift;
  for (int r = 0; r < span.rows; r++) {
    const int row = span.first_row + r;
    const uint16_t line = static_cast<uint16_t>(source + (span.cut + r) * sprite.w);
    auto at = [&](int j) { return sprite.seg[static_cast<uint16_t>(line + j)]; };
    // A byte cut at the left still shifts its right-hand pixels into the first one.
    uint8_t carry = mask_pass ? ShiftOut(0xFF, s) : 0;
    if (span.skip > 0) carry = ShiftOut(at(span.skip - 1), s);
    for (int j = 0; j < span.n; j++) {
      const uint8_t b = at(span.skip + j);
      store(row, span.c0 + j, static_cast<uint8_t>(b >> s | carry));
      carry = ShiftOut(b, s);
    }
    if (span.trailing) {
      store(row, span.c0 + span.n, mask_pass ? static_cast<uint8_t>(carry | 0xFF >> s) : carry);
    }
  }
}

// The mask pass, then the colour passes of planes 0 to 3, each over all
// rows. begin(pass) runs before each pass; store(pass, row, column, value)
// ANDs (MASK_PASS) or ORs (a plane) one byte into the destination.
template <class Begin, class Store>
void BlitMaskedPasses(const SpriteRecord& sprite, const BlitSpan& span, Begin begin, Store store) {
  const uint16_t plane_bytes = static_cast<uint16_t>(sprite.w * sprite.h);
  for (int pass = MASK_PASS; pass < 4; pass++) {
    begin(pass);
    const uint16_t source = pass == MASK_PASS ? sprite.mask_off : static_cast<uint16_t>(pass * plane_bytes);
    BlitPass(sprite, source, pass == MASK_PASS, span,
             [&](int row, int column, uint8_t value) { store(pass, row, column, value); });
  }
}

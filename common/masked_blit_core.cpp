/*
 * Turns a position and size into a BlitSpan. Columns and rows are measured apart and fill separate
 * fields, so both must be measured before the span is drawn.
 */
#include "common/masked_blit_core.h"

#include <algorithm>

bool ClipSpanColumns(int x, uint16_t w, int left_edge, int row_bytes, BlitSpan* span) {
  const int xb = x >> 3;  // arithmetic: x = -1 gives -1
  const int s = x & 7;
  int skip = 0;
  int c0 = xb;
  int n = w;
  if (xb < left_edge) {
    skip = left_edge - xb;
    if (skip >= w) return false;
    c0 = left_edge;
    n = w - skip;
  } else if (xb >= row_bytes) {
    return false;
  }
  // The trailing byte counts too: x = 300, w = 3 gives 37 + 3 + 1 = 41 > 40, so n stays 3 and the
  // trailing byte is dropped.
  const bool right_clipped = c0 + n + (s != 0 ? 1 : 0) > row_bytes;
  if (right_clipped) n = row_bytes - c0;
  span->shift = s;
  span->skip = skip;
  span->c0 = c0;
  span->n = n;
  span->trailing = s != 0 && !right_clipped;
  return true;
}

BlitSpan WholeSpan(int c0, int shift, uint16_t w, int y, uint16_t h) {
  BlitSpan span{shift, 0, c0, w, shift != 0, 0, 0, 0};
  WholeSpanRows(y, h, &span);
  return span;
}

bool ClipSpanRows(int y, uint16_t h, int rows, BlitSpan* span) {
  // y = -10, h = 10 cuts 10 rows and leaves 0, so the result is false.
  const int cut = std::max(0, -y);
  span->first_row = y + cut;
  span->cut = cut;
  span->rows = std::min(y + h, rows) - span->first_row;
  return span->rows > 0;
}

void WholeSpanRows(int y, uint16_t h, BlitSpan* span) {
  span->first_row = y;
  span->cut = 0;
  span->rows = h;
}

/*
 * Moves the display between two video pages by rewriting the start address. back_page tells the
 * flip and scrolls which page to bring in, and they update it afterwards. Each address write
 * follows a retrace's end, so it shows from the next retrace.
 */
#include "opener/opener_pages.h"

#include <cstdint>

#include "common/ega_registers.h"
#include "common/page_variants.h"
#include "common/pages.h"
#include "platform/platform.h"

namespace opener {

namespace {

void ScrollIn(bool blocked) {
  uint16_t start = back_page == PAGE1 ? PAGE0 : PAGE1;
  const int16_t step = back_page == PAGE1 ? SCROLL_STEP_BYTES : -SCROLL_STEP_BYTES;
  if (blocked) pc::DisableInterrupts();
  for (int i = 0; i < SCROLL_STEPS; i++) {
    start = static_cast<uint16_t>(start + step);
    WaitRetraceStart();
    // Off before the retrace ends, so that no handler can delay the address write into the frame.
    pc::DisableInterrupts();
    WaitRetraceEnd();
    SetStartAddress(start);
    if (!blocked) pc::EnableInterrupts();
  }
  back_page = PAGE0;
  if (blocked) pc::EnableInterrupts();
}

}  // namespace

void FlipPageAtRetraceEnd() {
  WaitRetraceStart();
  WaitRetraceEnd();
  pc::DisableInterrupts();
  SetStartAddress(back_page);
  pc::EnableInterrupts();
  back_page = back_page == PAGE0 ? PAGE1 : PAGE0;
}

void ScrollInPageOne() { ScrollIn(false); }

void ScrollInPageOneBlocked() { ScrollIn(true); }

void ShowPageZero() {
  if (back_page == PAGE1) return;
  CopyShownToBack();
  FlipPageAtRetraceEnd();
  // The flip takes effect at this retrace; returning earlier would let the caller draw on page 1
  // while still visible.
  WaitRetraceStart();
}

void ClearBothPages() {
  SetMapMask(ALL_PLANES);
  SetGraphics(GC_BIT_MASK, 0xFF);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  SetGraphics(GC_ENABLE_SET_RESET, 0x0F);
  SetGraphics(GC_SET_RESET, 0x00);
  pc::DisableInterrupts();
  WaitRetraceStart();
  // Set/reset supplies all four planes; the data does not matter.
  pc::VideoFillBlock(0, 0, 2 * PLANE_BYTES);
  pc::EnableInterrupts();
  // Left on, a later plain write of A5h would store 0.
  SetGraphics(GC_ENABLE_SET_RESET, 0x00);
}

}  // namespace opener

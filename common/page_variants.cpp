/*
 * Draws straight into the page at back_page and brings that page into view by a flip or a scroll.
 * back_page is the state they share: the draws compute their offsets from it, and the flip and the
 * scroll swap it once the start address is written, so a frame has to be drawn before it is shown.
 * The page that back_page does not name is taken to be the one on the screen.
 */
#include "common/page_variants.h"

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/masked_blit_core.h"
#include "common/pages.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t WRITE_MODE_0 = 0x00;
constexpr uint8_t WRITE_MODE_1 = 0x01;  // each write stores the four latches
constexpr uint8_t WHITE = 15;

uint16_t ShownPage() { return back_page == PAGE0 ? PAGE1 : PAGE0; }

void SwapBackPage() { back_page = ShownPage(); }

}  // namespace

void FillBackWhite() {
  fill_colour = WHITE;
  FillBackPage();
}

void BlitOpaqueToPage(const SpriteRecord& sprite) {
  const uint16_t plane_bytes = static_cast<uint16_t>(sprite.w * sprite.h);
  // For x = 13 and y = 5 the offset within the page is 5 * 40 + 1 = 201.
  const uint16_t dest =
      static_cast<uint16_t>(back_page + sprite.y * ROW_BYTES + (static_cast<uint16_t>(sprite.x) >> 3));
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  for (int k = 0; k < 4; k++) {
    SetMapMask(static_cast<uint8_t>(1 << k));
    uint16_t source = static_cast<uint16_t>(k * plane_bytes);
    for (uint16_t row = 0; row < sprite.h; row++) {
      const uint16_t line = static_cast<uint16_t>(dest + row * ROW_BYTES);
      pc::VideoWriteBlock(line, sprite.seg + source, sprite.w);
      source = static_cast<uint16_t>(source + sprite.w);
    }
  }
}

void CopyShownToBack() {
  const uint16_t shown = ShownPage();
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  SetGraphics(GC_MODE, WRITE_MODE_1);
  SetMapMask(ALL_PLANES);
  // Each read loads the latches and each write stores them; the data is unused.
  pc::VideoMoveBlock(back_page, shown, PLANE_BYTES);
  // The fill and the opaque blit do not set the write mode themselves; in mode 1 their data would
  // be ignored in favour of the latches.
  SetGraphics(GC_MODE, WRITE_MODE_0);
}

void BlitXorFigure(const SpriteRecord& sprite) {
  BlitSpan span;
  if (!ClipSpanColumns(sprite.x, sprite.w, 0, ROW_BYTES, &span)) return;
  WholeSpanRows(sprite.y, sprite.h, &span);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_XOR);
  SetMapMask(ALL_PLANES);
  // Reading a byte loads the latches; the write then XORs the figure into every plane.
  BlitPass(sprite, 0, false, span, [](int row, int column, uint8_t value) {
    const uint16_t offset = static_cast<uint16_t>(back_page + row * ROW_BYTES + column);
    pc::VideoRead(offset);
    pc::VideoWrite(offset, value);
  });
}

void FlipPageAtRetrace() {
  pc::DisableInterrupts();
  WaitRetraceStart();
  WaitRetraceEnd();
  SetStartAddress(back_page);
  SwapBackPage();
  // A new start address shows from the next frame, so the old page stays on the screen until this
  // retrace. Waiting for it lets the caller draw into that page unseen.
  WaitRetraceStart();
  pc::EnableInterrupts();
}

void ScrollToBackPageBlocked() {
  pc::DisableInterrupts();
  song_step();  // with interrupts off, so the tick handler never enters it meanwhile
  uint16_t start = ShownPage();
  // From PAGE0, 100 steps of 80 add 8000 and end exactly on PAGE1 (0x1F40); the negative step
  // covers the same distance back.
  const int16_t step = back_page == PAGE1 ? SCROLL_STEP_BYTES : -SCROLL_STEP_BYTES;
  for (int i = 0; i < SCROLL_STEPS; i++) {
    start = static_cast<uint16_t>(start + step);
    WaitRetraceStart();
    WaitRetraceEnd();
    SetStartAddress(start);
  }
  SwapBackPage();
  pc::EnableInterrupts();
}

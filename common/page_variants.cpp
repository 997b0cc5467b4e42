#include "common/page_variants.h"

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/pages.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t GC_MODE = 0x05;
constexpr uint8_t WRITE_MODE_0 = 0x00;
constexpr uint8_t WRITE_MODE_1 = 0x01;  // each write stores the four latches
constexpr uint8_t GC_FUNCTION_XOR = 0x18;
constexpr uint8_t WHITE = 15;

uint16_t ShownPage() { return back_page == PAGE0 ? PAGE1 : PAGE0; }

void SwapBackPage() { back_page = ShownPage(); }

void WaitRetraceStart() { PollUntilRetrace(true); }

void WaitRetraceEnd() { PollUntilRetrace(false); }

}  // namespace

void FillBackWhite() {
  fill_colour = WHITE;
  FillBackPage();
}

void BlitOpaqueToPage(const SpriteRecord& sprite) {
  const uint16_t plane_bytes = static_cast<uint16_t>(sprite.w * sprite.h);
  const uint16_t dest = static_cast<uint16_t>(back_page + sprite.y * ROW_BYTES +
                                              (static_cast<uint16_t>(sprite.x) >> 3));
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
  SetMapMask(0x0F);
  // Each read loads the latches and each write stores them; the data is unused.
  pc::VideoMoveBlock(back_page, shown, PLANE_BYTES);
  SetGraphics(GC_MODE, WRITE_MODE_0);
}

void BlitXorFigure(const SpriteRecord& sprite) {
  const int xb = sprite.x >> 3;  // arithmetic: x = -1 gives -1
  const int s = sprite.x & 7;
  const int w = sprite.w;
  int skip = 0;
  int c0 = 0;
  int n = 0;
  bool right_clipped = false;
  if (xb < 0) {
    skip = -xb;
    if (skip >= w) return;
    n = w - skip;
  } else {
    if (xb >= ROW_BYTES) return;
    c0 = xb;
    n = w;
    if (xb + w + (s != 0 ? 1 : 0) > ROW_BYTES) {
      right_clipped = true;
      n = ROW_BYTES - xb;
    }
  }
  SetGraphics(GC_FUNCTION, GC_FUNCTION_XOR);
  SetMapMask(0x0F);
  // Reading a byte loads the latches; the write then XORs the figure into every plane.
  auto put = [](uint16_t offset, uint8_t value) {
    pc::VideoRead(offset);
    pc::VideoWrite(offset, value);
  };
  for (uint16_t r = 0; r < sprite.h; r++) {
    const uint16_t line = static_cast<uint16_t>(back_page + (sprite.y + r) * ROW_BYTES + c0);
    const uint16_t source = static_cast<uint16_t>(r * w);
    // A byte cut at the left still shifts its right-hand pixels into column 0.
    uint8_t carry = skip > 0 && s != 0 ? static_cast<uint8_t>(sprite.seg[source + skip - 1] << (8 - s)) : 0;
    for (int j = 0; j < n; j++) {
      const uint8_t b = sprite.seg[static_cast<uint16_t>(source + skip + j)];
      put(static_cast<uint16_t>(line + j), static_cast<uint8_t>(b >> s | carry));
      carry = s != 0 ? static_cast<uint8_t>(b << (8 - s)) : 0;
    }
    if (s != 0 && !right_clipped) put(static_cast<uint16_t>(line + n), carry);
  }
}

void FlipPageAtRetrace() {
  pc::DisableInterrupts();
  WaitRetraceStart();
  WaitRetraceEnd();
  SetStartAddress(back_page);
  SwapBackPage();
  WaitRetraceStart();
  pc::EnableInterrupts();
}

void ScrollToBackPageBlocked() {
  pc::DisableInterrupts();
  song_step();  // with interrupts off, so the tick handler never enters it meanwhile
  uint16_t start = ShownPage();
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

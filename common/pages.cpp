#include "common/pages.h"

#include "common/ega_registers.h"
#include "common/song.h"
#include "platform/platform.h"

uint16_t back_page = PAGE1;
uint8_t WorkBuffer[WORK_BUFFER_BYTES];
uint8_t* work_buffer_seg = WorkBuffer;
uint8_t fill_colour;
uint8_t fill_colour_alt;

namespace {

void FillBackPageWith(uint8_t colour) {
  SetMapMask(ALL_PLANES);
  SetGraphics(GC_BIT_MASK, 0xFF);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  SetGraphics(GC_ENABLE_SET_RESET, 0x0F);
  SetGraphics(GC_SET_RESET, colour);
  // The data does not matter: set/reset supplies all four planes.
  pc::VideoFillBlock(back_page, 0, PLANE_BYTES);
  SetGraphics(GC_ENABLE_SET_RESET, 0x00);
}

}  // namespace

void CopyPlaneToPage(const uint8_t* plane) { pc::VideoWriteBlock(back_page, plane, PLANE_BYTES); }

void CopyWorkBufferToPage() {
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  for (int k = 0; k < 4; k++) {
    SetMapMask(static_cast<uint8_t>(1 << k));
    CopyPlaneToPage(WorkBuffer + k * PLANE_BYTES);
  }
}

void FlipPage() {
  pc::DisableInterrupts();
  PollUntilRetrace(false);
  SetStartAddress(back_page);
  pc::EnableInterrupts();
  back_page = back_page == PAGE0 ? PAGE1 : PAGE0;
}

void ScrollToBackPage() {
  // The only song step from the main line: interrupts off so TickIsr cannot enter it too.
  pc::DisableInterrupts();
  SongTick();
  pc::EnableInterrupts();
  uint16_t start = back_page == PAGE1 ? PAGE0 : PAGE1;
  int16_t step = back_page == PAGE1 ? SCROLL_STEP_BYTES : -SCROLL_STEP_BYTES;
  for (int i = 0; i < SCROLL_STEPS; i++) {
    start = static_cast<uint16_t>(start + step);
    PollUntilRetrace(false);
    // Off from here to the next retrace: ticks that fall meanwhile collapse.
    pc::DisableInterrupts();
    PollUntilRetrace(true);
    SetStartAddress(start);
    pc::EnableInterrupts();
  }
  back_page = back_page == PAGE1 ? PAGE0 : PAGE1;
}

void FillBackPage() { FillBackPageWith(fill_colour); }

void ClearBackPage() {
  fill_colour = 0;
  FillBackPage();
}

void FillBackPageAlt() { FillBackPageWith(fill_colour_alt); }

void ClearBackPageAlt() {
  fill_colour_alt = 0;
  FillBackPageAlt();
}

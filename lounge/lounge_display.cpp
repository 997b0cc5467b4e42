/*
 * Prepares the display and shows frames by double buffering: ShowWorkBuffer fills the page named
 * by back_page, makes it visible, then points back_page at the other one.
 */
#include "lounge/lounge_display.h"

#include "common/ega_registers.h"
#include "common/page_variants.h"
#include "common/pages.h"
#include "platform/platform.h"

namespace lounge {

namespace {

constexpr uint16_t VIDEO_CLEAR_WORDS = 8400;

}  // namespace

void ClearVideoMemory() {
  SetMapMask(ALL_PLANES);
  SetGraphics(GC_BIT_MASK, 0xFF);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  SetGraphics(GC_ENABLE_SET_RESET, 0x0F);
  SetGraphics(GC_SET_RESET, 0);
  // Set/reset supplies 0 for all four planes, so one fill of 16800 bytes clears them together.
  pc::VideoFillBlock(0, 0, 2 * VIDEO_CLEAR_WORDS);
  // Left enabled, set/reset would override the data of later writes.
  SetGraphics(GC_ENABLE_SET_RESET, 0x00);
}

void SetUpLoungeDisplay() {
  pc::BiosSetMode(MODE_0D);
  pc::DisableInterrupts();
  PollUntilRetrace(true);
  ClearVideoMemory();
  pc::EnableInterrupts();
  pc::Out16(CRTC_PORT, static_cast<uint16_t>(CRTC_OFFSET | LINE_WORDS << 8));
  back_page = PAGE0;
  FlipPageAtRetrace();
}

void ShowWorkBuffer() {
  CopyWorkBufferToPage();
  // Unlike FlipPage, the retrace is waited out with interrupts enabled.
  PollUntilRetrace(false);
  pc::DisableInterrupts();
  SetStartAddress(back_page);
  pc::EnableInterrupts();
  back_page = back_page == PAGE0 ? PAGE1 : PAGE0;
}

}  // namespace lounge

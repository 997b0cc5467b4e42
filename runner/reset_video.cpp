#include "common/ega_registers.h"
#include "platform/platform.h"
#include "runner/runner.h"

namespace runner {

// Mode 0Dh with its registers stated outright, whatever a level left.
void ResetVideo() {
  pc::BiosSetMode(MODE_0D);
  SetGraphics(GC_MODE, 0x00);
  SetGraphics(GC_ENABLE_SET_RESET, 0x00);
  SetGraphics(GC_SET_RESET, 0x0F);
  SetMapMask(ALL_PLANES);
  SetGraphics(GC_BIT_MASK, 0xFF);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  pc::Out8(CRTC_PORT, CRTC_OFFSET);
  pc::Out8(CRTC_DATA_PORT, LINE_WORDS);
  SetStartAddress(0x0000);
  pc::BiosSetCursor(0, 0, 0);
}

}  // namespace runner

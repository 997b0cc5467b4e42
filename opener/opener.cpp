/*
 * Measures the frame period, takes the input choice and loads the assets before the presentation,
 * then ends the process after writing the results to the hand-off block.
 */
#include "opener/opener.h"

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/handoff.h"
#include "common/pages.h"
#include "common/song.h"
#include "opener/calibration.h"
#include "opener/input_choice.h"
#include "opener/opener_pages.h"
#include "opener/opener_state.h"
#include "opener/presentation.h"
#include "platform/platform.h"

namespace opener {

void RunOpener() {
  MeasureFrameClocks();
  ChooseInputDevice();
  LoadOpenerAssets();
  // A false from the title or the credits skips the scenes that are left.
  if (ShowTitle() && ShowCredits()) PlayClosingScene();
  EndOpener();
}

void EndOpener() {
  RemoveHandlers();
  SpeakerOff();
  // The shown picture scrolls away to a black page.
  ClearBackPage();
  ScrollInPageOne();
  ClearBackPage();
  pc::BiosSetMode(MODE_0D);
  HandOffBlock block = {};
  block.joy_centre_x = opener.joy_centre_x;
  block.joy_centre_y = opener.joy_centre_y;
  block.frame_clocks = opener.frame_clocks;
  // The flags name the fields filled in above.
  WriteHandOffBlock(block, HANDOFF_JOY_CENTRES | HANDOFF_FRAME_CLOCKS);
  pc::DosTerminate(0);
}

}  // namespace opener

// Gags that play a fixed animation or a timed state on the hero: the
// blast, the hide, the reversal, the extra pose and the scripted move;
// and the slide and the slow walk that the floor items start.
#pragma once

namespace foundry {

void StartBlastGag();
void UpdateBlastGag();
void StartHide();
void UpdateHide();
void StartReversal();
void UpdateReversalTimer();
void StartExtraPose();
void UpdateExtraPose();
void StartScriptedMove();
void UpdateScriptedMove();
void UpdateSlide();
void UpdateSlowWalk();

}  // namespace foundry

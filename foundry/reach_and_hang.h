// Two gags that reach out from where the hero stands: the reach (gag 7)
// and the hang from the ceiling or the hook (gag 2).
#pragma once

namespace foundry {

void StartReach();
void UpdateReach();
void StartHang();
void UpdateHang();

}  // namespace foundry

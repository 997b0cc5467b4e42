// The rider against the street (walls, ledge walls and edges, hazards),
// the rider's drawing, the riding animation, and the bump and fall
// crash sequences.
#pragma once

namespace streets {

void CheckRiderTerrain();
void DrawRider();
void AdvanceWheelFrame();
void ChooseHoldPose();
void UpdateRiderPose();

}  // namespace streets

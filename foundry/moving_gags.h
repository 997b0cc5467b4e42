// The gags that move the hero or a thrown thing through the rooms: the
// boomerang (gag 10), the bounce (gag 5) and the vehicle (gag 11).
#pragma once

namespace foundry {

void StartBoomerang();
void UpdateBoomerang();
void StartBounce();
void UpdateBounce();
void StartVehicle();
void UpdateVehicle();

}  // namespace foundry

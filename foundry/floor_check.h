// What lies in front of and under the hero, once a frame: pits, walls and
// the floor items with their effects.
#pragma once

namespace foundry {

using FloorEffect = void (*)();
// By item type (bits 4-7 of a floor-item cell).
extern const FloorEffect FloorEffectTable[16];

void CheckFloorUnderHero();
void ApplyDipItem();
void StartDipOrDrop();
void ApplySlideItem();
void StartSlide();
void ApplySlowItem();
void PushBackFromWall();
void DoNoFloorEffect();

}  // namespace foundry

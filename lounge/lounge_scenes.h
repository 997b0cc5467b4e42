// The lounge's scripted pictures: the hero's entrance, the drunk sequence
// after a drink, the three crows watching from the top of the screen, and
// the time-up ending.
#pragma once

#include <cstdint>

#include "lounge/lounge_state.h"
#include "lounge/table_graph.h"

namespace lounge {

struct DrunkScriptEntry {
  int16_t code;  // 0..6 a placement, -1 none, -3 an empty frame, other negative: the end
  int16_t frame;
  int16_t x;
  int16_t y;
};
constexpr int DRUNK_SCRIPT_ENTRIES = 69;
constexpr int16_t DRUNK_NO_PLACEMENT = -1;
constexpr int16_t DRUNK_END = -2;
constexpr int16_t DRUNK_EMPTY_FRAME = -3;

struct CrowStep {
  int16_t ticks;
  uint8_t frame[CROWS];
};
constexpr int CROW_STEPS = 16;

extern const SpriteRecord entrance_layout[3];  // pictures filled in when drawn
extern const uint8_t entrance_frames[3];
extern const FrameSize drunk_frame_sizes[DRUNK_FRAMES];
extern const CrowStep crow_timeline[CROW_STEPS];

void RunHeroEntrance();
void RunDrunkSequence();
void AnimateCrows();
void PoseCrows();
void RunTimeUpEnding();

}  // namespace lounge

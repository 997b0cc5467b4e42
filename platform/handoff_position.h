// Where the hand-off block lies in display memory: 18 bytes from 3EE4h,
// past the second page. The machine needs only the position (the trace
// prints the block after each program, and --handoff presets it); what
// the bytes mean belongs to the game (common/handoff.h).
#pragma once

#include <cstdint>

namespace pc {

constexpr uint16_t HANDOFF_OFFSET = 0x3EE4;
constexpr uint16_t HANDOFF_SIZE = 18;

}  // namespace pc

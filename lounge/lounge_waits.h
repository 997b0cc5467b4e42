// The level's waits on tick_count (256 ticks a second), only while the
// handlers are installed.
#pragma once

namespace lounge {

void Wait512Ticks();
void Wait256Ticks();

}  // namespace lounge

/*
 * Busy-waits by stamping wait_mark and idling until the high byte of the 16-bit elapsed count
 * reaches 1 or 2, so a wrap of tick_count does no harm.
 */
#include "lounge/lounge_waits.h"

#include <cstdint>

#include "common/handlers.h"
#include "platform/platform.h"

namespace lounge {

namespace {

void WaitWholeBlocks(int8_t blocks) {
  wait_mark = tick_count;
  while (static_cast<int8_t>(static_cast<uint16_t>(tick_count - wait_mark) >> 8) < blocks) pc::Idle();
}

}  // namespace

void Wait512Ticks() { WaitWholeBlocks(2); }

void Wait256Ticks() { WaitWholeBlocks(1); }

}  // namespace lounge

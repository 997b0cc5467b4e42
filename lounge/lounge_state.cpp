/*
 * Defines the level's shared record and buffers, and measures elapsed time across tick_count
 * wraps.
 */
#include "lounge/lounge_state.h"

#include <cstring>

#include "common/handlers.h"

namespace lounge {

LoungeState lounge;
LoungeBuffers buffers;

void ResetLoungeState() {
  lounge = LoungeState{};
  std::memset(&buffers, 0, sizeof buffers);
}

bool SecondsPassed(uint16_t since, int8_t seconds) {
  const uint16_t elapsed = static_cast<uint16_t>(tick_count - since);
  // 1280 ticks give 5; from 32768 the byte is negative.
  return static_cast<int8_t>(elapsed >> 8) >= seconds;
}

}  // namespace lounge

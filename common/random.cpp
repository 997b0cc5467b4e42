/*
 * Shifts the state right eight times, feeding bit 1 XOR bit 2 back into bit 15.
 */
#include "common/random.h"

uint16_t random_state = RANDOM_SEED;

uint16_t NextRandom() {
  for (int step = 0; step < 8; step++) {
    uint16_t feedback = ((random_state >> 1) ^ (random_state >> 2)) & 1;
    random_state = static_cast<uint16_t>(random_state >> 1 | feedback << 15);
  }
  return random_state;
}

// The 16-bit shift-register generator of the street and lounge levels.
// Each program has its own state, starting at RANDOM_SEED and never
// reseeded, so every run of a level draws the same sequence.
#pragma once

#include <cstdint>

constexpr uint16_t RANDOM_SEED = 0x0231;

extern uint16_t random_state;

// Eight register steps; returns the whole new state. Callers take the low
// bits they need.
uint16_t NextRandom();

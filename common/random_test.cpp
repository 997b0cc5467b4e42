/*
 * Pins the generator's first values, its period and its behaviour at zero; random_state is shared,
 * so each test sets it first.
 */
#include <gtest/gtest.h>

#include "common/random.h"

namespace {

TEST(NextRandom, FirstValuesFromTheSeed) {
  random_state = RANDOM_SEED;
  const uint16_t expected[] = {0x9402, 0x0194, 0xAF01};
  for (uint16_t value : expected) EXPECT_EQ(NextRandom(), value);
  EXPECT_EQ(random_state, 0xAF01);  // the state is what was returned
}

TEST(NextRandom, RepeatsAfter32767CallsAndNeverReachesZero) {
  random_state = RANDOM_SEED;
  const uint16_t first = NextRandom();
  // The first value counts as one, and the repeat ends the loop uncounted.
  int calls = 1;
  for (;;) {
    const uint16_t value = NextRandom();
    ASSERT_NE(value, 0);
    if (value == first) break;
    ASSERT_LT(++calls, 40000);
  }
  EXPECT_EQ(calls, 32767);
}

TEST(NextRandom, ZeroStaysZero) {
  random_state = 0;
  EXPECT_EQ(NextRandom(), 0);
  random_state = RANDOM_SEED;
}

}  // namespace

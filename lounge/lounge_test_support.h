// Shared by the lounge's unit tests: a fresh machine and a fresh level for
// every test, and a few ways to set the level up.
#pragma once

#include <gtest/gtest.h>

#include "common/random.h"
#include "common/test_support.h"
#include "lounge/lounge_loading.h"
#include "lounge/lounge_state.h"
#include "platform/machine.h"

namespace lounge {

class LoungeTest : public ::testing::Test {
 protected:
  LoungeTest() : LoungeTest(pc::Config{}) {}
  explicit LoungeTest(const pc::Config& config) : machine_(config) {
    test::ResetLibrary();
    ResetLoungeState();
    random_state = RANDOM_SEED;
    SetUpLoungeBuffers();
  }

  // The play state after the intro: no waiter entering, the hero shown.
  static void StartPlay() {
    level.intro_state = 0;
    level.waiter_entering[DRINK_WAITER] = level.waiter_entering[ITEM_WAITER] = 0;
    level.hero_hidden = 0;
    level.item_tour = 2;
  }

  // A random_state from which the next NextRandom() AND 7 is `low` (the
  // search leaves random_state elsewhere: set it to the result).
  static uint16_t StateGiving(uint16_t low) {
    for (uint32_t s = 1; s < 0x10000; s++) {
      random_state = static_cast<uint16_t>(s);
      if ((NextRandom() & 7) == low) return static_cast<uint16_t>(s);
    }
    return 0;
  }

  pc::MachineScope machine_;
};

}  // namespace lounge

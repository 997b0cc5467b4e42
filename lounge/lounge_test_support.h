// Shared by the lounge's unit tests: a fresh machine and a fresh level for
// every test, and a few ways to set the level up.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "common/pages.h"
#include "common/random.h"
#include "common/test_support.h"
#include "lounge/lounge_loading.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_state.h"
#include "platform/machine.h"
#include "platform/process.h"

namespace lounge::test {

// The library's test support comes along.
using namespace ::test;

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
    lounge.intro_state = 0;
    lounge.waiter_entering[DRINK_WAITER] = lounge.waiter_entering[ITEM_WAITER] = 0;
    lounge.hero_hidden = 0;
    lounge.item_tour = 2;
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

// A picture of w bytes x h rows in one colour, with a mask that hides
// nothing: where it lands shows as that colour.
// An opaque picture (`with_mask` false) has the four planes only.
inline void SolidPicture(uint8_t* picture, int w, int h, uint8_t colour, bool with_mask = true) {
  for (int plane = 0; plane < 4; plane++) std::memset(picture + plane * w * h, colour >> plane & 1 ? 0xFF : 0, w * h);
  if (with_mask) std::memset(picture + 4 * w * h, 0, w * h);
}

inline int WorkColourAt(int x, int y) {
  int colour = 0;
  for (int plane = 0; plane < 4; plane++) {
    colour |= (WorkBuffer[plane * PLANE_BYTES + y * ROW_BYTES + x / 8] >> (7 - x % 8) & 1) << plane;
  }
  return colour;
}

// The colour the display shows at x, y (the page the last frame latched).
inline int ShownColourAt(int x, int y) {
  const pc::EgaState& ega = pc::TheMachine().ega;
  const uint16_t at = static_cast<uint16_t>(ega.shown_start + y * ROW_BYTES + x / 8);
  int colour = 0;
  for (int plane = 0; plane < 4; plane++) colour |= (ega.plane[plane][at] >> (7 - x % 8) & 1) << plane;
  return colour;
}

// Lets a test look at the screen on every tick while a scene runs: the
// tick's song step calls `look` first. A scene that ends the program ends
// through `end_report`, which the test's EXPECT_EXIT reads on stderr.
inline void (*look)() = nullptr;
inline void LookingSongTick() {
  if (look) look();
  LoungeSongTick();
}
inline void LookOnEveryTick(void (*looker)(), void (*end_report)(int code) = nullptr) {
  look = looker;
  song_step = LookingSongTick;
  if (end_report) pc::SetEndCheck(end_report);
}

}  // namespace lounge::test

// Shared by the opener's unit tests: the opener's state as the program
// starts with it, pixels of the pages, and small picture files.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "common/test_support.h"
#include "opener/opener_state.h"
#include "platform/ega.h"
#include "platform/machine.h"

namespace opener {

namespace test {

// The library's test support comes along.
using namespace ::test;

// The library's and the opener's state at program start.
inline void ResetOpener() {
  ResetLibrary();
  static const auto fresh = std::make_unique<OpenerState>();
  opener = *fresh;
}

// The colour (0 to 15) of pixel (x, y) of the page at `page` in display memory.
inline int PagePixel(uint16_t page, int x, int y) {
  const uint16_t at = static_cast<uint16_t>(page + y * 40 + x / 8);
  const int bit = 7 - x % 8;
  int colour = 0;
  for (int k = 0; k < 4; k++) colour |= (pc::TheMachine().ega.plane[k][at] >> bit & 1) << k;
  return colour;
}

// Fills a page with a pattern in every plane, straight into the machine.
inline void FillPagePattern(uint16_t page, uint32_t seed) {
  for (int k = 0; k < 4; k++) {
    Bytes bytes = Pattern(8000, seed + k);
    std::memcpy(&pc::TheMachine().ega.plane[k][page], bytes.data(), bytes.size());
  }
}

inline bool PagesEqual(uint16_t a, uint16_t b) {
  for (int k = 0; k < 4; k++) {
    if (std::memcmp(&pc::TheMachine().ega.plane[k][a], &pc::TheMachine().ega.plane[k][b], 8000) != 0) return false;
  }
  return true;
}

// The shown picture as colour numbers.
struct Screen {
  uint8_t pixels[200][320];
};
inline std::unique_ptr<Screen> Shown() {
  auto screen = std::make_unique<Screen>();
  pc::ScanOut(screen->pixels);
  return screen;
}

// Lets the display run to the start of the next frame, so a new start
// address shows.
inline void NextFrame() {
  const uint64_t frame = pc::TheMachine().clock.frame;
  while (pc::TheMachine().clock.frame == frame) pc::Idle();
}

}  // namespace test

}  // namespace opener

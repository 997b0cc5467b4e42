// Whole pictures for the lounge's tests: a canvas a test paints from the
// figures it expects, and a comparison with what a buffer or page holds.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "lounge/lounge_test_support.h"

namespace lounge::test {

// The library's test support comes along.
using namespace ::test;

// The screen as colour numbers; rectangles in pixels, cut at the edges.
struct Canvas {
  uint8_t colour[200][320];
  explicit Canvas(int fill = 0) { std::memset(colour, fill, sizeof colour); }
  void Rect(int x, int y, int w, int h, int c) {
    for (int row = std::max(y, 0); row < std::min(y + h, 200); row++)
      for (int col = std::max(x, 0); col < std::min(x + w, 320); col++) colour[row][col] = static_cast<uint8_t>(c);
  }
  // Every pixel of the rectangle turns c into 15 - c (an XORed figure).
  void Invert(int x, int y, int w, int h) {
    for (int row = std::max(y, 0); row < std::min(y + h, 200); row++)
      for (int col = std::max(x, 0); col < std::min(x + w, 320); col++)
        colour[row][col] = static_cast<uint8_t>(15 - colour[row][col]);
  }
};

// The colour of the background picture's planes at x, y.
inline int BackgroundColourAt(int x, int y) {
  int colour = 0;
  for (int plane = 0; plane < 4; plane++) {
    const uint8_t b = buffers.background_picture[4 + plane * PLANE_BYTES + y * ROW_BYTES + x / 8];
    colour |= (b >> (7 - x % 8) & 1) << plane;
  }
  return colour;
}

// "" when every pixel `read` gives is the canvas's; else how many differ
// and the first of them.
template <class Read>
std::string Differences(const Canvas& want, Read read) {
  int count = 0;
  char first[80] = "";
  for (int y = 0; y < 200; y++) {
    for (int x = 0; x < 320; x++) {
      const int got = read(x, y);
      if (got == want.colour[y][x]) continue;
      if (count++ == 0) std::snprintf(first, sizeof first, "first at %d,%d: %d, not %d", x, y, got, want.colour[y][x]);
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ, " + first;
}

}  // namespace lounge::test

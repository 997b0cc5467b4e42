// For the gag tests that look at the composed frame: pictures painted in
// one colour each, and where a colour shows in the WorkBuffer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <vector>

#include "common/pages.h"
#include "foundry/foundry_pictures.h"

namespace foundry {

namespace test {

// Fills a masked picture of w bytes by h rows with one colour; the rows
// from clear_from on are left transparent.
inline void Paint(uint8_t* picture, int w, int h, int mask_off, int colour, int clear_from = 1 << 12) {
  for (int row = 0; row < h; row++) {
    const bool solid = row < clear_from;
    for (int plane = 0; plane < 4; plane++) {
      std::memset(picture + plane * w * h + row * w, solid && ((colour >> plane) & 1) ? 0xFF : 0, w);
    }
    std::memset(picture + mask_off + row * w, solid ? 0 : 0xFF, w);
  }
}

inline int PixelColour(int x, int y) {
  int colour = 0;
  for (int plane = 0; plane < 4; plane++) {
    if (WorkBuffer[plane * PLANE_BYTES + y * ROW_BYTES + (x >> 3)] & (0x80 >> (x & 7))) colour |= 1 << plane;
  }
  return colour;
}

// The pixels of one colour in the WorkBuffer: their bounding box and count.
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  bool operator==(const Box& o) const {
    const bool empty = x1 < x0, other_empty = o.x1 < o.x0;
    if (empty || other_empty) return empty == other_empty;
    return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
  }
};
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  if (b.x1 < b.x0) return out << "{none}";
  return out << "{x " << b.x0 << ".." << b.x1 << ", y " << b.y0 << ".." << b.y1 << "}";
}
constexpr Box NOWHERE{};
// A w x h box with its top left at x, y.
constexpr Box At(int x, int y, int w, int h) { return {x, y, x + w - 1, y + h - 1}; }

inline Box ColourBox(int colour) {
  Box box{320, 200, -1, -1};
  for (int y = 0; y < SCREEN_ROWS; y++) {
    for (int x = 0; x < 320; x++) {
      if (PixelColour(x, y) != colour) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box.x1 < 0 ? NOWHERE : box;
}

inline void ClearWorkBuffer() { std::memset(WorkBuffer, 0, sizeof WorkBuffer); }

// Keeps the hero and gag sheets as they were: the tests paint over them.
class KeepSheets {
 public:
  KeepSheets()
      : hero_(&hero_pictures[0][0], &hero_pictures[0][0] + sizeof hero_pictures),
        gag_(&gag_pictures[0][0], &gag_pictures[0][0] + sizeof gag_pictures) {}
  ~KeepSheets() {
    std::copy(hero_.begin(), hero_.end(), &hero_pictures[0][0]);
    std::copy(gag_.begin(), gag_.end(), &gag_pictures[0][0]);
  }

 private:
  std::vector<uint8_t> hero_, gag_;
};

// A hero sheet picture (32 x 24) and a gag picture of its own shape, painted.
inline void PaintHero(int k, int colour, int clear_from = 1 << 12) {
  Paint(hero_pictures[k], 4, 24, 384, colour, clear_from);
}
inline void PaintGag(int k, int w, int h, int mask_off, int colour, int clear_from = 1 << 12) {
  Paint(gag_pictures[k], w, h, mask_off, colour, clear_from);
}

}  // namespace test

}  // namespace foundry

// Where the 320 x 200 picture goes in a window: at the 4:3 aspect of the
// period monitor (pixels 1.2 times as tall as wide), as large as fits,
// centred. With whole-number scaling each pixel is nx by ny host pixels
// (ny the whole number nearest 1.2 nx), so every pixel has one size, as
// long as that keeps the shape within 5% of 4:3; where no such multiples
// fit (1 x 1 to 3 x 4 are 17% or 11% off), the plain fit.
// No SDL here, so the tests can check it.
#pragma once

#include <algorithm>
#include <cstdlib>

namespace pc {

struct PictureRect {
  int x, y, w, h;
};

inline PictureRect FitPicture(int out_w, int out_h, bool integer_scale) {
  if (integer_scale) {
    for (int nx = out_w / 320; nx >= 1; nx--) {
      const int ny = (12 * nx + 5) / 10;
      const bool shaped = 10 * std::abs(10 * ny - 12 * nx) <= 6 * nx;
      if (shaped && 200 * ny <= out_h) {
        const int w = 320 * nx, h = 200 * ny;
        return {(out_w - w) / 2, (out_h - h) / 2, w, h};
      }
    }
  }
  int w = std::min(out_w, out_h * 4 / 3);
  int h = w * 3 / 4;
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}

}  // namespace pc

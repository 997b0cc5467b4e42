// The 320 x 200 picture scaled on the host's processor to the size it is
// shown at, so the renderer only copies it. The look is that of two
// passes: whole multiples with sharp pixels (the next ones up), then a
// linear blend down to the size, sampled at pixel centres. Every output
// row or column is then one source pixel, or a blend of two neighbours,
// with weights fixed for the size: they are worked out once, and rows
// that come from one source row are copies of each other.
// No SDL here, so the tests can check it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pc {

class PictureScaler {
 public:
  // A picture of w x h host pixels.
  void Resize(int w, int h) {
    if (w == w_ && h == h_) return;
    w_ = w;
    h_ = h;
    columns_ = Taps(320, w);
    rows_ = Taps(200, h);
    wide_.assign(static_cast<size_t>(200) * w, 0);
  }

  // Writes the picture of `pixels` (colour numbers) through `colours`
  // (32-bit pixels, 8 bits a channel) into `out`, whose rows are `pitch`
  // bytes apart.
  void Scale(const uint8_t (&pixels)[200][320], const uint32_t (&colours)[16], void* out, int pitch) {
    for (int y = 0; y < 200; y++) {
      uint32_t* row = &wide_[static_cast<size_t>(y) * w_];
      for (int x = 0; x < w_; x++) {
        const Tap& t = columns_[x];
        const uint32_t a = colours[pixels[y][t.a] & 15];
        row[x] = t.weight == 0 ? a : Blend(a, colours[pixels[y][t.b] & 15], t.weight);
      }
    }
    for (int y = 0; y < h_; y++) {
      uint32_t* dest = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + static_cast<size_t>(y) * pitch);
      const Tap& t = rows_[y];
      const uint32_t* a = &wide_[static_cast<size_t>(t.a) * w_];
      if (t.weight == 0) {
        std::memcpy(dest, a, sizeof(uint32_t) * static_cast<size_t>(w_));
        continue;
      }
      const uint32_t* b = &wide_[static_cast<size_t>(t.b) * w_];
      for (int x = 0; x < w_; x++) dest[x] = Blend(a[x], b[x], t.weight);
    }
  }

 private:
  struct Tap {
    uint16_t a, b;    // source pixels
    uint16_t weight;  // of b, out of 256
  };

  static uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 256 - weight;
    const uint32_t odd = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8 & 0xFF00FFu;
    const uint32_t even = ((a >> 8 & 0xFF00FFu) * keep + (b >> 8 & 0xFF00FFu) * weight) & 0xFF00FF00u;
    return odd | even;
  }

  // For `size` output pixels from `source` pixels: the whole multiple at
  // or above, then linear to size.
  static std::vector<Tap> Taps(int source, int size) {
    const int k = (size + source - 1) / source;
    const int sharp = source * k;
    std::vector<Tap> taps(static_cast<size_t>(size));
    for (int i = 0; i < size; i++) {
      const double at = std::fmax(0.0, (i + 0.5) * sharp / size - 0.5);
      const int s0 = static_cast<int>(at);
      const int s1 = std::min(s0 + 1, sharp - 1);
      const int weight = static_cast<int>(std::lround((at - s0) * 256));
      Tap& t = taps[static_cast<size_t>(i)];
      t.a = static_cast<uint16_t>(s0 / k);
      t.b = static_cast<uint16_t>(s1 / k);
      // Neighbours inside one source pixel are the same colour.
      t.weight = t.a == t.b ? 0 : static_cast<uint16_t>(weight);
      if (t.weight == 256) t = {t.b, t.b, 0};
    }
    return taps;
  }

  int w_ = 0, h_ = 0;
  std::vector<Tap> columns_, rows_;
  std::vector<uint32_t> wide_;  // each source row at the output's width
};

}  // namespace pc

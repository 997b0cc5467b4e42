// The picture the monitor shows: colour numbers from the four planes at
// the latched start address, line width and panning, and the palette.
#include <array>
#include <bit>
#include <cstring>

#include "platform/ega.h"
#include "platform/machine.h"

namespace pc {

namespace {

static_assert(std::endian::native == std::endian::little, "the pixel spread assumes little endian");

// SPREAD[b] holds the eight bits of b as eight bytes of 0 or 1, leftmost
// pixel (bit 7) in the lowest byte, so that one plane byte becomes eight
// pixels with a single table look-up.
constexpr std::array<uint64_t, 256> MakeSpread() {
  std::array<uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b >> (7 - i) & 1) table[b] |= uint64_t{1} << (8 * i);
  return table;
}
constexpr std::array<uint64_t, 256> SPREAD = MakeSpread();

constexpr int SHOWN_WIDTH = 320;
constexpr int SHOWN_BYTES = SHOWN_WIDTH / 8 + 1;  // one more for the panning

bool PictureShown(const EgaState& e) { return e.video_mode == 0x0D && (e.attr_index & 0x20); }

}  // namespace

void ScanOut(uint8_t pixels[200][320]) {
  const EgaState& e = TheMachine().ega;
  if (e.video_mode != 0x0D) {
    std::memset(pixels, 0, 200 * 320);
    return;
  }
  const uint16_t stride = static_cast<uint16_t>(2 * e.shown_offset);
  const int pan = e.shown_pan & 7;  // 16-colour graphics pans by 0 to 7 pixels
  uint8_t row[SHOWN_BYTES * 8];
  uint16_t line = e.shown_start;
  for (int y = 0; y < 200; ++y) {
    for (int j = 0; j < SHOWN_BYTES; ++j) {
      const uint16_t a = static_cast<uint16_t>(line + j);
      const uint64_t eight =
          SPREAD[e.plane[0][a]] | SPREAD[e.plane[1][a]] << 1 | SPREAD[e.plane[2][a]] << 2 | SPREAD[e.plane[3][a]] << 3;
      std::memcpy(row + 8 * j, &eight, 8);
    }
    std::memcpy(pixels[y], row + pan, SHOWN_WIDTH);
    line = static_cast<uint16_t>(line + stride);
  }
}

void EgaColourRgb(uint8_t value, uint8_t rgb[3]) {
  const uint8_t intensity = (value & 0x10) ? 0x55 : 0x00;
  rgb[0] = static_cast<uint8_t>(((value & 4) ? 0xAA : 0x00) + intensity);
  rgb[1] = static_cast<uint8_t>(((value & 2) ? 0xAA : 0x00) + intensity);
  rgb[2] = static_cast<uint8_t>(((value & 1) ? 0xAA : 0x00) + intensity);
  if ((value & 0x17) == 0x06) rgb[1] = 0x55;  // the monitor turns dark yellow into brown
}

void ShownPaletteRgb(uint8_t rgb[16][3]) {
  const EgaState& e = TheMachine().ega;
  if (!PictureShown(e)) {
    std::memset(rgb, 0, 16 * 3);
    return;
  }
  for (int i = 0; i < 16; ++i) EgaColourRgb(e.attr[i], rgb[i]);
}

void ScanOutRgb(uint8_t rgb[200][320][3]) {
  static uint8_t pixels[200][320];
  uint8_t palette[16][3];
  ScanOut(pixels);
  ShownPaletteRgb(palette);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) std::memcpy(rgb[y][x], palette[pixels[y][x]], 3);
}

}  // namespace pc

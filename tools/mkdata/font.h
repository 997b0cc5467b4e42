// The 8 x 8 font that canvas text is drawn in: the platform's BIOS font,
// so that drawn text matches what the programs print.
#pragma once

#include <cstdint>

namespace mkdata {

// 8 rows, top first, leftmost pixel in bit 7.
const uint8_t* Glyph8x8(uint8_t ch);

}  // namespace mkdata

// The record every blitter takes. Opaque and XOR blits read the first five fields.
#pragma once

#include <cstdint>

struct SpriteRecord {
  int16_t y;           // top row
  int16_t x;           // left pixel column; may lie off the screen
  uint16_t w;          // width in bytes
  uint16_t h;          // height in rows
  const uint8_t* seg;  // the picture: colour plane k at k x w x h
  uint16_t mask_off;   // the mask plane: 4 x w x h for a loaded sprite
};

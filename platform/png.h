// PNG files of pictures: the headless front-end's captures and the tests'.
#pragma once

#include <cstdint>

namespace pc {

// Writes `width` x `height` pixels of 8-bit RGB, rows top first, to `path`.
// false when the file cannot be written.
bool WritePng(const char* path, const uint8_t* rgb, int width, int height);

// Writes the picture shown now (ScanOutRgb, 320 x 200) to `path`.
bool WriteShownPng(const char* path);

}  // namespace pc

/*
 * Turns 8-bit RGB rows into PNG files through libpng's simplified API; the picture on show is
 * first scanned out into a static buffer, then saved the same way.
 */
#include "platform/png.h"

#include <png.h>

#include <cstring>

#include "platform/ega.h"

namespace pc {

bool WritePng(const char* path, const uint8_t* rgb, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Bytes per row, 960 for 320 pixels.
  const bool ok = png_image_write_to_file(&image, path, 0, rgb, 3 * width, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool WriteShownPng(const char* path) {
  static uint8_t rgb[200][320][3];
  ScanOutRgb(rgb);
  return WritePng(path, &rgb[0][0][0], 320, 200);
}

}  // namespace pc

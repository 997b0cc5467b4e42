// A 16-colour drawing surface in the EGA's default palette, for drawing
// the game's pictures, sprites and tiles in code. Pixels outside the
// canvas are ignored when drawn and read as CLEAR.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "tools/mkdata/formats.h"

namespace mkdata {

enum Colour : uint8_t {
  BLACK,
  BLUE,
  GREEN,
  CYAN,
  RED,
  MAGENTA,
  BROWN,
  LIGHT_GREY,
  DARK_GREY,
  LIGHT_BLUE,
  LIGHT_GREEN,
  LIGHT_CYAN,
  LIGHT_RED,
  LIGHT_MAGENTA,
  YELLOW,
  WHITE,
};
// A transparent pixel: the mask keeps the background there.
constexpr uint8_t CLEAR = 0xFF;

// What a shape is painted with: one colour, or two colours mixed in a 4 x 4
// ordered dither, `level` sixteenths of the pixels taking `b`.
struct Ink {
  uint8_t a;
  uint8_t b = a;
  int level = 0;

  Ink(uint8_t colour) : a(colour) {}  // implicit: a colour is an ink
  static Ink Dither(uint8_t a, uint8_t b, int level);
  uint8_t At(int x, int y) const;
};

struct Point {
  int x, y;
};

class Canvas {
 public:
  Canvas(int width, int height, uint8_t fill = CLEAR);

  int width() const { return width_; }
  int height() const { return height_; }
  uint8_t At(int x, int y) const;

  void Set(int x, int y, Ink ink);
  void Fill(Ink ink) { FillRect(0, 0, width_, height_, ink); }
  void FillRect(int x, int y, int w, int h, Ink ink);
  void Rect(int x, int y, int w, int h, Ink ink);  // outline, 1 pixel
  void Line(int x0, int y0, int x1, int y1, Ink ink);
  // Ellipses by centre and radii; a circle has rx == ry.
  void Ellipse(int cx, int cy, int rx, int ry, Ink ink);
  void FillEllipse(int cx, int cy, int rx, int ry, Ink ink);
  void Polygon(const std::vector<Point>& points, Ink ink);      // closed outline
  void FillPolygon(const std::vector<Point>& points, Ink ink);  // even-odd, pixel centres
  // Repaints the 4-connected area of the colour at (x, y).
  void FloodFill(int x, int y, Ink ink);
  // 8 x 8 characters, one pixel per font bit; returns the width drawn.
  int Text(int x, int y, std::string_view text, Ink ink);

  // Copies `src` with its top-left at (x, y); its CLEAR pixels leave this
  // canvas as it is.
  void Draw(const Canvas& src, int x, int y);
  Canvas Crop(int x, int y, int w, int h) const;
  Canvas MirrorX() const;  // left for right
  Canvas MirrorY() const;  // top for bottom

  bool operator==(const Canvas&) const = default;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// Pictures for the writers. The width in bytes is the canvas width rounded
// up to 8 pixels; the padding is CLEAR.
Picture SpritePicture(const Canvas& canvas);    // 4 colour planes + mask (CLEAR)
Picture OpaquePicture(const Canvas& canvas);    // 4 planes, CLEAR as black
Picture OnePlanePicture(const Canvas& canvas);  // bit set where neither CLEAR nor black
// Back from planes, for viewing: mask bits become CLEAR, one-plane set bits white.
Canvas CanvasOf(const Picture& picture);

// RGBA PNG, CLEAR fully transparent. Throws std::runtime_error on failure.
void WritePng(const Canvas& canvas, const std::filesystem::path& path);

}  // namespace mkdata

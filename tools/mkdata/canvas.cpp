/*
 * Draws 16-colour pictures on an in-memory canvas and converts them to and from EGA bit planes, or
 * writes them out as PNG. The shape and text routines put down pixels through Set, which clips to
 * the canvas, picks the ink's colour for that position and rejects invalid colours. Crop and the
 * mirrors copy pixels that are already checked straight into a new canvas. Reading outside a
 * canvas gives CLEAR, which cropping and the padding of plane rows rely on.
 */
#include "tools/mkdata/canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/bios.h"

namespace mkdata {
namespace {

// Ordered-dither thresholds: each level adds one pixel of a 4 x 4 cell,
// spread evenly, so every level is a regular pattern.
constexpr uint8_t BAYER4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The EGA's default palette, as RGB.
constexpr uint8_t PALETTE[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The rule for each stored pixel: a palette index or CLEAR. WritePng indexes PALETTE with no check
// of its own because of it.
bool ValidColour(uint8_t c) { return c < 16 || c == CLEAR; }

}  // namespace

// Level counts the pixels of each 4 x 4 cell that take b: 0 gives plain a, 8 a half-and-half
// pattern, 16 plain b. Values outside that range are clamped.
Ink Ink::Dither(uint8_t a, uint8_t b, int level) {
  Ink ink(a);
  ink.b = b;
  ink.level = std::clamp(level, 0, 16);
  return ink;
}

// The pattern is fixed to canvas coordinates, not to the shape, so two shapes with the same ink
// join without a seam.
uint8_t Ink::At(int x, int y) const { return BAYER4[y & 3][x & 3] < level ? b : a; }

// Negative sizes become 0. The pixel count is worked out from the members, so width_ and height_
// have to be initialised before pixels_.
Canvas::Canvas(int width, int height, uint8_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(size_t(width_) * height_, fill) {
  if (!ValidColour(fill)) throw std::invalid_argument("colour outside 0..15");
}

uint8_t Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLEAR;
  return pixels_[size_t(y) * width_ + x];
}

void Canvas::Set(int x, int y, Ink ink) {
  // Clipping comes before the colour check, so an invalid colour throws only where it would land
  // on the canvas. CLEAR is accepted and erases.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t c = ink.At(x, y);
  if (!ValidColour(c)) throw std::invalid_argument("colour outside 0..15");
  pixels_[size_t(y) * width_ + x] = c;
}

void Canvas::FillRect(int x, int y, int w, int h, Ink ink) {
  // The loop bounds are clipped first, so a large rectangle costs only its visible part, and a
  // zero or negative size draws nothing.
  for (int j = std::max(y, 0); j < std::min(y + h, height_); ++j) {
    for (int i = std::max(x, 0); i < std::min(x + w, width_); ++i) Set(i, j, ink);
  }
}

void Canvas::Rect(int x, int y, int w, int h, Ink ink) {
  if (w <= 0 || h <= 0) return;
  Line(x, y, x + w - 1, y, ink);
  Line(x, y + h - 1, x + w - 1, y + h - 1, ink);
  Line(x, y, x, y + h - 1, ink);
  Line(x + w - 1, y, x + w - 1, y + h - 1, ink);
}

// Bresenham's line, both ends included. From (0,0) to (3,1), err starts at 2 and the pixels are
// (0,0), (1,0), (2,1), (3,1).
void Canvas::Line(int x0, int y0, int x1, int y1, Ink ink) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  for (int err = dx + dy;;) {
    Set(x0, y0, ink);
    if (x0 == x1 && y0 == y1) return;
    // Both tests need the error from before this step, hence the copy; when both hold, the step is
    // diagonal.
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

namespace {

// Half a pixel added to the radii rounds the shape: its extreme pixels are
// the ones at exactly rx and ry from the centre.
bool InEllipse(int dx, int dy, int rx, int ry) {
  double u = dx / (rx + 0.5), v = dy / (ry + 0.5);
  return u * u + v * v <= 1.0;
}

}  // namespace

void Canvas::Ellipse(int cx, int cy, int rx, int ry, Ink ink) {
  for (int dy = -ry; dy <= ry; ++dy) {
    for (int dx = -rx; dx <= rx; ++dx) {
      if (!InEllipse(dx, dy, rx, ry)) continue;
      // An inside pixel belongs to the outline when at least one of its four direct neighbours
      // falls outside.
      bool edge = !InEllipse(dx + 1, dy, rx, ry) || !InEllipse(dx - 1, dy, rx, ry) || !InEllipse(dx, dy + 1, rx, ry) ||
                  !InEllipse(dx, dy - 1, rx, ry);
      if (edge) Set(cx + dx, cy + dy, ink);
    }
  }
}

void Canvas::FillEllipse(int cx, int cy, int rx, int ry, Ink ink) {
  for (int dy = -ry; dy <= ry; ++dy) {
    for (int dx = -rx; dx <= rx; ++dx) {
      if (InEllipse(dx, dy, rx, ry)) Set(cx + dx, cy + dy, ink);
    }
  }
}

void Canvas::Polygon(const std::vector<Point>& points, Ink ink) {
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    // The modulo joins the last point back to the first.
    const Point& q = points[(i + 1) % points.size()];
    Line(p.x, p.y, q.x, q.y, ink);
  }
}

// Even-odd scanline fill, sampled at pixel centres. A square with corners (0,0) and (4,4) fills
// columns and rows 0 to 3, whereas Polygon also draws column and row 4.
void Canvas::FillPolygon(const std::vector<Point>& points, Ink ink) {
  if (points.size() < 3) return;
  int top = height_, bottom = -1;
  for (const Point& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  std::vector<double> xs;
  for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
    double cy = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      Point p = points[i], q = points[(i + 1) % points.size()];
      // An edge counts only if its ends lie on different sides of the row's centre. This drops
      // horizontal edges, which would divide by zero below, and keeps the number of crossings
      // even, so they pair up.
      if ((p.y <= cy) == (q.y <= cy)) continue;
      xs.push_back(p.x + (cy - p.y) * (q.x - p.x) / double(q.y - p.y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Pixels whose centres lie between the two crossings.
      int from = int(std::ceil(xs[i] - 0.5)), to = int(std::floor(xs[i + 1] - 0.5));
      for (int x = from; x <= to; ++x) Set(x, y, ink);
    }
  }
}

// Fills the area of one colour connected through sides, not corners. The explicit stack avoids
// deep recursion on large areas.
void Canvas::FloodFill(int x, int y, Ink ink) {
  uint8_t target = At(x, y);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::vector<bool> seen(pixels_.size());
  std::vector<Point> todo{{x, y}};
  while (!todo.empty()) {
    Point p = todo.back();
    todo.pop_back();
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) continue;
    size_t i = size_t(p.y) * width_ + p.x;
    // Without seen, an ink that paints the target colour itself, as a dither may, would make the
    // loop revisit pixels forever.
    if (seen[i] || pixels_[i] != target) continue;
    seen[i] = true;
    Set(p.x, p.y, ink);
    todo.insert(todo.end(), {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
  }
}

int Canvas::Text(int x, int y, std::string_view text, Ink ink) {
  for (size_t n = 0; n < text.size(); ++n) {
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    const uint8_t* rows = pc::FONT_8X8[uint8_t(text[n])];
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        if (rows[r] & (0x80 >> c)) Set(x + 8 * int(n) + c, y + r, ink);
      }
    }
  }
  // The advance in pixels, clipped or not: 16 for two characters.
  return 8 * int(text.size());
}

void Canvas::Draw(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.height_; ++j) {
    for (int i = 0; i < src.width_; ++i) {
      uint8_t c = src.At(i, j);
      if (c != CLEAR) Set(x + i, y + j, c);
    }
  }
}

Canvas Canvas::Crop(int x, int y, int w, int h) const {
  // The rectangle may reach past the source; that part comes out CLEAR.
  Canvas out(w, h);
  for (int j = 0; j < out.height_; ++j) {
    for (int i = 0; i < out.width_; ++i) out.pixels_[size_t(j) * w + i] = At(x + i, y + j);
  }
  return out;
}

Canvas Canvas::MirrorX() const {
  Canvas out(width_, height_);
  for (int j = 0; j < height_; ++j) {
    for (int i = 0; i < width_; ++i) out.pixels_[size_t(j) * width_ + i] = At(width_ - 1 - i, j);
  }
  return out;
}

Canvas Canvas::MirrorY() const {
  Canvas out(width_, height_);
  for (int j = 0; j < height_; ++j) {
    for (int i = 0; i < width_; ++i) out.pixels_[size_t(j) * width_ + i] = At(i, height_ - 1 - j);
  }
  return out;
}

// --- pictures ------------------------------------------------------------

namespace {

// Planes of a canvas: `planes` of 4 or 5, CLEAR as the mask bit (5) or as
// colour 0 (4).
Picture PlanesOf(const Canvas& canvas, int planes) {
  Picture p;
  // Rows are whole bytes: a canvas 10 pixels wide takes 2 bytes, and its 6 padding columns read as
  // CLEAR.
  p.width = uint16_t((canvas.width() + 7) / 8);
  p.height = uint16_t(canvas.height());
  p.planes = planes;
  size_t n = p.PlaneBytes();
  p.data.assign(n * planes, 0);
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < p.width * 8; ++x) {
      // Planes follow one another, n bytes each. The pixel at x = 10 is bit 0x20 of its row's byte
      // 1, and colour 5 sets it in planes 0 and 2.
      size_t i = size_t(y) * p.width + x / 8;
      uint8_t bit = uint8_t(0x80 >> (x & 7));
      uint8_t c = canvas.At(x, y);
      if (c == CLEAR) {
        if (planes == 5) p.data[4 * n + i] |= bit;
        continue;
      }
      for (int k = 0; k < 4; ++k) {
        if (c & (1 << k)) p.data[k * n + i] |= bit;
      }
    }
  }
  return p;
}

}  // namespace

Picture SpritePicture(const Canvas& canvas) { return PlanesOf(canvas, 5); }
Picture OpaquePicture(const Canvas& canvas) { return PlanesOf(canvas, 4); }

Picture OnePlanePicture(const Canvas& canvas) {
  Picture p = PlanesOf(canvas, 4);
  size_t n = p.PlaneBytes();
  for (size_t i = 0; i < n; ++i) {
    // A bit ends up set for any colour but 0, so black and CLEAR become the same. Plane 0 is
    // overwritten in place, then the rest is cut off.
    p.data[i] = uint8_t(p.data[i] | p.data[n + i] | p.data[2 * n + i] | p.data[3 * n + i]);
  }
  p.data.resize(n);
  p.planes = 1;
  return p;
}

// Not an exact inverse: the width comes back as a multiple of 8, four planes return CLEAR as
// colour 0, and one plane returns only WHITE and CLEAR.
Canvas CanvasOf(const Picture& picture) {
  Canvas out(picture.width * 8, picture.height, BLACK);
  size_t n = picture.PlaneBytes();
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width * 8; ++x) {
      size_t i = size_t(y) * picture.width + x / 8;
      uint8_t bit = uint8_t(0x80 >> (x & 7));
      if (picture.planes == 1) {
        out.Set(x, y, (picture.data[i] & bit) ? uint8_t(WHITE) : CLEAR);
        continue;
      }
      // The mask bit wins over whatever the colour planes hold.
      if (picture.planes == 5 && (picture.data[4 * n + i] & bit)) {
        out.Set(x, y, CLEAR);
        continue;
      }
      uint8_t c = 0;
      for (int k = 0; k < 4; ++k) {
        if (picture.data[k * n + i] & bit) c |= uint8_t(1 << k);
      }
      out.Set(x, y, c);
    }
  }
  return out;
}

// --- PNG -----------------------------------------------------------------

void WritePng(const Canvas& canvas, const std::filesystem::path& path) {
  // Checked before the file is opened, so an empty canvas leaves no file behind.
  if (canvas.width() == 0 || canvas.height() == 0) {
    throw std::runtime_error("cannot write an empty picture to " + path.string());
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot create " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(size_t(canvas.width()) * 4);
  // Releases libpng's structures and the file, then throws, so it never returns to the caller.
  auto fail = [&] {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot write " + path.string());
  };
  // Covers a failure of either create call, and must precede the next line, which needs a valid
  // png.
  if (!info) fail();
  if (setjmp(png_jmpbuf(png))) fail();  // libpng reports its errors here
  png_init_io(png, file);
  png_set_IHDR(png, info, canvas.width(), canvas.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      uint8_t c = canvas.At(x, y);
      png_byte* px = &row[size_t(x) * 4];
      if (c == CLEAR) {
        px[0] = px[1] = px[2] = px[3] = 0;
      } else {
        px[0] = PALETTE[c][0], px[1] = PALETTE[c][1], px[2] = PALETTE[c][2], px[3] = 0xFF;
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only here, so a failed close means a failed write.
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace mkdata

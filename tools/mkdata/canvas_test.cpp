/*
 * Checks drawing, compositing, plane conversion and PNG output on canvases small enough to work
 * out by hand. Shapes are drawn on a fresh canvas, turned into text by Art and compared with a
 * literal picture, so a failure prints both pictures. Where a picture would hide the rule, the
 * tests count pixels or compare with a second canvas built another way. The picture tests go from
 * canvas to planes and back, and the PNG test reads its file again through testkit.
 */
#include "tools/mkdata/canvas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/bios.h"
#include "testaids/testkit/testkit.h"

namespace mkdata {
namespace {

// The canvas as text, one character a pixel: '.' CLEAR, else hex colour.
std::string Art(const Canvas& c) {
  // The lookup needs p to be CLEAR or 0 to 15, since the digit string has sixteen entries. Rows
  // end in a newline, so the text also shows the canvas size.
  std::string s;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      uint8_t p = c.At(x, y);
      s += p == CLEAR ? '.' : "0123456789ABCDEF"[p];
    }
    s += '\n';
  }
  return s;
}

int Count(const Canvas& c, uint8_t colour) {
  int n = 0;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) n += c.At(x, y) == colour;
  }
  return n;
}

TEST(CanvasShapesTest, RectanglesAndLinesAreInclusiveAndClipped) {
  Canvas c(6, 4);
  // Columns -2 to 1 and rows 1 to 9 are asked for; columns 0 to 1 and rows 1 to 3 land on the
  // canvas. The blue line then covers row 3, so the order of the calls matters to the expected
  // text.
  c.FillRect(-2, 1, 4, 9, RED);  // clipped on three sides
  c.Rect(2, 0, 4, 3, WHITE);
  c.Line(5, 3, 0, 3, BLUE);
  EXPECT_EQ(Art(c),
            "..FFFF\n"
            "44F..F\n"
            "44FFFF\n"
            "111111\n");

  Canvas d(5, 5);
  // The slope is one half, so x = 1 falls at y = 0.5 and x = 3 at 1.5. The picture fixes how such
  // ties go: to the next row down.
  d.Line(0, 0, 4, 2, GREEN);
  EXPECT_EQ(Art(d),
            "2....\n"
            ".22..\n"
            "...22\n"
            ".....\n"
            ".....\n");
}

TEST(CanvasShapesTest, EllipsesReachTheirRadiiAndOutlineTheFill) {
  // A radius counts from the centre pixel, so radii 5 and 3 span 11 by 7 pixels and fill the
  // canvas edge to edge. That is what lets the mirrored canvases equal the original.
  Canvas fill(11, 7), outline(11, 7);
  fill.FillEllipse(5, 3, 5, 3, YELLOW);
  outline.Ellipse(5, 3, 5, 3, YELLOW);
  EXPECT_EQ(fill.At(0, 3), YELLOW);
  EXPECT_EQ(fill.At(10, 3), YELLOW);
  EXPECT_EQ(fill.At(5, 0), YELLOW);
  EXPECT_EQ(fill.At(5, 6), YELLOW);
  EXPECT_EQ(fill.At(0, 0), CLEAR);
  EXPECT_EQ(fill, fill.MirrorX());
  EXPECT_EQ(fill, fill.MirrorY());
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 11; ++x) {
      if (outline.At(x, y) == YELLOW) {
        EXPECT_EQ(fill.At(x, y), YELLOW) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(outline.At(5, 3), CLEAR);  // hollow
  EXPECT_LT(Count(outline, YELLOW), Count(fill, YELLOW));

  Canvas dot(3, 3);
  // Zero radii still paint the centre pixel.
  dot.FillEllipse(1, 1, 0, 0, RED);
  EXPECT_EQ(Art(dot), "...\n.4.\n...\n");
}

TEST(CanvasShapesTest, PolygonsFillByPixelCentres) {
  // A polygon along pixel edges covers exactly the pixels inside it.
  Canvas poly(8, 6), rect(8, 6);
  // Here points are pixel corners, so x from 1 to 6 covers the five columns 1 to 5, the same as a
  // width of 5 in FillRect.
  poly.FillPolygon({{1, 1}, {6, 1}, {6, 5}, {1, 5}}, CYAN);
  rect.FillRect(1, 1, 5, 4, CYAN);
  EXPECT_EQ(poly, rect);

  Canvas tri(7, 4);
  // The slanted edge is tested at the middle of a row: at y = 0.5 it lies at x = 6.125, which
  // takes in the centres 0.5 to 5.5, six pixels. At y = 3.5 it lies at 0.875, leaving one.
  tri.FillPolygon({{0, 0}, {7, 0}, {0, 4}}, GREEN);
  EXPECT_EQ(Art(tri),
            "222222.\n"
            "2222...\n"
            "222....\n"
            "2......\n");

  Canvas outline(4, 4);
  // For the outline, points are pixels and both ends are drawn. The diagonal is the closing edge
  // from the last point back to the first.
  outline.Polygon({{0, 0}, {3, 0}, {3, 3}}, RED);
  EXPECT_EQ(Art(outline), "4444\n.4.4\n..44\n...4\n");
}

TEST(CanvasShapesTest, FloodFillStopsAtOtherColours) {
  Canvas c(5, 3, BLACK);
  c.Line(2, 0, 2, 2, WHITE);
  c.FloodFill(0, 1, RED);
  EXPECT_EQ(Art(c), "44F00\n44F00\n44F00\n");
  // Neither dither colour is black, so a black count of zero means the whole right-hand area was
  // repainted.
  c.FloodFill(4, 0, Ink::Dither(BLUE, GREEN, 8));  // the fill's own colour inside: still ends
  EXPECT_EQ(Count(c, BLACK), 0);
}

TEST(CanvasInkTest, DitherLevelsMixTheTwoColours) {
  for (int level : {0, 1, 8, 15, 16}) {
    SCOPED_TRACE(level);
    // 8 x 8 pixels hold four dither cells, hence 4 * level: level 1 gives 4 yellow pixels, level
    // 16 all 64.
    Canvas c(8, 8);
    c.Fill(Ink::Dither(BLUE, YELLOW, level));
    EXPECT_EQ(Count(c, YELLOW), 4 * level);  // level sixteenths of every 4 x 4 cell
    EXPECT_EQ(Count(c, BLUE), 64 - 4 * level);
  }
  Canvas half(4, 2);
  half.Fill(Ink::Dither(BLACK, WHITE, 8));
  EXPECT_EQ(Art(half), "F0F0\n0F0F\n");  // level 8 is a checkerboard
}

TEST(CanvasComposeTest, DrawKeepsTheBackgroundUnderClearPixels) {
  Canvas sprite(3, 2);
  sprite.Set(0, 0, RED);
  sprite.Set(2, 1, GREEN);
  Canvas back(4, 3, BLUE);
  back.Draw(sprite, 1, 1);
  EXPECT_EQ(Art(back), "1111\n1411\n1112\n");
  // The crop runs one column past the right edge, and that column reads as CLEAR.
  EXPECT_EQ(Art(back.Crop(2, 1, 3, 2)), "11.\n12.\n");
  EXPECT_EQ(Art(sprite.MirrorX()), "..4\n2..\n");
  EXPECT_EQ(Art(sprite.MirrorY()), "..2\n4..\n");
}

TEST(CanvasTextTest, DrawsTheFontsBits) {
  Canvas c(16, 8);
  EXPECT_EQ(c.Text(0, 0, "A7", WHITE), 16);
  for (int i = 0; i < 2; ++i) {
    const uint8_t* rows = pc::FONT_8X8[uint8_t("A7"[i])];
    int lit = 0;
    for (int r = 0; r < 8; ++r) {
      for (int x = 0; x < 8; ++x) {
        // The top bit of a font row is the leftmost pixel. Unset bits must leave the canvas CLEAR,
        // not paint a background.
        bool bit = rows[r] & (0x80 >> x);
        lit += bit;
        EXPECT_EQ(c.At(8 * i + x, r), bit ? uint8_t(WHITE) : CLEAR);
      }
    }
    EXPECT_GT(lit, 4);  // the font has a real glyph for it
  }
}

TEST(CanvasPictureTest, SpritePlanesAndMask) {
  // 10 pixels wide: two bytes a row, the last 6 pixels padding (masked).
  Canvas c(10, 1);
  c.Set(0, 0, 0b1010);  // planes 1 and 3
  c.Set(1, 0, WHITE);
  c.Set(8, 0, BLACK);  // black is a pixel, not transparency
  Picture p = SpritePicture(c);
  ASSERT_EQ(p.width, 2);
  ASSERT_EQ(p.height, 1);
  ASSERT_EQ(p.planes, 5);
  EXPECT_EQ(p.data, (Bytes{
                        0x40, 0x00,  // plane 0
                        0xC0, 0x00,  // plane 1
                        0x40, 0x00,  // plane 2
                        0xC0, 0x00,  // plane 3
                        0x3F, 0x7F,  // mask: CLEAR and padding
                    }));
  EXPECT_NO_THROW(EncodePicture(p));  // no colour under the mask

  Picture opaque = OpaquePicture(c);
  // Four planes of two bytes come before the mask. They match because CLEAR pixels already have
  // zero colour bits in the sprite.
  EXPECT_EQ(opaque.data, Bytes(p.data.begin(), p.data.begin() + 8));
  Picture one = OnePlanePicture(c);
  EXPECT_EQ(one.data, (Bytes{0xC0, 0x00}));  // black and CLEAR leave the bit 0
}

TEST(CanvasPictureTest, CanvasOfUndoesEachKind) {
  // A width of 16 needs no padding, so the canvas that comes back can equal this one in size too.
  Canvas c(16, 3);
  for (int x = 0; x < 16; ++x) c.Set(x, 0, uint8_t(x));
  c.Set(3, 2, WHITE);
  EXPECT_EQ(CanvasOf(SpritePicture(c)), c);
  // Opaque planes cannot tell CLEAR from black, so the expected result has its CLEAR pixels
  // blackened.
  Canvas black = c;
  for (int y = 1; y < 3; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (black.At(x, y) == CLEAR) black.Set(x, y, BLACK);
    }
  }
  EXPECT_EQ(CanvasOf(OpaquePicture(c)), black);
  Canvas figure = CanvasOf(OnePlanePicture(c));
  EXPECT_EQ(figure.At(3, 2), WHITE);
  EXPECT_EQ(figure.At(0, 0), CLEAR);  // black
  EXPECT_EQ(figure.At(1, 0), WHITE);  // blue
}

TEST(CanvasPngTest, WritesThePaletteAndTransparency) {
  Canvas c(3, 2, CLEAR);
  c.Set(0, 0, BROWN);
  c.Set(1, 0, LIGHT_BLUE);
  c.Set(2, 1, WHITE);
  // The process id keeps test processes running at the same time off one another's file.
  std::string path = testing::TempDir() + "canvas_" + std::to_string(getpid()) + ".png";
  WritePng(c, path);

  testkit::Image image;
  ASSERT_TRUE(testkit::ReadPng(path, &image, true));
  // Deleted before the pixel checks, so a failure there leaves no file behind.
  std::remove(path.c_str());
  ASSERT_EQ(image.w, 3);
  ASSERT_EQ(image.h, 2);
  auto rgba = [&](int x, int y) {
    const uint8_t* p = image.At(x, y);
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  // Brown is the palette's exception: its green is 0x55, where the plain bit pattern of colour 6
  // would give 0xAA.
  EXPECT_EQ(rgba(0, 0), (std::vector<int>{0xAA, 0x55, 0x00, 0xFF}));
  EXPECT_EQ(rgba(1, 0), (std::vector<int>{0x55, 0x55, 0xFF, 0xFF}));
  EXPECT_EQ(rgba(2, 1), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));
  // Just the alpha is checked; the colour stored under a transparent pixel is left open.
  EXPECT_EQ(rgba(0, 1)[3], 0);

  // A canvas with no columns cannot become a PNG, so this must throw.
  EXPECT_THROW(WritePng(Canvas(0, 4), path), std::runtime_error);
}

}  // namespace
}  // namespace mkdata

// The opener's data files: two opening pictures, the title, the brick wall
// of the credits and the 27 credit pictures, the kitchen of the closing
// scene (fridge parts, balloons, figures) and two tunes.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "opener/presentation_tables.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/music.h"

namespace mkdata {

// The presentation is laid out as the opener reads it.
using namespace opener;
namespace {

// Width and height of a full screen in pixels, shared by the drawing code, the room sums for the
// credit pictures and the check of their layout.
constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 200;

// Throws and never returns, so callers need no code after it. Nothing here catches the exception:
// it leaves WriteOpenerData with the remaining files not added.
[[noreturn]] void Fail(const std::string& why) { throw std::invalid_argument("opener data: " + why); }

// ---- Lettering ----------------------------------------------------------

// Text in the 8 x 8 font, each font pixel `scale` x `scale`, on CLEAR.
Canvas Lettering(std::string_view text, int scale, Ink ink) {
  // The text is first set at one pixel per font pixel. WHITE is just a marker for a set pixel
  // here; the caller's ink goes on during enlargement, so a dithered ink keeps its pattern at
  // screen resolution instead of being blown up with the letters.
  Canvas small(8 * static_cast<int>(text.size()), 8, CLEAR);
  small.Text(0, 0, text, WHITE);
  // With scale 2, fifteen letters give 15 * 8 * 2 = 240 by 16 pixels. Dividing the big coordinates
  // by scale finds the source pixel, so columns 0 and 1 both read source column 0.
  Canvas big(small.width() * scale, 8 * scale, CLEAR);
  for (int y = 0; y < big.height(); ++y) {
    for (int x = 0; x < big.width(); ++x) {
      if (small.At(x / scale, y / scale) != CLEAR) big.Set(x, y, ink);
    }
  }
  return big;
}

// `art` with a one-pixel outline and a shadow one pixel further down and
// right, so it reads on any background.
Canvas Outlined(const Canvas& art, uint8_t outline) {
  // Three extra pixels each way: one for the outline on the left and top, one for it on the right
  // and bottom, and one more for the shadow.
  Canvas out(art.width() + 3, art.height() + 3, CLEAR);
  for (int y = 0; y < art.height(); ++y) {
    for (int x = 0; x < art.width(); ++x) {
      if (art.At(x, y) == CLEAR) continue;
      for (int dy = 0; dy <= 3; ++dy) {
        for (int dx = 0; dx <= 3; ++dx) {
          const bool shadow = dx == 3 || dy == 3;
          // Offsets 0 to 2 form the 3 x 3 outline block around the art pixel, which ends up at
          // offset (1, 1). Of the fourth row and column just (3, 2), (2, 3) and (3, 3) are kept,
          // so the shadow shows at the lower right corner alone.
          if (shadow && (dx < 2 || dy < 2)) continue;
          out.Set(x + dx, y + dy, outline);
        }
      }
    }
  }
  // The art goes on after the whole outline is laid. Drawn pixel by pixel in the loop, it would be
  // painted over by the outline blocks of its neighbours.
  out.Draw(art, 1, 1);
  return out;
}

// `art` centred in a CLEAR canvas `width` pixels wide (never narrower than art).
Canvas Centred(const Canvas& art, int width) {
  // When the spare width is odd the division rounds down, so the extra pixel falls on the right. A
  // width below the art's own, even a negative one, leaves the art uncut; CreditCanvas relies on
  // this.
  Canvas out(std::max(width, art.width()), art.height(), CLEAR);
  out.Draw(art, (out.width() - art.width()) / 2, 0);
  return out;
}

// Lettering with a gradient from `top` to `bottom`, dithered by rows.
Canvas GradientLettering(std::string_view text, int scale, uint8_t top, uint8_t bottom) {
  Canvas plain = Lettering(text, scale, WHITE);
  Canvas out(plain.width(), plain.height(), CLEAR);
  for (int y = 0; y < plain.height(); ++y) {
    // The dither level runs from 0 on the top row to 16 on the bottom one. For 16 rows, row 7
    // gives 112 / 15 = 7 and row 15 gives 16. The max keeps the divisor from being zero on a
    // canvas one row high.
    const Ink ink = Ink::Dither(top, bottom, 16 * y / std::max(1, plain.height() - 1));
    for (int x = 0; x < plain.width(); ++x) {
      if (plain.At(x, y) != CLEAR) out.Set(x, y, ink);
    }
  }
  return out;
}

// ---- Full screens -------------------------------------------------------

void Stars(Canvas& c, int rows, uint32_t seed) {
  // The seed steps as a linear congruential generator with unsigned wraparound, so the same seed
  // gives the same sky in every build. Shifting by 8 skips the weak low bits and leaves 24 bits,
  // so the int is never negative and the remainders stay within the screen width and `rows`.
  for (int i = 0; i < 90; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>(seed >> 8) % SCREEN_W;
    seed = seed * 1103515245u + 12345u;
    const int y = static_cast<int>(seed >> 8) % rows;
    c.Set(x, y, i % 7 == 0 ? YELLOW : (i % 3 == 0 ? LIGHT_GREY : WHITE));
  }
}

// Houses are set side by side from column 0 until one starts beyond the right edge, so the last
// may reach past it. `tallest` must be at least 1, or the height's remainder divides by zero.
void Skyline(Canvas& c, int ground, int tallest, uint8_t wall, uint8_t window_lit, uint32_t seed) {
  int x = 0;
  while (x < SCREEN_W) {
    seed = seed * 1103515245u + 12345u;
    // A plot is 24 to 53 pixels wide, and the house takes all but two of them, which leaves a gap
    // to its neighbour.
    const int w = 24 + static_cast<int>(seed >> 10) % 30;
    seed = seed * 1103515245u + 12345u;
    // Heights run from a third of `tallest` to one below it: for 90 that is 30 + (0 to 59), or 30
    // to 89.
    const int h = tallest / 3 + static_cast<int>(seed >> 10) % (tallest - tallest / 3);
    c.FillRect(x, ground - h, w - 2, h, wall);
    for (int wy = ground - h + 6; wy < ground - 8; wy += 9) {
      for (int wx = x + 4; wx < x + w - 6; wx += 7) {
        // The generator steps for dark windows too, and houses and windows share one sequence.
        // Changing the window grid therefore also changes the size of the houses that follow.
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 12) % 3 != 0) c.FillRect(wx, wy, 3, 4, window_lit);
      }
    }
    x += w;
  }
}

// A line `width` pixels thick (grown downwards and to the right).
void ThickLine(Canvas& c, int x0, int y0, int x1, int y1, int width, Ink ink) {
  // Repeats the line at all width * width offsets, so slanted lines stay solid and the ends are
  // square. The shape reaches width - 1 pixels beyond the given end points to the right and below.
  for (int dy = 0; dy < width; ++dy) {
    for (int dx = 0; dx < width; ++dx) c.Line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, ink);
  }
}

// A cyclist riding to the right, the wheels resting on `ground`.
void Rider(Canvas& c, int x, int ground, uint8_t colour) {
  // The wheels have radius 10, so an axle 10 above `ground` puts their lowest pixel on it. From
  // wheel to wheel the bicycle covers columns x to x + 58.
  const int axle = ground - 10;
  for (int wx : {x + 10, x + 48}) {
    c.Ellipse(wx, axle, 10, 10, colour);
    c.Ellipse(wx, axle, 9, 9, colour);
    c.FillEllipse(wx, axle, 1, 1, colour);
  }
  // The joints of the frame. Tubes and limbs below are drawn from these points, so moving one
  // moves what is attached to it.
  const Point rear{x + 10, axle}, crank{x + 27, axle}, seat{x + 22, ground - 28}, bar{x + 42, ground - 30},
      front{x + 48, axle};
  ThickLine(c, rear.x, rear.y, crank.x, crank.y, 2, colour);
  ThickLine(c, rear.x, rear.y, seat.x, seat.y, 2, colour);
  ThickLine(c, crank.x, crank.y, seat.x, seat.y, 2, colour);
  ThickLine(c, seat.x, seat.y, bar.x - 2, bar.y + 2, 2, colour);
  ThickLine(c, crank.x, crank.y, bar.x - 2, bar.y + 2, 2, colour);
  ThickLine(c, bar.x, bar.y, front.x, front.y, 2, colour);
  ThickLine(c, bar.x - 4, bar.y - 2, bar.x + 2, bar.y - 1, 2, colour);
  // The rider bent over the bar: back, head, arm and legs.
  ThickLine(c, seat.x - 2, seat.y - 4, x + 36, ground - 46, 5, colour);
  c.FillEllipse(x + 42, ground - 52, 5, 5, colour);
  ThickLine(c, x + 37, ground - 44, bar.x - 2, bar.y - 2, 2, colour);
  ThickLine(c, seat.x, seat.y - 3, x + 32, ground - 22, 3, colour);
  ThickLine(c, x + 32, ground - 22, crank.x + 3, crank.y + 2, 3, colour);
  ThickLine(c, seat.x, seat.y - 3, crank.x - 4, crank.y - 4, 3, colour);
}

// First opening picture: the team's rising-sun sign.
Canvas FirstOpeningScreen() {
  Canvas c(SCREEN_W, SCREEN_H, BLACK);
  // The stars come first so that the sun, drawn next, covers those behind it.
  Stars(c, 110, 0x51);
  const int cx = 160, horizon = 118, r = 62;
  for (int y = horizon - r; y < horizon; ++y) {
    // Maps the 62 rows of the half sun to bands 0 to 5: row 56 gives 0 and row 117 gives 61 * 6 /
    // 62 = 5. The horizon row itself would give 6, outside the colour table, which is why the loop
    // stops before it.
    const int band = (y - (horizon - r)) * 6 / r;
    // Every band ends in a black stripe that grows towards the horizon.
    if ((y - (horizon - r)) % 10 >= 10 - band / 2 - 1 && band > 1) continue;
    const uint8_t colours[6] = {YELLOW, YELLOW, LIGHT_RED, LIGHT_RED, RED, MAGENTA};
    // Half the width of the circle at this row, by Pythagoras: 0 at the top, where one pixel is
    // drawn, and 61 just above the horizon, where the strip is 123 pixels wide.
    const int half = static_cast<int>(std::sqrt(double(r * r - (horizon - y) * (horizon - y))));
    c.FillRect(cx - half, y, 2 * half + 1, 1, colours[band]);
  }
  c.FillRect(20, horizon, 280, 2, LIGHT_MAGENTA);
  for (int i = 0; i < 5; ++i)
    c.FillRect(60 + i * 8, horizon + 6 + i * 5, 200 - i * 16, 1, Ink::Dither(BLUE, LIGHT_BLUE, 8));
  const Canvas name = Outlined(GradientLettering("THE GARAGE CREW", 2, YELLOW, LIGHT_RED), BLACK);
  c.Draw(name, (SCREEN_W - name.width()) / 2, 150);
  const Canvas presents = Lettering("PRESENTS", 1, LIGHT_GREY);
  c.Draw(presents, (SCREEN_W - presents.width()) / 2, 178);
  return c;
}

// Second opening picture: the town at night.
Canvas SecondOpeningScreen() {
  Canvas c(SCREEN_W, SCREEN_H, BLACK);
  for (int band = 0; band < 6; ++band) c.FillRect(0, band * 20, SCREEN_W, 20, Ink::Dither(BLACK, BLUE, band * 3));
  Stars(c, 90, 0x77);
  c.FillEllipse(262, 38, 20, 20, LIGHT_GREY);
  // A second disc in the sky's ink bites into the moon and leaves a crescent. Level 3 is the level
  // of sky band 1, rows 20 to 39, where this disc has its centre; if the sky's levels change, this
  // must follow.
  c.FillEllipse(270, 33, 18, 18, Ink::Dither(BLACK, BLUE, 3));
  // The taller row of houses goes first and the lower black row over it, for depth. The street is
  // filled afterwards from row 156, where the front houses stand.
  Skyline(c, 150, 90, DARK_GREY, YELLOW, 0x1234);
  Skyline(c, 156, 60, BLACK, BROWN, 0x4321);
  c.FillRect(0, 156, SCREEN_W, 44, DARK_GREY);
  c.FillRect(0, 156, SCREEN_W, 2, LIGHT_GREY);
  for (int x = 6; x < SCREEN_W; x += 36) c.FillRect(x, 178, 18, 2, YELLOW);
  // A street lamp and its pool of light.
  c.FillRect(60, 100, 3, 56, LIGHT_GREY);
  c.FillRect(60, 100, 16, 3, LIGHT_GREY);
  c.FillRect(72, 103, 7, 3, YELLOW);
  c.FillEllipse(76, 162, 30, 5, Ink::Dither(DARK_GREY, YELLOW, 5));
  Rider(c, 200, 176, LIGHT_GREY);
  const Canvas line = Outlined(Lettering("ONE NIGHT IN TOWN", 2, LIGHT_CYAN), BLUE);
  c.Draw(line, (SCREEN_W - line.width()) / 2, 12);
  return c;
}

// The title.
Canvas TitleScreen() {
  Canvas c(SCREEN_W, SCREEN_H, BLACK);
  const uint8_t sky[8][2] = {{BLACK, BLUE},  {BLUE, BLUE},     {BLUE, MAGENTA},     {MAGENTA, MAGENTA},
                             {MAGENTA, RED}, {RED, LIGHT_RED}, {LIGHT_RED, YELLOW}, {YELLOW, YELLOW}};
  for (int band = 0; band < 8; ++band)
    c.FillRect(0, band * 17, SCREEN_W, 17, Ink::Dither(sky[band][0], sky[band][1], 8));
  // The order makes the sunset: the full disc reaches down to row 176, the houses then stand in
  // front of it, and the street from row 140 hides its lower part.
  c.FillEllipse(160, 136, 40, 40, YELLOW);
  Skyline(c, 140, 44, BLACK, BROWN, 0x2468);
  c.FillRect(0, 140, SCREEN_W, 60, DARK_GREY);
  c.FillPolygon({{150, 140}, {170, 140}, {250, 200}, {70, 200}}, Ink::Dither(DARK_GREY, LIGHT_GREY, 4));
  // The lane marks grow towards the viewer but stay centred on column 160: mark 0 is 6 wide from
  // 157, mark 3 is 18 wide from 151. Mark 3 ends at row 196, still on the screen.
  for (int i = 0; i < 4; ++i) c.FillRect(157 - i * 2, 146 + i * 14, 6 + i * 4, 6 + i, WHITE);
  Rider(c, 236, 190, BLACK);
  // Nine letters at scale 4 plus the outline make 291 x 35 pixels, filling rows 34 to 68. A longer
  // title at this scale would soon be wider than the screen.
  const Canvas title = Outlined(GradientLettering("TOWN RIDE", 4, YELLOW, LIGHT_RED), BLACK);
  c.Draw(title, (SCREEN_W - title.width()) / 2, 34);
  const Canvas band = Outlined(Lettering("A NIGHT OUT ON TWO WHEELS", 1, WHITE), BLACK);
  c.Draw(band, (SCREEN_W - band.width()) / 2, 76);
  return c;
}

// The credits' background: a red brick wall.
Canvas BrickScreen() {
  Canvas c(SCREEN_W, SCREEN_H, DARK_GREY);
  constexpr int BRICK_W = 32, BRICK_H = 12;
  for (int row = 0; row * BRICK_H < SCREEN_H; ++row) {
    // Odd rows start half a brick to the left of the screen, which staggers the joints and leaves
    // part bricks at the edges.
    const int offset = row % 2 ? BRICK_W / 2 : 0;
    for (int x = -offset; x < SCREEN_W; x += BRICK_W) {
      // x + offset is a multiple of the brick width and never negative, so the division gives the
      // brick's place in its row. Row 1, second brick: (7 + 5) % 4 = 0, so dither level 2. The
      // levels used are 2, 4, 6 and 8, a variation without random numbers.
      const int shade = (row * 7 + (x + offset) / BRICK_W * 5) % 4;
      // The brick is inset by one pixel on all sides, so the grey background shows through as
      // mortar two pixels wide.
      c.FillRect(x + 1, row * BRICK_H + 1, BRICK_W - 2, BRICK_H - 2, Ink::Dither(RED, BROWN, 2 + shade * 2));
      c.FillRect(x + 1, row * BRICK_H + 1, BRICK_W - 2, 1, Ink::Dither(RED, LIGHT_RED, 6));
    }
  }
  return c;
}

// ---- Credit pictures ----------------------------------------------------

Canvas StarIcon() {
  Canvas c(16, 16, CLEAR);
  std::vector<Point> star;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, alternating between the outer radius 7.5 and the inner 3.2.
    // Since y grows downwards, starting at minus a quarter turn puts the first tip at the top.
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double r = i % 2 ? 3.2 : 7.5;
    star.push_back(
        {static_cast<int>(std::lround(7.5 + r * std::cos(a))), static_cast<int>(std::lround(8 + r * std::sin(a)))});
  }
  c.FillPolygon(star, YELLOW);
  c.Polygon(star, BLACK);
  return c;
}

// The shape is drawn in black and again a little smaller in red, so what is left of the black
// forms the border. A change to one set of shapes needs the same change in the other.
Canvas HeartIcon() {
  Canvas c(24, 20, CLEAR);
  c.FillEllipse(7, 6, 6, 5, BLACK);
  c.FillEllipse(16, 6, 6, 5, BLACK);
  c.FillPolygon({{1, 7}, {22, 7}, {12, 19}}, BLACK);
  c.FillEllipse(7, 6, 5, 4, LIGHT_RED);
  c.FillEllipse(16, 6, 5, 4, LIGHT_RED);
  c.FillPolygon({{2, 7}, {21, 7}, {12, 17}}, LIGHT_RED);
  c.FillRect(5, 4, 2, 2, WHITE);
  return c;
}

Canvas NoteIcon() {
  Canvas c(24, 32, CLEAR);
  c.FillEllipse(7, 25, 6, 5, BLACK);
  c.FillRect(11, 2, 4, 24, BLACK);
  c.FillPolygon({{11, 1}, {22, 8}, {22, 14}, {14, 9}}, BLACK);
  c.FillEllipse(7, 25, 5, 4, YELLOW);
  c.FillRect(12, 3, 2, 22, YELLOW);
  c.Line(13, 3, 21, 9, YELLOW);
  c.Line(13, 4, 21, 10, YELLOW);
  return c;
}

Canvas PaletteIcon() {
  Canvas c(128, 64, CLEAR);
  c.FillEllipse(60, 32, 56, 28, BLACK);
  c.FillEllipse(60, 32, 54, 26, Ink::Dither(BROWN, YELLOW, 4));
  c.FillEllipse(30, 42, 7, 6, BLACK);
  // Painting with CLEAR cuts a real hole through the palette, leaving a black rim; the background
  // shows through it when the picture is drawn as a sprite.
  c.FillEllipse(30, 42, 5, 4, CLEAR);
  const uint8_t paints[6] = {LIGHT_RED, YELLOW, LIGHT_GREEN, LIGHT_CYAN, LIGHT_BLUE, LIGHT_MAGENTA};
  for (int i = 0; i < 6; ++i) {
    // The paints lie on an arc over the top of the palette, from 0.9 to 2.1 half turns. The first
    // lands at (28, 34) and the last at (100, 34), even about column 64.
    const double a = std::numbers::pi * (0.9 + i * 0.24);
    const int px = 64 + static_cast<int>(38 * std::cos(a)), py = 30 + static_cast<int>(16 * std::sin(a));
    c.FillEllipse(px, py, 6, 5, BLACK);
    c.FillEllipse(px, py, 5, 4, paints[i]);
  }
  // A brush across it.
  c.FillPolygon({{84, 54}, {122, 8}, {126, 11}, {88, 57}}, BLACK);
  c.FillPolygon({{85, 54}, {122, 9}, {125, 11}, {87, 56}}, BROWN);
  c.FillPolygon({{78, 62}, {84, 52}, {89, 57}, {81, 63}}, LIGHT_RED);
  return c;
}

Canvas Flourish() {
  Canvas c(272, 12, CLEAR);
  for (int i = 0; i < 17; ++i) {
    // Centres run from 8 to 264 in steps of 16, so the last diamond ends at column 271, the final
    // column of the canvas.
    const int cx = 8 + i * 16;
    const std::vector<Point> diamond = {{cx, 0}, {cx + 7, 6}, {cx, 11}, {cx - 7, 6}};
    c.FillPolygon(diamond, i % 2 ? LIGHT_RED : YELLOW);
    c.Polygon(diamond, BLACK);
  }
  // The black bar crosses the diamonds too, so the next loop paints five pixels of it back in each
  // diamond's own colour, and the row looks threaded on a string.
  c.FillRect(0, 5, 272, 2, BLACK);
  for (int i = 0; i < 17; ++i) c.FillRect(8 + i * 16 - 2, 5, 5, 2, i % 2 ? LIGHT_RED : YELLOW);
  return c;
}

// What credit picture n shows: a role of the team in letters, or a small
// picture of its own.
struct CreditArt {
  std::string_view text;  // empty: a picture
  uint8_t colour;
  // Must be set wherever `text` is empty, since CreditCanvas then calls it without a null test.
  // For lettered entries it is not used, and for drawn ones `colour` is not.
  Canvas (*draw)();
};

// The position is the picture's number less one, the same numbering that credit_layout and
// CREDIT_FILES are used with. Inserting or moving a row therefore shifts which file and which
// place on the screens it goes to.
const CreditArt CREDIT_ART[CREDIT_PICTURES] = {
    {"", 0, StarIcon},                           // 1
    {"QUALITY ASSURANCE", WHITE, nullptr},       // 2
    {"", 0, HeartIcon},                          // 3
    {"PROGRAMMING", WHITE, nullptr},             // 4
    {"ENGINE", WHITE, nullptr},                  // 5
    {"", 0, NoteIcon},                           // 6
    {"THANK YOU FOR PLAYING", YELLOW, nullptr},  // 7
    {"CREDITS", YELLOW, nullptr},                // 8
    {"AND EVERY PLAYER", WHITE, nullptr},        // 9
    {"CUSTOMER SUPPORT", WHITE, nullptr},        // 10
    {"GAME DESIGN", WHITE, nullptr},             // 11
    {"PRODUCER", WHITE, nullptr},                // 12
    {"LEVEL DESIGN", WHITE, nullptr},            // 13
    {"MARKETING", WHITE, nullptr},               // 14
    {"PACKAGING", WHITE, nullptr},               // 15
    {"SOUND EFFECTS", WHITE, nullptr},           // 16
    {"", 0, PaletteIcon},                        // 17
    {"BOX ARTWORK", WHITE, nullptr},             // 18
    {"CHARACTER DESIGN", WHITE, nullptr},        // 19
    {"TESTERS", WHITE, nullptr},                 // 20
    {"WITH THANKS TO", YELLOW, nullptr},         // 21
    {"SCRIPT AND DIALOGUE", WHITE, nullptr},     // 22
    {"GRAPHICS", WHITE, nullptr},                // 23
    {"", 0, Flourish},                           // 24
    {"MANUAL WRITERS", WHITE, nullptr},          // 25
    {"MUSIC", WHITE, nullptr},                   // 26
    {"STORY", WHITE, nullptr},                   // 27
};

// The room a credit picture has wherever it is drawn: the widest it can be
// without being cut at the right edge, and the leftmost x it is drawn at.
struct CreditRoom {
  // Both start at the loosest value and are narrowed by RoomOf. The unit is bytes of eight pixels,
  // so 40 is a full screen row.
  int max_bytes = 40;
  int min_x = SCREEN_W;
};

// Scans all the credit screens, because one picture may be placed more than once and a single file
// must suit all those places. A picture that is placed nowhere keeps the starting values.
CreditRoom RoomOf(int picture) {
  CreditRoom room;
  for (const CreditScreen& screen : credit_layout) {
    for (int i = 0; i < screen.count; ++i) {
      const CreditPlacement& e = screen.entries[i];
      if (e.picture != picture) continue;
      // An x that is not a multiple of 8 costs one byte more, as the shifted picture spills into
      // the next. At x = 16 there is room for 40 - 2 = 38 bytes, at x = 20 for 40 - 2 - 1 = 37.
      room.max_bytes = std::min(room.max_bytes, 40 - (e.x >> 3) - ((e.x & 7) != 0 ? 1 : 0));
      room.min_x = std::min<int>(room.min_x, e.x);
    }
  }
  return room;
}

Canvas CreditCanvas(int picture) {
  // Picture numbers start at 1 and the table at 0, so `picture` must lie between 1 and
  // CREDIT_PICTURES.
  const CreditArt& art = CREDIT_ART[picture - 1];
  const CreditRoom room = RoomOf(picture);
  if (art.text.empty()) return art.draw();
  // Big letters where they fit, centred on the screen where the room allows.
  Canvas words = Outlined(Lettering(art.text, 2, art.colour), BLACK);
  // "THANK YOU FOR PLAYING" has 21 letters: at scale 2 it takes 21 * 16 + 3 = 339 pixels, too wide
  // for any screen, so it drops to 171 at scale 1. The small size is not tested again here;
  // CheckCreditLayout does that later.
  if (words.width() > 8 * room.max_bytes) words = Outlined(Lettering(art.text, 1, art.colour), BLACK);
  // Drawn at min_x, a canvas of 320 - 2 * min_x pixels leaves equal margins: with min_x 40 it
  // covers columns 40 to 279. For a picture placed nowhere the width comes out negative, and
  // Centred falls back to the words' own width.
  return Centred(words, std::min(SCREEN_W - 2 * room.min_x, 8 * room.max_bytes));
}

// Every picture fits where it is drawn, uncut, and no two on one screen overlap.
void CheckCreditLayout(const std::vector<Picture>& pictures) {
  // Needs the finished pictures of all numbers, in order, because the layout refers to them by
  // number. Widths are in bytes and heights in rows.
  for (const CreditScreen& screen : credit_layout) {
    for (int i = 0; i < screen.count; ++i) {
      const CreditPlacement& a = screen.entries[i];
      const Picture& pa = pictures[a.picture - 1];
      if ((a.x >> 3) + pa.width + ((a.x & 7) != 0) > 40 || a.y + pa.height > SCREEN_H) {
        Fail("credit picture " + std::to_string(a.picture) + " does not fit its place");
      }
      // Starting at i + 1 compares a pair once and never a picture with itself.
      for (int j = i + 1; j < screen.count; ++j) {
        const CreditPlacement& b = screen.entries[j];
        const Picture& pb = pictures[b.picture - 1];
        // Whole rectangles are compared, transparent borders included, so the padding added by
        // Centred counts as well. Pictures that merely touch pass: one ending where the next
        // begins is not an overlap.
        const bool apart =
            a.y + pa.height <= b.y || b.y + pb.height <= a.y || a.x + 8 * pa.width <= b.x || b.x + 8 * pb.width <= a.x;
        if (!apart)
          Fail("credit pictures " + std::to_string(a.picture) + " and " + std::to_string(b.picture) + " overlap");
      }
    }
  }
}

// ---- The kitchen of the closing scene ----------------------------------

constexpr int FLOOR_Y = 134;

void Floor(Canvas& c) {
  c.FillRect(0, FLOOR_Y, SCREEN_W, 4, BROWN);
  c.FillRect(0, FLOOR_Y, SCREEN_W, 1, BLACK);
  // Six rows of tiles start at 138, 150 and so on; the last starts at 198, so just two of its rows
  // are on the screen.
  for (int row = 0; FLOOR_Y + 4 + row * 12 < SCREEN_H; ++row) {
    for (int col = 0; col * 20 < SCREEN_W; ++col) {
      const bool dark = (row + col) % 2 != 0;
      c.FillRect(col * 20, FLOOR_Y + 4 + row * 12, 20, 12, dark ? LIGHT_GREY : WHITE);
    }
  }
}

// FridgeParts cuts the board out as rows 109 to 112 from column 144, and the mug as the 16 x 8
// pixels above it. Anything drawn outside those areas would be lost from the pieces.
void Shelf(Canvas& c) {
  c.FillRect(144, 109, 176, 1, YELLOW);
  c.FillRect(144, 110, 176, 2, BROWN);
  c.FillRect(144, 112, 176, 1, BLACK);
  // A mug on the shelf.
  c.FillRect(145, 101, 10, 8, RED);
  c.FillRect(145, 101, 10, 1, BLACK);
  c.FillRect(146, 102, 8, 1, LIGHT_RED);
  c.Rect(155, 103, 4, 4, RED);
}

// The fridge, closed or with its main door swung open towards us.
Canvas Kitchen(bool open) {
  // Both states share the room, the cabinet and the freezer door, so the floor, shelf and mug can
  // be cut from either one. The WHITE fill leaves no CLEAR pixel, as the pieces are stored opaque.
  Canvas c(SCREEN_W, SCREEN_H, WHITE);
  Floor(c);
  Shelf(c);
  constexpr int X0 = 20, X1 = 119, TOP = 6;
  c.FillRect(X0, TOP, X1 - X0 + 1, FLOOR_Y - TOP, BLACK);
  c.FillRect(X0 + 1, TOP + 1, X1 - X0 - 1, FLOOR_Y - TOP - 2, LIGHT_GREY);
  c.FillRect(X0 + 3, TOP + 3, 4, FLOOR_Y - TOP - 8, WHITE);
  c.FillRect(X0 + 1, 45, X1 - X0 - 1, 2, BLACK);
  c.FillRect(X0 + 6, FLOOR_Y - 3, 10, 3, DARK_GREY);
  c.FillRect(X1 - 15, FLOOR_Y - 3, 10, 3, DARK_GREY);
  c.FillRect(X1 - 10, 20, 4, 18, DARK_GREY);  // freezer handle
  if (!open) {
    c.FillRect(X1 - 10, 54, 4, 30, DARK_GREY);
    // A shopping list and magnets.
    c.FillRect(46, 64, 26, 32, WHITE);
    c.Rect(46, 64, 26, 32, DARK_GREY);
    for (int y = 70; y < 94; y += 5) c.FillRect(49, y, 18, 1, LIGHT_BLUE);
    c.FillEllipse(59, 64, 3, 3, LIGHT_RED);
    c.FillEllipse(86, 100, 4, 4, LIGHT_GREEN);
    c.FillEllipse(40, 24, 4, 4, YELLOW);
    return c;
  }
  // Inside: shelves with milk, cheese, an apple and a jar.
  c.FillRect(X0 + 3, 49, X1 - X0 - 5, FLOOR_Y - 54, LIGHT_CYAN);
  c.FillRect(X0 + 3, 49, X1 - X0 - 5, 3, YELLOW);  // the light
  // The food stands on these two rows: the milk ends at 56 + 22 = 78 and the jar at 88 + 16 = 104.
  // Moving a shelf means moving what stands on it.
  for (int y : {78, 104}) c.FillRect(X0 + 3, y, X1 - X0 - 5, 2, WHITE);
  c.FillRect(30, 56, 12, 22, WHITE);
  c.FillRect(33, 52, 6, 4, LIGHT_BLUE);
  c.Rect(30, 56, 12, 22, DARK_GREY);
  c.FillPolygon({{52, 77}, {76, 77}, {76, 66}}, YELLOW);
  c.FillEllipse(90, 71, 6, 6, LIGHT_RED);
  c.FillRect(89, 63, 2, 3, GREEN);
  c.FillRect(36, 88, 16, 16, GREEN);
  c.FillRect(35, 85, 18, 3, RED);
  c.FillEllipse(80, 117, 14, 8, BROWN);
  c.FillEllipse(80, 114, 12, 5, YELLOW);
  // The door, seen from its inside edge, and its shadow on the floor.
  const std::vector<Point> door = {{X1 + 1, 47}, {143, 38}, {143, 148}, {X1 + 1, FLOOR_Y}};
  // The shadow goes down before the door, which then covers the part of it that lies underneath.
  c.FillPolygon({{X1 + 4, FLOOR_Y + 1}, {143, 148}, {143, 141}, {X1 + 2, FLOOR_Y}},
                Ink::Dither(LIGHT_GREY, DARK_GREY, 8));
  c.FillPolygon(door, LIGHT_GREY);
  c.Polygon(door, BLACK);
  for (int y : {70, 100, 126}) c.Line(X1 + 3, y, 141, y - 2, DARK_GREY);
  c.FillRect(126, 56, 4, 12, WHITE);
  c.FillRect(133, 86, 4, 12, LIGHT_GREEN);
  return c;
}

std::vector<Picture> FridgeParts() {
  // The open piece is 144 x 149, larger than the closed one at 144 x 134, because the swung door
  // reaches column 143 and row 148 and hangs over the floor.
  const Canvas closed = Kitchen(false), open = Kitchen(true);
  const Canvas parts[FRIDGE_PARTS] = {
      closed.Crop(0, 0, 144, FLOOR_Y),
      open.Crop(0, 0, 144, 149),
      closed.Crop(144, 109, 176, 4),
      closed.Crop(144, 101, 16, 8),
      closed.Crop(0, FLOOR_Y, SCREEN_W, SCREEN_H - FLOOR_Y),
  };
  std::vector<Picture> pictures;
  for (int k = 0; k < FRIDGE_PARTS; ++k) {
    pictures.push_back(OpaquePicture(parts[k]));
    // A piece whose size differs from the layout table stops the build here, so the crops above
    // and FRIDGE_PART_SIZES must be changed together.
    if (pictures[k].width != FRIDGE_PART_SIZES[k].w || pictures[k].height != FRIDGE_PART_SIZES[k].h) {
      Fail("fridge part " + std::to_string(k + 1) + " is not the size its layout draws");
    }
  }
  return pictures;
}

// Balloons: white with a black border, each with a tail towards the
// fridge at the lower left. The figures are XORed inside them, so their
// lettering shows black.
constexpr int BALLOON_PX = 8 * BALLOON_W;

Canvas SpeechBalloon() {
  Canvas c(BALLOON_PX, BALLOON_H, CLEAR);
  // A rounded box made of two crossing bars and four corner discs. The inset moves the sides in
  // and shortens the radius by the same amount, so the corner centres stay put: 4 + 18 and 6 + 16
  // are both 22. That keeps the border even around the bends.
  auto body = [&](int inset, uint8_t colour) {
    const int x0 = 4 + inset, y0 = 6 + inset, x1 = 187 - inset, y1 = 100 - inset, r = 18 - inset;
    c.FillRect(x0 + r, y0, x1 - x0 - 2 * r + 1, y1 - y0 + 1, colour);
    c.FillRect(x0, y0 + r, x1 - x0 + 1, y1 - y0 - 2 * r + 1, colour);
    for (const Point& corner :
         {Point{x0 + r, y0 + r}, Point{x1 - r, y0 + r}, Point{x0 + r, y1 - r}, Point{x1 - r, y1 - r}}) {
      c.FillEllipse(corner.x, corner.y, r, r, colour);
    }
  };
  // The order matters: the white body covers the top of the black tail, and the white tail, drawn
  // last from row 94, breaks through the body's lower border at rows 99 and 100, so the inside
  // runs on into the tail.
  body(0, BLACK);
  c.FillPolygon({{34, 96}, {70, 96}, {1, 128}}, BLACK);
  body(2, WHITE);
  c.FillPolygon({{38, 94}, {66, 94}, {6, 124}}, WHITE);
  return c;
}

Canvas ThoughtBalloon() {
  Canvas c(BALLOON_PX, BALLOON_H, CLEAR);
  const std::vector<Point> puffs = {{40, 30},  {78, 22},  {120, 20}, {156, 30}, {168, 60},
                                    {148, 88}, {108, 96}, {66, 94},  {30, 80},  {22, 54}};
  // All the black shapes are drawn before any white one. Doing both colours puff by puff would
  // leave black arcs inside the cloud where puffs overlap.
  for (int pass = 0; pass < 2; ++pass) {
    const uint8_t colour = pass == 0 ? BLACK : WHITE;
    const int inset = pass * 2;
    for (const Point& p : puffs) c.FillEllipse(p.x, p.y, 20 - inset, 16 - inset, colour);
    c.FillEllipse(96, 58, 76 - inset, 40 - inset, colour);
    c.FillEllipse(30, 112, 8 - inset, 6 - inset, colour);
    c.FillEllipse(14, 123, 5 - inset, 4 - inset, colour);
    // The smallest bubble shrinks by half the inset, from 3 x 2 to 2 x 1; the full inset would
    // bring its height radius to 0.
    c.FillEllipse(4, 129, 3 - inset / 2, 2 - inset / 2, colour);
  }
  return c;
}

// Points moved towards their centre by `factor` (0 to 1).
std::vector<Point> Shrunk(const std::vector<Point>& points, double factor) {
  // The centre is the mean of the corner points, not of the area, so corners that lie close
  // together pull it their way. For the shout tail it is about (41.4, 107.1), and at 0.75 the tip
  // (4, 130) moves to (13, 124).
  double cx = 0, cy = 0;
  for (const Point& p : points) cx += p.x, cy += p.y;
  cx /= double(points.size());
  cy /= double(points.size());
  std::vector<Point> out;
  for (const Point& p : points) {
    out.push_back({static_cast<int>(std::lround(cx + (p.x - cx) * factor)),
                   static_cast<int>(std::lround(cy + (p.y - cy) * factor))});
  }
  return out;
}

Canvas ShoutBalloon() {
  Canvas c(BALLOON_PX, BALLOON_H, CLEAR);
  constexpr int SPIKES = 24;
  std::vector<Point> bursts[2];
  for (int pass = 0; pass < 2; ++pass) {
    const int inset = pass * 3;
    for (int i = 0; i < 2 * SPIKES; ++i) {
      // Two corners a spike, 7.5 degrees apart: even ones lie on the outer ellipse, odd ones nine
      // pixels further in. The second pass takes 3 off all the radii, which leaves the black
      // border.
      const double a = i * std::numbers::pi / SPIKES;
      const double rx = (i % 2 ? 86 : 95) - inset, ry = (i % 2 ? 46 : 55) - inset;
      bursts[pass].push_back(
          {96 + static_cast<int>(std::lround(rx * std::cos(a))), 56 + static_cast<int>(std::lround(ry * std::sin(a)))});
    }
  }
  // A zigzag tail towards the fridge.
  const std::vector<Point> tail = {{40, 94}, {72, 94}, {52, 108}, {60, 110}, {4, 130}, {34, 108}, {28, 106}};
  // The white burst comes last so that it covers the top of the tail, border and all, and the two
  // join without a line between them.
  c.FillPolygon(bursts[0], BLACK);
  c.FillPolygon(tail, BLACK);
  c.FillPolygon(Shrunk(tail, 0.75), WHITE);
  c.FillPolygon(bursts[1], WHITE);
  return c;
}

// A figure: white lettering (or drawing) on black, one plane.
Canvas FigureWords(std::string_view first, std::string_view second) {
  // The ground is BLACK, not CLEAR: under the XOR, zero bits leave the balloon as it is around the
  // letters. At scale 2 a letter is 16 pixels wide, so a word must not exceed 8 * FIGURE_W / 16
  // letters.
  Canvas c(8 * FIGURE_W, FIGURE_H, BLACK);
  const Canvas a = Lettering(first, 2, WHITE), b = Lettering(second, 2, WHITE);
  c.Draw(a, (c.width() - a.width()) / 2, 16);
  c.Draw(b, (c.width() - b.width()) / 2, 40);
  return c;
}

Canvas FigureMilkAndCookie() {
  Canvas c(8 * FIGURE_W, FIGURE_H, BLACK);
  // A bottle of milk.
  c.Rect(40, 26, 36, 36, WHITE);
  c.Rect(41, 27, 34, 34, WHITE);
  c.Rect(52, 14, 12, 12, WHITE);
  c.FillRect(51, 12, 14, 3, WHITE);
  // Four letters fill columns 42 to 73, exactly the space between the bottle's inner outlines at
  // 41 and 74.
  c.Text(42, 40, "MILK", WHITE);
  // A cookie beside it.
  c.Ellipse(106, 46, 17, 15, WHITE);
  c.Ellipse(106, 46, 16, 14, WHITE);
  for (const Point& p : {Point{100, 40}, Point{112, 42}, Point{104, 52}, Point{114, 52}, Point{98, 48}}) {
    c.FillRect(p.x, p.y, 3, 2, WHITE);
  }
  return c;
}

// ---- Tunes ----------------------------------------------------------------

// The title song: a bright riding tune, its two halves played four times,
// the last ending on the home note. About a minute, so the closing scene
// cuts it off.
constexpr std::string_view TITLE_A =
    "E4 8, G4 8, A4 8, C5 8, B4 8, A4 8, G4 4, E4 8, G4 8, A4 8, G4 8, E4 8, D4 8, C4 4,"
    "D4 8, E4 8, G4 8, A4 8, G4 8, E4 8, D4 4, C4 8, D4 8, E4 8, G4 8, E4 4, D4 4,";
// The same tune as TITLE_A, note for note, one octave up; a change to one belongs in the other as
// well.
constexpr std::string_view TITLE_A_HIGH =
    "E5 8, G5 8, A5 8, C6 8, B5 8, A5 8, G5 4, E5 8, G5 8, A5 8, G5 8, E5 8, D5 8, C5 4,"
    "D5 8, E5 8, G5 8, A5 8, G5 8, E5 8, D5 4, C5 8, D5 8, E5 8, G5 8, E5 4, D5 4,";
constexpr std::string_view TITLE_B =
    "A4 8, C5 8, D5 8, E5 8, D5 8, C5 8, A4 4, G4 8, A4 8, C5 8, A4 8, G4 8, E4 8, D4 4,"
    "E4 8, G4 8, A4 8, G4 8, E4 8, D4 8, C4 8, D4 8, E4 2, G4 4, B3 4,";
// The final part has no comma at its end, while the parts that go before it do.
constexpr std::string_view TITLE_END = "C4 4, E4 4, G4 4, C5 4, C5 1";

// The closing song: a slow waltz, three rounds.
constexpr std::string_view CLOSING_ROUND =
    "C5 4, G4 4, E4 4, F4 4, A4 4, C5 4, B4 4, G4 4, D5 4, C5 2., "
    "E5 4, D5 4, C5 4, A4 4, F4 4, A4 4, G4 4, E4 4, D4 4, C4 2.,";
constexpr std::string_view CLOSING_END = "G4 4, E4 4, D4 4, C4 2.";

// Adds no separators of its own. Each part but the last has to end in a comma, or its last note
// would run into the first note of the next part.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string tune;
  for (std::string_view p : parts) tune += p;
  return tune;
}

}  // namespace

// Files are added as they are made, so when a check fails, those before it are already on disk1.
// The credit pictures are the exception: all are built and checked before the first is added.
void WriteOpenerData(Disk& disk1) {
  const std::string title_tune =
      Joined({TITLE_A, TITLE_B, TITLE_A, TITLE_B, TITLE_A_HIGH, TITLE_B, TITLE_A, TITLE_B, TITLE_END});
  disk1.Add(TITLE_SONG_FILE,
            EncodeSongFile(ComposeSong(title_tune, {132, LIBRARY_TICKS_PER_SECOND}), SONG_BUFFER_BYTES));
  const std::string closing_tune = Joined({CLOSING_ROUND, CLOSING_ROUND, CLOSING_ROUND, CLOSING_END});
  const std::vector<SongNote> closing_song = ComposeSong(closing_tune, {108, LIBRARY_TICKS_PER_SECOND});
  // Its end ends the opener: it must outlast the fridge and frames 1 to 4, so frame 5 is seen.
  constexpr double BEFORE_LAST_FRAME = FRIDGE_SECONDS + 4 * CLOSING_FRAME_SECONDS;
  // Five seconds are asked for on top of the time at which the last frame appears. Shortening the
  // tune, raising its tempo or lengthening the scene can all trip this check.
  if (SongSeconds(closing_song, LIBRARY_TICKS_PER_SECOND) < BEFORE_LAST_FRAME + 5) Fail("closing song too short");
  disk1.Add(CLOSING_SONG_FILE, EncodeSongFile(closing_song, CLOSING_SONG_BYTES));

  disk1.Add(FRIDGE_FILE, EncodePack(FridgeParts()));
  disk1.Add(BRICK_FILE, EncodeCmpScreen(OpaquePicture(BrickScreen())));
  disk1.Add(FIRST_OPENING_FILE, EncodeCmpScreen(OpaquePicture(FirstOpeningScreen())));
  disk1.Add(SECOND_OPENING_FILE, EncodeCmpScreen(OpaquePicture(SecondOpeningScreen())));
  disk1.Add(TITLE_FILE, EncodeCmpScreen(OpaquePicture(TitleScreen())));

  // The order must match BALLOON_FILES, since picture and file are paired by index alone. The
  // balloons go through SpritePicture because the area around them is CLEAR, unlike the opaque
  // full screens above.
  const Canvas balloons[BALLOONS] = {SpeechBalloon(), ThoughtBalloon(), ShoutBalloon()};
  for (int k = 0; k < BALLOONS; ++k) disk1.Add(BALLOON_FILES[k], EncodePicture(SpritePicture(balloons[k])));

  std::vector<Picture> credits;
  for (int n = 1; n <= CREDIT_PICTURES; ++n) {
    credits.push_back(SpritePicture(CreditCanvas(n)));
    if (credits.back().PlaneBytes() * 5 > CREDIT_PICTURE_BYTES)
      Fail("credit picture " + std::to_string(n) + " too large");
  }
  // This has to wait until the loop above has filled the list: a screen may name pictures of any
  // number.
  CheckCreditLayout(credits);
  for (int n = 1; n <= CREDIT_PICTURES; ++n) disk1.Add(CREDIT_FILES[n - 1], EncodePicture(credits[n - 1]));

  // Paired with FIGURE_FILES by index, so the order here decides which file holds which message.
  // One plane is enough because the figures use just BLACK and WHITE.
  const Canvas figures[FIGURES] = {FigureWords("WELCOME", "HOME!"), FigureMilkAndCookie(), FigureWords("COLD", "MILK?"),
                                   FigureWords("HELP", "YOURSELF"), FigureWords("GOOD", "NIGHT!")};
  for (int k = 0; k < FIGURES; ++k) disk1.Add(FIGURE_FILES[k], EncodePicture(OnePlanePicture(figures[k])));
}

}  // namespace mkdata

// The foundry level's data files: the factory's eleven rooms as tiles and
// a map, the hero, the creatures, the march, the gags and fixtures, the
// strike bucket, the ending pictures and the two songs.
//
// What the rooms must show follows from the level's own tables (its walk
// map and fixtures): pick-up spots, pits, walls, room specials, elevator
// shafts and pillars are drawn into the room pictures here, since the
// program draws none of them.
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundry/foundry_pictures.h"
#include "foundry/walk_map.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/music.h"

namespace mkdata {

// The pictures and walk map are laid out as the level reads them.
using namespace foundry;
namespace {

// ---- Sizes the level's buffers and tables fix ----------------------------

constexpr size_t FOUNDRY_SONG_BYTES = 10000;
constexpr size_t LOSE_TUNE_BYTES = 30;  // the part the endings install
// 322 tiles of 32 bytes take 10304 bytes, which leaves 8 spare in a body of TILE_BODY_BYTES. The
// two constants have to be changed together.
constexpr int TILE_LIMIT = 322;
constexpr size_t TILE_BODY_BYTES = 10312;
// 40 columns x 25 rows of 8 x 8 cells, with 2 bytes for each tile number.
constexpr size_t ROOM_MAP_BODY_BYTES = 2000;
// Typed uint16_t because Sheet puts it in one braced list with other uint16_t values, and such a
// list needs a single type.
constexpr uint16_t SHEET_STRIDE = 40;

// The rooms' bands, in pixel rows.
constexpr int BEAM_Y = 32;         // ceiling line, 8 rows
// Each band starts where the one before it ends, from the beam at 32 to the strip's last row at
// 199. Moving one start changes the height of two bands.
constexpr int UPPER_SPACE_Y = 40;  // the upper floor's room, to 73
constexpr int SLAB_Y = 74;         // the upper floor's slab, to 87
constexpr int LOWER_SPACE_Y = 88;  // the lower floor's room, to 159
constexpr int FLOOR_Y = 160;       // the lower floor's surface, to 167
constexpr int STRIP_Y = 168;       // the march strip, to 199

// Bombs hang in these rooms at these x (the level's bomb table).
constexpr int BOMB_ROOMS[][2] = {{3, 152}, {7, 152}, {8, 88}, {9, 136}};

// ---- Drawing helpers -------------------------------------------------------

// Small pictures written as text: one character per pixel.
uint8_t ColourOf(char c) {
  // Each case returns, so the throw below is reached just for a letter outside this list. A typing
  // mistake in a motif therefore stops the build.
  switch (c) {
    case '.': return CLEAR;
    case 'k': return BLACK;
    case 'b': return BLUE;
    case 'g': return GREEN;
    case 'c': return CYAN;
    case 'r': return RED;
    case 'm': return MAGENTA;
    case 'n': return BROWN;
    case 'l': return LIGHT_GREY;
    case 'd': return DARK_GREY;
    case 'B': return LIGHT_BLUE;
    case 'G': return LIGHT_GREEN;
    case 'C': return LIGHT_CYAN;
    case 'R': return LIGHT_RED;
    case 'M': return LIGHT_MAGENTA;
    case 'y': return YELLOW;
    case 'w': return WHITE;
  }
  throw std::invalid_argument(std::string("unknown pixel colour '") + c + "'");
}

// Clear pixels are skipped rather than written, so whatever lies under the '.' characters of a
// motif stays visible. Rows may differ in length, as each is walked to its own end.
void DrawText(Canvas& c, int x, int y, const std::vector<std::string_view>& rows) {
  for (size_t j = 0; j < rows.size(); ++j) {
    for (size_t i = 0; i < rows[j].size(); ++i) {
      uint8_t colour = ColourOf(rows[j][i]);
      if (colour != CLEAR) c.Set(x + int(i), y + int(j), colour);
    }
  }
}

// A black edge around every figure, so it reads on any background.
Canvas Outlined(const Canvas& in) {
  // Neighbours are read from `in` while the edge goes into `out`. Working in one canvas would let
  // the new pixels mix with the figure while it is still being scanned.
  Canvas out = in;
  for (int y = 0; y < in.height(); ++y) {
    for (int x = 0; x < in.width(); ++x) {
      if (in.At(x, y) != CLEAR) continue;
      bool next_to = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        // For border pixels this looks one step off the canvas, so At has to accept such
        // coordinates. Diagonal neighbours are not examined, which keeps the corners of the edge
        // thin.
        uint8_t n = in.At(x + dx, y + dy);
        // Black neighbours do not count, so black parts such as feet and noses get no second edge,
        // and outlining a finished figure again does not make its edge grow.
        if (n != CLEAR && n != BLACK) next_to = true;
      }
      if (next_to) out.Set(x, y, BLACK);
    }
  }
  return out;
}

// A line two pixels thick.
void ThickLine(Canvas& c, int x0, int y0, int x1, int y1, Ink ink) {
  // The second line lies one pixel to the right, so the thickness is horizontal: a vertical line
  // becomes two pixels wide, while a level one just gets one pixel longer.
  c.Line(x0, y0, x1, y1, ink);
  c.Line(x0 + 1, y0, x1 + 1, y1, ink);
}

// The result keeps the size of the input, so a moved picture still passes its shape check.
Canvas Shifted(const Canvas& in, int dx, int dy) {
  Canvas out(in.width(), in.height());
  out.Draw(in, dx, dy);
  return out;
}

// `w` is in bytes of 8 pixels, like Picture::width: a canvas 32 pixels wide must be checked
// against 4. `what` names the file in the message. The plane count is not compared.
void CheckShape(const Picture& p, int w, int h, const char* what) {
  if (p.width != w || p.height != h) {
    throw std::invalid_argument(std::string(what) + " has the wrong size");
  }
}

// ---- The rooms ---------------------------------------------------------------

struct StripColours {
  uint8_t brick, mortar;      // the upper floor's back wall
  uint8_t panel, panel_seam;  // the lower floor's back wall
};
constexpr StripColours FIRST_STRIP{RED, BROWN, DARK_GREY, BLACK};
constexpr StripColours SECOND_STRIP{BLUE, DARK_GREY, BLUE, BLACK};

// Rooms up to 5 take the first set and later ones the second. Room 5 itself is the yard, which
// RoomPicture draws without these colours.
const StripColours& ColoursOf(int room) { return room <= 5 ? FIRST_STRIP : SECOND_STRIP; }

// The low byte marks a wall only together with the floor-item flag. A cell with 0xEE in its low
// byte but without the flag is something else and must not be drawn as a wall.
bool IsWallCell(uint16_t cell) {
  uint8_t low = cell & 0xFF;
  return (cell & CELL_FLOOR_ITEM) && (low == 0xEE || low == 0xFF);
}

// The motif shown over each gag's pick-up spots, a plate of 8 x 8.
const std::vector<std::string_view>& GagMotif(int gag) {
  // clang-format off
  static const std::vector<std::string_view> MOTIFS[14] = {
      {},
      {"kkkkkkkk", "kwwwwwwk", "kwkkkkwk", "kwkddkwk", "kwkddkwk", "kwkkkkwk", "kwwwwwwk", "kkkkkkkk"},  // trapdoor
      {"kkkkkkkk", "kwwlwwwk", "kwwlwwwk", "kwwlwwwk", "kwlllwwk", "kwlwlwwk", "kwwllwwk", "kkkkkkkk"},  // hook
      {"kkkkkkkk", "kwwwwwwk", "kwwwyywk", "kwwyywwk", "kwyywwwk", "kwynwwwk", "kwwwwwwk", "kkkkkkkk"},  // peel
      {"kkkkkkkk", "kwwwwwwk", "kwnnnnwk", "kwGGGGwk", "kwnGGnwk", "kwnnnnwk", "kwwwwwwk", "kkkkkkkk"},  // glue pot
      {"kkkkkkkk", "kwRRRRwk", "kwwkkwwk", "kwRRRRwk", "kwwkkwwk", "kwRRRRwk", "kwwwwwwk", "kkkkkkkk"},  // spring
      {"kkkkkkkk", "kwwwwywk", "kwwwwkwk", "kwwrrwwk", "kwwrrwwk", "kwwrrwwk", "kwwwwwwk", "kkkkkkkk"},  // firecracker
      {"kkkkkkkk", "kwwwwwwk", "kwRRRRwk", "kwRRRRRk", "kwRRRRwk", "kwwRRwwk", "kwwwwwwk", "kkkkkkkk"},  // glove
      {"kkkkkkkk", "kwwwwwwk", "kwnnnnwk", "kwnkknwk", "kwnnnnwk", "kwnnnnwk", "kwwwwwwk", "kkkkkkkk"},  // box
      {"kkkkkkkk", "kwwwwwwk", "kwbwwwwk", "kbbbbbwk", "kwbwwbwk", "kwbbbbbk", "kwwwwbwk", "kkkkkkkk"},  // arrows
      {"kkkkkkkk", "kwwwwwwk", "kwmmmmwk", "kwmwwwwk", "kwmwwwwk", "kwmwwwwk", "kwwwwwwk", "kkkkkkkk"},  // boomerang
      {"kkkkkkkk", "kwwwwwwk", "kwRRRRwk", "kRRRRRRk", "kwkwwkwk", "kwwwwwwk", "kwwwwwwk", "kkkkkkkk"},  // cart
      {"kkkkkkkk", "kwwyywwk", "kwyyyywk", "kyyyyyyk", "kwyyyywk", "kwywwywk", "kwwwwwwk", "kkkkkkkk"},  // star
      {"kkkkkkkk", "kwwwwwwk", "kwwwgggk", "kwwwgwgk", "kwwwgwgk", "kwgggwgk", "kwgggwwk", "kkkkkkkk"},  // note
  };
  // clang-format on
  return MOTIFS[gag];
}

// Drawn 8 rows above the floor line, so its bottom row rests on the floor, at row 159 on the lower
// one. The gag's motif takes the 8 rows above it.
const std::vector<std::string_view> CRATE = {"kkkkkkkk", "knnnnnnk", "knknnknk", "knnkknnk",
                                             "knnkknnk", "knknnknk", "knnnnnnk", "kkkkkkkk"};

// A lever box on the wall, 8 x 14.
const std::vector<std::string_view> LEVER = {
    "..kkkk..", "..kRRk..", "..kRRk..", "...kk...", "...kk...", "kkkkkkkk", "kykykyyk",
    "kyykykyk", "kykykyyk", "kyykykyk", "kykykyyk", "kyykykyk", "kkkkkkkk", "kkkkkkkk",
};

// Sets `colour` on the pixels of a dither pattern, leaving the rest.
void Sprinkle(Canvas& c, int x, int y, int w, int h, uint8_t colour, int level) {
  // The ink is tested at canvas coordinates, not at offsets within the area, so neighbouring areas
  // share one pattern and show no seam.
  Ink ink = Ink::Dither(CLEAR, colour, level);
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      if (ink.At(i, j) != CLEAR) c.Set(i, j, colour);
    }
  }
}

// Paints from back to front, so later bands cover what earlier ones spill. Bricks, panels and
// truss repeat in steps of 8 or 16 pixels, in line with the 8 x 8 tiles that the picture is cut
// into. A pattern out of step with them would give more distinct tiles, and BuildRoomTiles allows
// just TILE_LIMIT for all the rooms together.
void DrawBackground(Canvas& c, int room) {
  const StripColours& s = ColoursOf(room);
  c.Fill(BLACK);
  // The roof truss.
  c.FillRect(0, 2, 320, 3, DARK_GREY);
  c.FillRect(0, 27, 320, 3, DARK_GREY);
  // Each step of 16 pixels is one V of the truss, down from row 5 to row 26 and up again, so the
  // struts join at the top.
  for (int x = 0; x < 320; x += 16) {
    c.Line(x, 5, x + 8, 26, DARK_GREY);
    c.Line(x + 8, 26, x + 16, 5, DARK_GREY);
  }
  // The ceiling beam with its rivets.
  c.FillRect(0, BEAM_Y, 320, 8, LIGHT_GREY);
  c.FillRect(0, BEAM_Y, 320, 1, BLACK);
  c.FillRect(0, BEAM_Y + 7, 320, 1, DARK_GREY);
  for (int x = 3; x < 320; x += 8) c.Set(x, BEAM_Y + 3, DARK_GREY);
  // The upper floor's bricks.
  c.FillRect(0, UPPER_SPACE_Y, 320, SLAB_Y - UPPER_SPACE_Y, s.brick);
  for (int y = UPPER_SPACE_Y; y < SLAB_Y; y += 4) c.FillRect(0, y, 320, 1, s.mortar);
  for (int y = UPPER_SPACE_Y; y < SLAB_Y; y += 4) {
    // Every second course starts 4 pixels later: x = 0 at row 40, x = 4 at row 44. The last course
    // begins at row 72 and runs to 75, two rows into the slab, which is why the slab has to be
    // painted afterwards.
    for (int x = ((y - UPPER_SPACE_Y) / 4 % 2) * 4; x < 320; x += 8) c.FillRect(x, y, 1, 4, s.mortar);
  }
  // The slab.
  c.FillRect(0, SLAB_Y, 320, 2, LIGHT_GREY);
  // The slab is 2 light rows, 10 dithered and 2 black, together the 14 rows from 74 to 87.
  c.FillRect(0, SLAB_Y + 2, 320, 10, Ink::Dither(DARK_GREY, LIGHT_GREY, 3));
  c.FillRect(0, SLAB_Y + 12, 320, 2, BLACK);
  // The lower floor's panels and a pipe along them.
  c.FillRect(0, LOWER_SPACE_Y, 320, FLOOR_Y - LOWER_SPACE_Y, Ink::Dither(BLACK, s.panel, 6));
  for (int x = 0; x < 320; x += 16) c.FillRect(x, LOWER_SPACE_Y, 1, FLOOR_Y - LOWER_SPACE_Y, s.panel_seam);
  c.FillRect(0, 94, 320, 4, LIGHT_GREY);
  // The pipe fills rows 94 to 97, with its lowest row darkened as shade. The brackets reach one
  // row beyond it on either side.
  c.FillRect(0, 97, 320, 1, DARK_GREY);
  for (int x = 12; x < 320; x += 32) c.FillRect(x, 93, 3, 6, DARK_GREY);
  // The lower floor.
  c.FillRect(0, FLOOR_Y, 320, 2, LIGHT_GREY);
  c.FillRect(0, FLOOR_Y + 2, 320, 6, Ink::Dither(DARK_GREY, BROWN, 4));
  for (int x = 0; x < 320; x += 16) c.FillRect(x, FLOOR_Y + 2, 1, 6, BLACK);
}

// A steel column under an upper-floor pillar, down to the lower floor.
void DrawLowerPillar(Canvas& c, int x) {
  // Covers rows 80 to 159, so it starts inside the slab and hides the slab's lower part. The
  // columns match those of Pillar: flanges 4 wide at 0 and 20, black lines at 3 and 20 and rivets
  // at 11. Both must change together or the two halves of a pillar no longer line up.
  c.FillRect(x, 80, 24, 80, DARK_GREY);
  c.FillRect(x, 80, 4, 80, LIGHT_GREY);
  c.FillRect(x + 20, 80, 4, 80, LIGHT_GREY);
  c.FillRect(x + 3, 80, 1, 80, BLACK);
  c.FillRect(x + 20, 80, 1, 80, BLACK);
  for (int y = 84; y < 156; y += 8) c.Set(x + 11, y, LIGHT_GREY);
  c.FillRect(x, 156, 24, 4, LIGHT_GREY);
  c.FillRect(x, 159, 24, 1, BLACK);
}

// The frames of both doors come first and the shaft is painted over them, from the beam down to
// row 159 and straight through the slab. `x` is the left edge of the 16-pixel shaft; the frames
// reach from x - 3 to x + 18.
void DrawShaft(Canvas& c, int x) {
  for (int y0 : {UPPER_SPACE_Y, LOWER_SPACE_Y}) {
    int h = y0 == UPPER_SPACE_Y ? SLAB_Y - UPPER_SPACE_Y : FLOOR_Y - LOWER_SPACE_Y;
    c.FillRect(x - 3, y0, 22, h, DARK_GREY);  // door frame
    c.FillRect(x - 1, y0, 1, h, BLACK);
    c.FillRect(x + 16, y0, 1, h, BLACK);
  }
  c.FillRect(x, BEAM_Y, 16, FLOOR_Y - BEAM_Y, BLACK);
  c.FillRect(x, BEAM_Y, 1, FLOOR_Y - BEAM_Y, LIGHT_GREY);
  c.FillRect(x + 15, BEAM_Y, 1, FLOOR_Y - BEAM_Y, LIGHT_GREY);
  for (int y = BEAM_Y + 4; y < FLOOR_Y; y += 16) c.FillRect(x + 1, y, 14, 1, DARK_GREY);
}

void DrawWall(Canvas& c, int x, int y, int h) {
  c.FillRect(x, y, 8, h, Ink::Dither(LIGHT_GREY, WHITE, 4));
  for (int j = y; j < y + h; j += 8) {
    c.FillRect(x, j + 7, 8, 1, DARK_GREY);
    // The upright joint sits at the right edge in even blocks and at column 3 in odd ones, so the
    // joints of neighbouring blocks do not form one line.
    c.FillRect(x + ((j - y) / 8 % 2 == 0 ? 7 : 3), j, 1, 7, DARK_GREY);
  }
}

// Molten metal in the floor, glowing on the wall above it.
void DrawPit(Canvas& c, int x) {
  // Sprinkled instead of filled, so the wall behind stays visible through the glow, in the 12 rows
  // above the floor. No row is passed in: the pit lies in the lower floor whichever row its cell
  // comes from. The three fills below are 1 + 3 + 4 rows, the whole floor band.
  Sprinkle(c, x, FLOOR_Y - 12, 8, 12, RED, 3);
  c.FillRect(x, FLOOR_Y, 8, 1, LIGHT_RED);
  c.FillRect(x, FLOOR_Y + 1, 8, 3, Ink::Dither(LIGHT_RED, YELLOW, 8));
  c.FillRect(x, FLOOR_Y + 4, 8, 4, Ink::Dither(RED, LIGHT_RED, 6));
}

void DrawGrate(Canvas& c, int x, int y) {
  c.FillRect(x, y, 8, 6, BLACK);
  // Bars at columns 1, 3, 5 and 7 leave black gaps between them, and the pattern carries on evenly
  // when grates stand side by side.
  for (int i = 1; i < 8; i += 2) c.FillRect(x + i, y, 1, 6, LIGHT_GREY);
}

// Decorations of the back walls, where nothing else stands.
void DrawWindow(Canvas& c, int x, bool moon) {
  const int y = 44;
  c.FillRect(x, y, 24, 22, LIGHT_GREY);
  // Four panes of 9 x 8 with bars of 2 pixels: 2 + 9 + 2 + 9 + 2 is the width of 24, and 2 + 8 + 2
  // + 8 + 2 the height of 22.
  c.FillRect(x + 2, y + 2, 9, 8, Ink::Dither(BLUE, LIGHT_BLUE, 3));
  c.FillRect(x + 13, y + 2, 9, 8, Ink::Dither(BLUE, LIGHT_BLUE, 3));
  c.FillRect(x + 2, y + 12, 9, 8, Ink::Dither(BLUE, LIGHT_BLUE, 5));
  c.FillRect(x + 13, y + 12, 9, 8, Ink::Dither(BLUE, LIGHT_BLUE, 5));
  if (moon) {
    c.FillEllipse(x + 17, y + 6, 3, 3, YELLOW);
    // Cuts the disc to a crescent by painting sky over it, so the ink has to be the same as that
    // of the upper panes. A different level would leave a visible blot.
    c.FillEllipse(x + 18, y + 5, 2, 2, Ink::Dither(BLUE, LIGHT_BLUE, 3));
  } else {
    c.Set(x + 5, y + 4, WHITE);
    c.Set(x + 8, y + 7, WHITE);
    c.Set(x + 16, y + 14, WHITE);
  }
  c.Rect(x, y, 24, 22, BLACK);
}

void DrawFurnace(Canvas& c, int x) {
  const int y = 104;
  c.FillRect(x, y, 40, 56, BROWN);
  for (int j = y; j < y + 56; j += 4) c.FillRect(x, j, 40, 1, RED);
  // The chimney fills rows 88 to 103, from the top of the lower floor's space to the furnace. The
  // furnace itself ends at row 159, on the floor.
  c.FillRect(x + 14, y - 16, 12, 16, DARK_GREY);  // its chimney
  c.FillRect(x + 8, y + 20, 24, 36, BLACK);
  c.FillEllipse(x + 20, y + 20, 12, 10, BLACK);
  c.FillRect(x + 10, y + 30, 20, 26, Ink::Dither(RED, YELLOW, 6));
  c.FillEllipse(x + 20, y + 44, 7, 6, Ink::Dither(YELLOW, WHITE, 4));
  c.Rect(x, y, 40, 56, BLACK);
}

void DrawPanel(Canvas& c, int x) {
  const int y = 112;
  c.FillRect(x, y, 24, 32, LIGHT_GREY);
  c.Rect(x, y, 24, 32, BLACK);
  c.FillEllipse(x + 7, y + 8, 4, 4, WHITE);
  c.Line(x + 7, y + 8, x + 10, y + 5, BLACK);
  c.FillEllipse(x + 17, y + 8, 3, 3, Ink::Dither(GREEN, LIGHT_GREEN, 8));
  for (int i = 0; i < 3; ++i) c.FillRect(x + 4 + 6 * i, y + 18, 4, 8, i == 1 ? LIGHT_RED : DARK_GREY);
  // Rows 144 to 159, which carry the panel down to the floor.
  c.FillRect(x + 11, y + 32, 2, 16, DARK_GREY);  // its stand
}

// The hook room: the night yard between the two halls.
void DrawYard(Canvas& c) {
  // Ten bands of 16 rows end at FLOOR_Y. The dither level grows from 2 to 11, so the sky gets
  // bluer towards the horizon.
  for (int band = 0; band < 10; ++band) {
    c.FillRect(0, band * 16, 320, 16, Ink::Dither(BLACK, BLUE, band + 2));
  }
  for (auto [x, y] : {std::pair{20, 12}, {75, 30}, {130, 8}, {190, 40}, {250, 18}, {300, 50}, {45, 60}})
    c.Set(x, y, WHITE);
  c.FillEllipse(260, 30, 10, 10, YELLOW);
  // Level 3 is the ink of the second sky band, rows 16 to 31, where most of this cut-out lies, so
  // it blends into the sky and leaves a crescent.
  c.FillEllipse(265, 27, 8, 8, Ink::Dither(BLACK, BLUE, 3));
  // Halls and chimneys on either side, a wire between them.
  c.FillRect(0, 64, 40, 104, DARK_GREY);
  c.FillRect(280, 64, 40, 104, DARK_GREY);
  c.FillRect(12, 20, 12, 44, DARK_GREY);
  c.FillRect(292, 28, 12, 36, DARK_GREY);
  c.FillRect(0, 62, 320, 1, LIGHT_GREY);
  c.FillRect(80, 120, 160, 40, Ink::Dither(BLACK, DARK_GREY, 8));
  for (int x = 88; x < 232; x += 24) c.FillRect(x, 128, 8, 8, Ink::Dither(BROWN, YELLOW, 8));
  c.FillRect(0, FLOOR_Y, 320, 8, Ink::Dither(BLACK, GREEN, 4));
  c.FillRect(0, STRIP_Y, 320, 32, BLACK);
}

// Runs of cells on one floor where the wall shows and nothing stands.
std::array<bool, ROOM_COLUMNS> FreeColumns(int room, int row) {
  // Static, so the walk map is built on the first call and then shared by the two calls that each
  // room makes.
  static const WalkMapCells cells = InitialWalkMap();
  std::array<bool, ROOM_COLUMNS> free{};
  // A column is free just when its cell is exactly 0. Any flag or item, even one that RoomPicture
  // draws nothing for, keeps decorations away.
  for (int c = 0; c < ROOM_COLUMNS; ++c) free[c] = cells[CellIndex(room, row, c)] == 0;
  const RoomFixtures& f = RoomFixtureTable[room];
  auto block = [&](int x, int w) {
    // Adds a margin of one cell on each side. A shaft at x = 64, 16 wide, covers cells 8 and 9 and
    // blocks 7 to 10. The range may pass the ends of the room, hence the test before writing.
    for (int c = x / 8 - 1; c < (x + w) / 8 + 1; ++c) {
      if (c >= 0 && c < ROOM_COLUMNS) free[c] = false;
    }
  };
  if (f.elevator_x != NO_FIXTURE) block(f.elevator_x, 16);
  for (int16_t p : f.pillar_x) {
    if (p != NO_FIXTURE) block(p, 24);
  }
  for (auto [bomb_room, bomb_x] : BOMB_ROOMS) {
    // Bombs hang on the upper floor, so they block row 0 and leave the lower floor to decorations.
    // Elevators and pillars above block both rows.
    if (bomb_room == room && row == 0) block(bomb_x, 32);
  }
  return free;
}

// The first columns of free runs at least `need` cells long.
std::vector<int> PlacesFor(const std::array<bool, ROOM_COLUMNS>& free, int need) {
  std::vector<int> places;
  int run = 0;
  // Goes one step past the last column, so that a run touching the right wall is closed too. The
  // range test comes first in the condition and keeps free[c] from being read there.
  for (int c = 0; c <= ROOM_COLUMNS; ++c) {
    if (c < ROOM_COLUMNS && free[c]) {
      run++;
      continue;
    }
    // Centres the place in its run. For a run of 9 that ends before column 20 with `need` 5, the
    // start is 11, the slack 4 and the result 13, so 2 cells stay free on either side. A run gives
    // one place however long it is.
    if (run >= need) places.push_back(c - run + (run - need + 1) / 2);
    run = 0;
  }
  return places;
}

// Fixes the painting order: background, decorations, fixtures, then the cells of the walk map. It
// depends on `room` and the level's tables alone, so every run gives the same picture.
Canvas RoomPicture(int room) {
  Canvas c(320, 200, BLACK);
  // The yard returns here, so decorations, fixtures and walk map cells are not drawn in room 5.
  if (room == 5) {
    DrawYard(c);
    return c;
  }
  DrawBackground(c, room);

  // Decorations first, so that everything that matters stands in front.
  int k = room;
  // `k` starts at the room number, which puts the moon in different windows from room to room. It
  // runs on into the loop for the lower floor, so the number of windows also decides whether a
  // furnace or a panel comes first there.
  for (int at : PlacesFor(FreeColumns(room, UPPER_ROW), 5)) DrawWindow(c, 8 * at + 4, k++ % 3 == 0);
  for (int at : PlacesFor(FreeColumns(room, LOWER_ROW), 6)) {
    if (k++ % 2 == 0) {
      // 6 free cells are 48 pixels, so the 40-pixel furnace has 4 to spare on each side. The panel
      // is 24 wide and starts 8 in.
      DrawFurnace(c, 8 * at + 4);
    } else {
      DrawPanel(c, 8 * at + 8);
    }
  }

  const RoomFixtures& f = RoomFixtureTable[room];
  for (int16_t p : f.pillar_x) {
    if (p != NO_FIXTURE) DrawLowerPillar(c, p);
  }
  if (f.elevator_x != NO_FIXTURE) DrawShaft(c, f.elevator_x);
  for (auto [bomb_room, bomb_x] : BOMB_ROOMS) {
    if (bomb_room != room) continue;
    // Links at rows 0, 3, 6 and 9. Column 15 is where the rope starts in the Bomb picture, so the
    // two meet.
    for (int y = 0; y < 10; y += 3) c.FillRect(bomb_x + 15, y, 2, 2, LIGHT_GREY);
  }

  const WalkMapCells cells = InitialWalkMap();
  for (int row = 0; row < 2; ++row) {
    const int space_y = row == 0 ? UPPER_SPACE_Y : LOWER_SPACE_Y;
    const int space_h = row == 0 ? SLAB_Y - UPPER_SPACE_Y : FLOOR_Y - LOWER_SPACE_Y;
    const int floor_y = row == 0 ? SLAB_Y : FLOOR_Y;
    for (int col = 0; col < ROOM_COLUMNS; ++col) {
      const uint16_t cell = cells[CellIndex(room, row, col)];
      const int x = 8 * col;
      // These tests are independent, so one cell can draw several things, and a later one covers
      // an earlier one.
      if (IsWallCell(cell)) DrawWall(c, x, space_y, space_h);
      if (IsPitCell(cell)) DrawPit(c, x);
      // Compares the whole cell, while the flags below are tested by bit, so a no-drop cell with
      // any further bit set gets no grate.
      if (cell == CELL_NO_DROP) DrawGrate(c, x, floor_y);
      // The lever is 14 rows high, so from floor_y - 14 it ends right above the floor.
      if (cell & CELL_UP_SPECIAL) DrawText(c, x, floor_y - 14, LEVER);
      if (cell & CELL_PICKUP) {
        // The low four bits are the gag's number and index the motif table unchecked, so a pick-up
        // cell must hold at most 13 there. Number 0 has an empty motif and shows just the crate.
        DrawText(c, x, floor_y - 16, GagMotif(cell & 0x0F));
        DrawText(c, x, floor_y - 8, CRATE);
      }
    }
  }
  return c;
}

// The tiles of all rooms, each picture once; tile 0 is black.
struct RoomTiles {
  // A tile's position here is the number the maps use, so the order must not change once the maps
  // are built.
  std::vector<Picture> tiles;
  std::vector<Bytes> maps;  // per room, 1000 big-endian tile numbers, column by column
};

// Cuts each room into 8 x 8 cells and numbers every distinct cell when it first appears. All rooms
// share one index, so a brick tile of room 0 is found again in room 4.
RoomTiles BuildRoomTiles() {
  RoomTiles out;
  // Keyed by the bytes as a string: g++ 12 at -O3 misreads a vector key's compare.
  std::map<std::string, uint16_t> index;
  auto add = [&](const Picture& tile) {
    // The number offered is the size of the list before the tile is appended, which is the
    // position it will get. When the bytes are already known, emplace keeps the old entry and
    // returns its number.
    auto [it, fresh] = index.emplace(std::string(tile.data.begin(), tile.data.end()), uint16_t(out.tiles.size()));
    if (fresh) out.tiles.push_back(tile);
    return it->second;
  };
  // Added ahead of the rooms so that black gets number 0, whatever the first room's corner looks
  // like.
  add(OpaquePicture(Canvas(8, 8, BLACK)));
  for (int room = 0; room < ROOMS; ++room) {
    const Canvas picture = RoomPicture(room);
    std::vector<uint16_t> numbers;
    for (int col = 0; col < 40; ++col) {
      // Rows form the inner loop, so the numbers run down each column: the cell at column 2, row 3
      // is number 2 x 25 + 3 = 53.
      for (int row = 0; row < 25; ++row) numbers.push_back(add(OpaquePicture(picture.Crop(8 * col, 8 * row, 8, 8))));
    }
    out.maps.push_back(BigEndianWords(numbers));
  }
  // Tested after the last room, so the message gives the full number needed rather than the first
  // excess.
  if (out.tiles.size() > size_t(TILE_LIMIT)) {
    throw std::invalid_argument("the rooms need " + std::to_string(out.tiles.size()) + " tiles; fac.til holds " +
                                std::to_string(TILE_LIMIT));
  }
  return out;
}

// ---- The hero: 52 pictures of 32 x 24 --------------------------------------

struct HeroPose {
  bool side = false;  // facing right (mirrored for left), else the front
  // Moves the head, the body and the points where limbs are attached. Hands and feet below are
  // canvas positions and stay put, so a positive dy also shortens the legs.
  int dy = 0;         // the whole figure lower by this many rows
  // Drawn 2 x 2 from this corner. The defaults are the front view at rest, with boots in rows 22
  // and 23, the bottom of the canvas.
  Point hand_a{11, 16}, hand_b{21, 16};
  Point foot_a{14, 22}, foot_b{18, 22};
  bool dizzy = false;
  int sunk_from = 24;  // rows from here down are below the floor
};

// Legs first, then overalls, arms and head, so that each part covers the joint of the one before.
// The result has no black edge yet; callers add it when the figure is complete.
void DrawHeroFigure(Canvas& c, const HeroPose& p) {
  const int y = p.dy;
  const int cx = 16;
  // Legs and boots.
  ThickLine(c, cx - 2, y + 17, p.foot_a.x, p.foot_a.y - 1, BLUE);
  ThickLine(c, cx + 1, y + 17, p.foot_b.x, p.foot_b.y - 1, BLUE);
  c.FillRect(p.foot_a.x - 1, p.foot_a.y, 3 + (p.side ? 1 : 0), 2, BROWN);
  c.FillRect(p.foot_b.x - 1, p.foot_b.y, 3 + (p.side ? 1 : 0), 2, BROWN);
  // Overalls, shirt and arms.
  c.FillRect(cx - 4, y + 10, 9, 8, LIGHT_BLUE);
  c.FillRect(cx - 3, y + 10, 1, 4, BLUE);
  c.FillRect(cx + 2, y + 10, 1, 4, BLUE);
  ThickLine(c, cx - 4, y + 11, p.hand_a.x, p.hand_a.y, WHITE);
  ThickLine(c, cx + 3, y + 11, p.hand_b.x, p.hand_b.y, WHITE);
  c.FillRect(p.hand_a.x, p.hand_a.y, 2, 2, LIGHT_RED);
  c.FillRect(p.hand_b.x, p.hand_b.y, 2, 2, LIGHT_RED);
  // Head and hard hat.
  const int face_x = p.side ? cx + 1 : cx;
  c.FillEllipse(face_x, y + 7, 4, 3, LIGHT_RED);
  c.FillRect(cx - 2, y, 5, 1, YELLOW);
  c.FillRect(cx - 4, y + 1, 9, 1, YELLOW);
  c.FillRect(cx - 5, y + 2, 11, 2, YELLOW);
  // The brim reaches from column 12 to 23 in the side view, further to the right, which shows
  // where he faces. In the front view it spans 10 to 22.
  c.FillRect(p.side ? cx - 4 : cx - 6, y + 4, p.side ? 12 : 13, 1, YELLOW);
  if (p.dizzy) {
    c.Set(face_x - 2, y + 6, BLACK), c.Set(face_x - 1, y + 7, BLACK), c.Set(face_x - 1, y + 6, CLEAR);
    c.Set(face_x + 2, y + 6, BLACK), c.Set(face_x + 1, y + 7, BLACK);
  } else if (p.side) {
    c.Set(face_x + 2, y + 6, BLACK);
    c.Set(face_x + 5, y + 7, LIGHT_RED);
  } else {
    c.Set(face_x - 2, y + 6, BLACK);
    c.Set(face_x + 2, y + 6, BLACK);
    c.FillRect(face_x - 1, y + 8, 3, 1, RED);
  }
  // Erases the rows below the floor. As this happens before Outlined runs, the cut gets a black
  // row of its own, like any other edge.
  for (int row = p.sunk_from; row < 24; ++row) c.FillRect(0, row, 32, 1, CLEAR);
}

Canvas HeroCanvas(const HeroPose& pose) {
  Canvas c(32, 24);
  DrawHeroFigure(c, pose);
  return Outlined(c);
}

// A cycle of 8 steps of 45 degrees, so frame 8 would equal frame 0. At frame 0 the feet pass each
// other, foot_a raised by 2 rows; at frame 2 the swing is 5, with the feet at 21 and 11 and both
// on the ground.
HeroPose Walking(int frame) {
  const double phase = frame * 3.14159265 / 4;
  const int swing = int(std::lround(5 * std::sin(phase)));
  // The cosine is largest while the foot passes under the body, so that is where it is lifted. Its
  // negative half is cut to 0 for this foot and lifts the other one.
  const int lift_a = std::max(0, int(std::lround(2 * std::cos(phase))));
  const int lift_b = std::max(0, int(std::lround(-2 * std::cos(phase))));
  HeroPose p;
  p.side = true;
  p.foot_a = {16 + swing, 22 - lift_a};
  p.foot_b = {16 - swing, 22 - lift_b};
  // The arms swing against the foot of the same letter at half its reach. Division truncates
  // towards zero, so 5 and -5 give 2 and -2 and the swing stays even.
  p.hand_a = {13 - swing / 2, 16};
  p.hand_b = {18 + swing / 2, 16};
  return p;
}

HeroPose Standing(bool side) {
  HeroPose p;
  p.side = side;
  if (side) {
    p.foot_a = {15, 22}, p.foot_b = {18, 22};
    p.hand_a = {12, 16}, p.hand_b = {19, 16};
  }
  return p;
}

// Three stars 120 degrees apart on a flat ellipse. Each turn adds 40 degrees, so after three turns
// every star stands where its neighbour began and the loop has no jump. The canvas is taken by
// value, as it is drawn on.
Canvas StarsAround(Canvas c, int turn) {
  for (int k = 0; k < 3; ++k) {
    const double a = (turn * 40 + k * 120) * 3.14159265 / 180;
    const int x = 16 + int(std::lround(9 * std::cos(a)));
    const int y = 2 + int(std::lround(2 * std::sin(a)));
    // A star's centre can reach row 0, as at 240 degrees, and its upper ray then falls on row -1.
    // Set has to put up with points off the canvas.
    c.Set(x, y, YELLOW), c.Set(x - 1, y, WHITE), c.Set(x + 1, y, WHITE), c.Set(x, y - 1, WHITE), c.Set(x, y + 1, WHITE);
  }
  return c;
}

// The hero on his little cart.
Canvas Riding(bool stuck) {
  HeroPose p = Standing(true);
  // Cuts the legs off from row 16 down, and the cart's body is then drawn over the cut from row
  // 15.
  p.sunk_from = 16;
  p.hand_a = {20, 14}, p.hand_b = {22, 14};
  p.dizzy = stuck;
  Canvas c(32, 24);
  DrawHeroFigure(c, p);
  c.FillRect(6, 15, 24, 5, RED);
  c.FillRect(26, 11, 2, 5, DARK_GREY);  // the handle
  c.FillRect(6, 15, 24, 1, LIGHT_RED);
  c.FillEllipse(10, 21, 2, 2, DARK_GREY);
  c.FillEllipse(25, 21, 2, 2, DARK_GREY);
  if (stuck) {
    c.Line(4, 12, 9, 15, WHITE);
    c.Line(28, 19, 31, 23, WHITE);
  }
  // Outlined once, after cart and figure are joined, so no black line separates the rider from the
  // cart.
  return Outlined(c);
}

std::vector<Canvas> HeroPictures() {
  // The index is the picture's number in the sheet, so a pose can be redrawn but not moved. The
  // list must keep HERO_PICTURES entries or CheckShapes refuses it.
  std::vector<Canvas> h(52, Canvas(32, 24));
  for (int f = 0; f < 8; ++f) {
    h[f] = HeroCanvas(Walking(f));
    // Pictures facing left are mirrored from those facing right, so the right one must be filled
    // first. The same holds for the later pairs.
    h[8 + f] = h[f].MirrorX();
  }
  h[16] = HeroCanvas(Standing(true));
  h[17] = HeroCanvas(Standing(false));
  h[18] = h[16].MirrorX();
  // The front view appears under three numbers, 17, 19 and 24, each with its own copy.
  h[19] = h[17];
  for (int k = 0; k < 3; ++k) {
    HeroPose p = Standing(false);
    p.dizzy = true;
    p.hand_a = {10, 14 + k}, p.hand_b = {22, 16 - k};
    // Stars go on after the outline, so they have no black edge.
    h[20 + k] = StarsAround(HeroCanvas(p), k);
  }
  {
    HeroPose p = Standing(false);  // landing from a bounce: squashed
    // Lowers the hips to row 20 while the feet stay at 22, which is what makes him look squashed.
    p.dy = 3;
    p.foot_a = {11, 22}, p.foot_b = {21, 22};
    p.hand_a = {8, 15}, p.hand_b = {24, 15};
    h[23] = HeroCanvas(p);
  }
  h[24] = h[17];
  {
    HeroPose p = Standing(false);  // in the air, arms up
    p.hand_a = {10, 4}, p.hand_b = {22, 4};
    p.foot_a = {15, 21}, p.foot_b = {18, 21};
    // Shifted after outlining, so the two pictures are the same figure 2 pixels apart.
    h[25] = Shifted(HeroCanvas(p), 1, 0);
    h[26] = Shifted(HeroCanvas(p), -1, 0);
  }
  {
    HeroPose take_off = Standing(true);
    take_off.hand_a = {12, 6}, take_off.hand_b = {21, 5};
    take_off.foot_a = {13, 22}, take_off.foot_b = {20, 21};
    HeroPose tuck = Standing(true);
    tuck.dy = -1;
    tuck.hand_a = {20, 13}, tuck.hand_b = {22, 12};
    tuck.foot_a = {12, 19}, tuck.foot_b = {21, 19};
    HeroPose land = Standing(true);
    land.hand_a = {9, 12}, land.hand_b = {24, 12};
    land.foot_a = {11, 22}, land.foot_b = {21, 22};
    h[27] = HeroCanvas(take_off), h[28] = HeroCanvas(tuck), h[29] = HeroCanvas(land);
    for (int k = 0; k < 3; ++k) h[30 + k] = h[27 + k].MirrorX();
  }
  {
    HeroPose wind = Standing(true);
    wind.hand_a = {10, 13}, wind.hand_b = {10, 4};
    HeroPose release = Standing(true);
    release.hand_a = {12, 16}, release.hand_b = {26, 9};
    release.foot_a = {13, 22}, release.foot_b = {20, 22};
    h[33] = HeroCanvas(wind), h[34] = HeroCanvas(release);
    h[35] = h[33].MirrorX(), h[36] = h[34].MirrorX();
  }
  {
    HeroPose hang = Standing(false);  // hands at the top row, on the grip
    hang.dy = 3;
    hang.hand_a = {14, 0}, hang.hand_b = {18, 0};
    hang.foot_a = {15, 23}, hang.foot_b = {17, 23};
    h[37] = HeroCanvas(hang);
  }
  {
    Canvas soot(32, 24);  // the blast's soot over the stunned hero
    // Dithered with CLEAR, so the picture underneath shows through. It is not outlined, because
    // that would put black around every dot of soot.
    soot.FillEllipse(11, 6, 6, 5, Ink::Dither(CLEAR, DARK_GREY, 8));
    soot.FillEllipse(21, 9, 7, 5, Ink::Dither(CLEAR, DARK_GREY, 6));
    soot.FillEllipse(16, 15, 6, 4, Ink::Dither(CLEAR, BLACK, 6));
    for (auto [x, y] : {std::pair{6, 2}, {26, 3}, {4, 12}, {28, 14}}) soot.Set(x, y, LIGHT_GREY);
    h[38] = soot;
  }
  for (int k = 0; k < 4; ++k) {
    HeroPose p = Standing(false);  // sinking, arms flailing
    p.hand_a = {9, 4 + 2 * (k % 2)}, p.hand_b = {23, 6 - 2 * (k % 2)};
    // The cut rises through rows 19, 14, 9 and 4. In the last picture just rows 0 to 3 are left of
    // the figure, the crown of the hat.
    p.sunk_from = 19 - 5 * k;
    h[39 + k] = HeroCanvas(p);
  }
  h[43] = Riding(false), h[44] = h[43].MirrorX();
  h[45] = Riding(true), h[46] = h[45].MirrorX();
  {
    HeroPose a = Standing(false);  // a little dance
    a.hand_a = {9, 6}, a.hand_b = {23, 15};
    a.foot_a = {13, 22}, a.foot_b = {21, 18};
    HeroPose b = Standing(false);
    b.hand_a = {9, 15}, b.hand_b = {23, 6};
    b.foot_a = {11, 18}, b.foot_b = {19, 22};
    h[47] = HeroCanvas(a), h[48] = HeroCanvas(b);
  }
  {
    HeroPose reach = Standing(true);  // the arm out at head height
    reach.hand_a = {12, 15}, reach.hand_b = {28, 4};
    reach.foot_a = {12, 22}, reach.foot_b = {19, 22};
    h[49] = HeroCanvas(reach), h[50] = h[49].MirrorX();
  }
  {
    HeroPose surprised = Standing(false);
    surprised.hand_a = {9, 8}, surprised.hand_b = {23, 8};
    h[51] = HeroCanvas(surprised);
  }
  return h;
}

// ---- The creatures: four sets of 26 pictures of 32 x 24 ---------------------

struct Fur {
  // `body` also colours the legs, tail and head, so a set is told apart by two colours alone.
  uint8_t body, belly;
};

// Faces right, with (x, y) as the centre of the head. The nose is 6 pixels further on, so in a
// 32-pixel canvas x may be at most 25.
void DrawWeaselHead(Canvas& c, const Fur& fur, int x, int y, bool laughing, bool eyes_shut) {
  c.FillEllipse(x, y, 4, 3, fur.body);
  c.FillRect(x + 3, y, 3, 2, fur.body);      // the snout
  c.FillRect(x - 2, y - 5, 2, 3, fur.body);  // an ear
  c.Set(x + 6, y, BLACK);
  if (eyes_shut) {
    c.Set(x, y - 2, BLACK), c.Set(x + 1, y - 1, BLACK), c.Set(x + 2, y - 2, BLACK);
  } else {
    c.Set(x + 1, y - 1, BLACK);
  }
  if (laughing) c.FillRect(x + 1, y + 1, 4, 2, RED);
}

Canvas WeaselWalking(const Fur& fur, int frame) {
  Canvas c(32, 24);
  const double phase = frame * 3.14159265 / 4;
  const int swing = int(std::lround(2 * std::sin(phase)));
  const int bob = frame % 2;
  ThickLine(c, 6, 15 + bob, 2, 7, fur.body);  // the tail
  for (int leg = 0; leg < 4; ++leg) {
    // Neighbouring legs swing against each other. At frame 2 the swing is 2, and the legs stand at
    // 11, 11, 19 and 19.
    const int x = 9 + 4 * leg + (leg % 2 == 0 ? swing : -swing);
    // The leg starts lower when the body dips and is shorter by the same amount, so it ends at row
    // 21 in every frame and the feet stay on the ground.
    c.FillRect(x, 17 + bob, 2, 5 - bob, fur.body);
    c.FillRect(x, 22, 3, 1, BLACK);
  }
  c.FillEllipse(15, 15 + bob, 9, 4, fur.body);
  c.FillEllipse(15, 17 + bob, 6, 2, fur.belly);
  DrawWeaselHead(c, fur, 24, 11 + bob, false, false);
  return Outlined(c);
}

// Sitting up, paws at the mouth, shaking with laughter.
Canvas WeaselGiggling(const Fur& fur, int shake) {
  Canvas c(32, 24);
  ThickLine(c, 11, 21, 5, 15, fur.body);
  c.FillEllipse(16, 16, 5, 6, fur.body);
  c.FillEllipse(17, 17, 3, 4, fur.belly);
  c.FillRect(13, 21, 3, 2, fur.body), c.FillRect(18, 21, 3, 2, fur.body);
  DrawWeaselHead(c, fur, 17 + shake, 7, shake == 0, true);
  c.FillRect(20, 9 - shake, 3, 2, fur.body);  // a paw at the mouth
  // The head was already moved by `shake`, so this second move takes it 2 pixels in all and the
  // body 1, which gives the shiver.
  return Shifted(Outlined(c), shake, 0);
}

Canvas WeaselLaughing(const Fur& fur, bool arms_up) {
  Canvas c(32, 24);
  ThickLine(c, 11, 21, 5, 14, fur.body);
  c.FillEllipse(16, 16, 5, 6, fur.body);
  c.FillEllipse(17, 17, 3, 4, fur.belly);
  c.FillRect(13, 21, 3, 2, fur.body), c.FillRect(18, 21, 3, 2, fur.body);
  if (arms_up) {
    ThickLine(c, 12, 12, 8, 6, fur.body);
    ThickLine(c, 20, 12, 25, 5, fur.body);
  } else {
    ThickLine(c, 12, 13, 14, 17, fur.body);
    ThickLine(c, 20, 13, 18, 17, fur.body);
  }
  DrawWeaselHead(c, fur, 16, 7, true, true);
  c.Set(13, 9, LIGHT_CYAN), c.Set(12, 10, LIGHT_CYAN);  // tears of laughter
  return Outlined(c);
}

// On its back, legs kicking.
Canvas WeaselRolling(const Fur& fur, bool kick) {
  Canvas c(32, 24);
  c.FillEllipse(15, 18, 9, 4, fur.body);
  c.FillEllipse(15, 16, 6, 2, fur.belly);
  for (int leg = 0; leg < 4; ++leg) {
    const int x = 9 + 4 * leg;
    // Even legs reach up to row 8 when `kick` is true and odd ones to row 11, and the other way
    // round when it is false. All end at row 13, on the belly.
    const int top = (leg % 2 == 0) == kick ? 8 : 11;
    c.FillRect(x, top, 2, 14 - top, fur.body);
  }
  ThickLine(c, 5, 18, 1, 14, fur.body);
  DrawWeaselHead(c, fur, 25, 18, true, true);
  return Outlined(c);
}

Canvas DustPuff() {
  // Left without an outline, as Outlined would blacken the clear gaps between the dithered dots.
  Canvas c(32, 24);
  c.FillEllipse(12, 19, 6, 4, Ink::Dither(CLEAR, LIGHT_GREY, 8));
  c.FillEllipse(20, 18, 7, 5, Ink::Dither(CLEAR, WHITE, 6));
  c.FillEllipse(16, 21, 8, 2, Ink::Dither(CLEAR, LIGHT_GREY, 10));
  return c;
}

Canvas UnderBalloon(const Fur& fur) {
  Canvas c(32, 24);
  c.FillEllipse(16, 6, 7, 6, LIGHT_RED);
  c.Set(13, 3, WHITE), c.Set(14, 3, WHITE), c.Set(13, 4, WHITE);
  c.Line(16, 13, 16, 16, LIGHT_GREY);
  c.FillEllipse(16, 19, 3, 3, fur.body);  // the creature, small, holding on
  c.FillRect(15, 16, 3, 2, fur.body);
  c.FillRect(14, 22, 2, 2, fur.body), c.FillRect(18, 22, 2, 2, fur.body);
  c.Set(17, 18, BLACK);
  return Outlined(c);
}

// The four sets share this order: 0 to 7 walk right, 8 to 15 left, 16 to 19 giggle, 20 to 23 laugh
// and roll, then the dust and the balloon. WriteFoundryData joins two sets per sheet, so the
// second begins at 26.
std::vector<Canvas> CreatureSet(const Fur& fur) {
  std::vector<Canvas> set(26, Canvas(32, 24));
  for (int f = 0; f < 8; ++f) {
    set[f] = WeaselWalking(fur, f);
    set[8 + f] = set[f].MirrorX();
  }
  set[16] = WeaselGiggling(fur, 0), set[17] = WeaselGiggling(fur, 1);
  set[18] = set[16].MirrorX(), set[19] = set[17].MirrorX();
  set[20] = WeaselLaughing(fur, false), set[21] = WeaselLaughing(fur, true);
  set[22] = WeaselRolling(fur, false), set[23] = WeaselRolling(fur, true);
  set[24] = DustPuff();
  set[25] = UnderBalloon(fur);
  return set;
}

// ---- The march: 15 pictures ---------------------------------------------------

// A marching figure with its feet at `bottom`: phase 0..2 moves the legs.
void DrawMarcher(Canvas& c, int x, int top, int bottom, uint8_t coat, uint8_t hat, int phase) {
  // All parts are derived from the height. For rows 1 to 23 that is h = 22, head 2, body from row
  // 6 and hips at row 14; for rows 1 to 31 the head is 3, the body starts at row 8 and the hips
  // are at 19.
  const int h = bottom - top;
  const int head = std::max(2, h / 8);
  const int body_top = top + 2 * head + 1;
  const int hips = top + h * 6 / 10;
  c.FillRect(x - head, top, 2 * head + 1, head, hat);
  c.FillEllipse(x, top + head + head / 2, head, head, LIGHT_RED);
  c.FillRect(x - head - 1, body_top, 2 * head + 3, hips - body_top, coat);
  // Phases 0, 1 and 2 give a step back, legs together and a step forward. The two legs swing in
  // opposite directions.
  const int swing = (phase - 1) * std::max(1, head);
  ThickLine(c, x - 1, hips, x - 1 + swing, bottom - 1, DARK_GREY);
  ThickLine(c, x, hips, x - swing, bottom - 1, DARK_GREY);
  c.Set(x - 1 + swing, bottom, BLACK), c.Set(x - swing + 1, bottom, BLACK);
}

Canvas Duckling(int pose) {
  Canvas c(16, 8);
  const int lift = pose == 2 ? -1 : 0;
  c.FillEllipse(7, 5 + lift, 4, 2, YELLOW);
  // Pose 1 dips the head by a row and pose 2 lifts the whole bird by one.
  c.FillEllipse(11, 2 + lift + (pose == 1 ? 1 : 0), 2, 2, YELLOW);
  c.FillRect(13, 2 + lift, 2, 1, LIGHT_RED);
  if (pose == 2) c.FillRect(4, 2, 4, 1, YELLOW);  // wings out
  return Outlined(c);
}

std::vector<Canvas> MarchPictures() {
  // The order has to follow MARCH_SHAPES: 3 of the band, 3 rows of ducklings, 3 dogs, 2 lanterns,
  // 3 single ducklings and the group, 15 in all. The sizes differ, so most changes of order fail
  // the shape check.
  std::vector<Canvas> m;
  for (int i = 0; i < 3; ++i) {  // A: the band
    Canvas a(80, 24);
    for (int k = 0; k < 3; ++k) DrawMarcher(a, 12 + 24 * k, 1, 23, k == 1 ? RED : BLUE, WHITE, (i + k) % 3);
    a.FillEllipse(18, 14, 3, 3, WHITE);   // a drum
    a.FillRect(41, 8, 8, 2, YELLOW);      // a horn
    a.FillEllipse(66, 11, 4, 4, YELLOW);  // a tuba
    m.push_back(Outlined(a));
  }
  for (int j = 0; j < 3; ++j) {  // C: ducklings in a row
    Canvas c(48, 8);
    // Neighbours take different poses, so the row waddles. Duckling returns an outlined picture,
    // and the row needs no second pass.
    for (int k = 0; k < 3; ++k) c.Draw(Duckling((j + k) % 2), 16 * k, 0);
    m.push_back(c);
  }
  for (int i = 0; i < 3; ++i) {  // B and E: a long dog
    Canvas d(48, 16);
    d.FillEllipse(22, 8, 16, 3, BROWN);
    d.FillEllipse(40, 5, 4, 3, BROWN);
    d.FillRect(43, 5, 3, 2, BROWN);
    d.FillRect(37, 1, 2, 3, BROWN);
    d.Set(41, 4, BLACK);
    ThickLine(d, 6, 7, 2, 3, BROWN);
    for (int leg = 0; leg < 4; ++leg) {
      const int x = 10 + 8 * leg + (leg % 2 == 0 ? i - 1 : 1 - i);
      d.FillRect(x, 11, 2, 4, BROWN);
    }
    m.push_back(Outlined(d));
  }
  for (int k = 0; k < 2; ++k) {  // D: a lantern on a pole, lit and blinking
    Canvas l(16, 24);
    l.FillRect(7, 4, 2, 20, BROWN);
    l.FillRect(4, 2, 8, 8, DARK_GREY);
    l.FillRect(5, 3, 6, 6, k == 0 ? YELLOW : WHITE);
    if (k == 1) l.Rect(3, 1, 10, 10, YELLOW);
    m.push_back(Outlined(l));
  }
  for (int pose = 0; pose < 3; ++pose) m.push_back(Duckling(pose));  // the one that jumps out
  Canvas group(64, 32);                                              // the inspectors
  for (int k = 0; k < 4; ++k) DrawMarcher(group, 8 + 16 * k, 1, 31, k % 2 ? DARK_GREY : GREEN, BLACK, k % 3);
  group.FillRect(14, 14, 4, 5, WHITE);  // a clipboard
  group.FillRect(46, 14, 4, 5, WHITE);
  m.push_back(Outlined(group));
  return m;
}

// ---- The gags' pictures, the elevator cars and the small pictures ------------

Canvas Scaled2(const std::vector<std::string_view>& rows) {
  Canvas c(16, 16);
  for (size_t j = 0; j < rows.size(); ++j) {
    for (size_t i = 0; i < rows[j].size(); ++i) {
      uint8_t colour = ColourOf(rows[j][i]);
      // Each character becomes a 2 x 2 block, so `rows` may be at most 8 x 8. The motifs contain
      // no '.', so an icon covers its whole canvas and needs no mask.
      if (colour != CLEAR) c.FillRect(2 * int(i), 2 * int(j), 2, 2, colour);
    }
  }
  return c;
}

Canvas BananaPeel(bool flipped) {
  Canvas c(16, 8);
  c.FillPolygon({{2, 6}, {8, 2}, {14, 6}, {8, 5}}, YELLOW);
  c.Line(8, 2, 8, 0, BROWN);
  c.Set(4, 7, YELLOW), c.Set(12, 7, YELLOW);
  // Mirrored before outlining; the edge is then made for the shape as it finally lies.
  return Outlined(flipped ? c.MirrorY() : c);
}

Canvas GluePot(bool tilted) {
  Canvas c(16, 8);
  if (tilted) {
    c.FillPolygon({{3, 2}, {12, 0}, {13, 6}, {4, 7}}, BROWN);
    c.FillRect(12, 1, 3, 4, LIGHT_GREEN);
  } else {
    c.FillRect(4, 2, 8, 6, BROWN);
    c.FillRect(4, 1, 8, 2, LIGHT_GREEN);
  }
  return Outlined(c);
}

Canvas Glove() {
  Canvas c(16, 16);
  c.FillEllipse(9, 6, 5, 5, RED);
  c.FillRect(2, 4, 4, 5, WHITE);  // the cuff
  c.Line(9, 3, 12, 3, LIGHT_RED);
  return Outlined(c);
}

Canvas Blast() {
  Canvas c(32, 24);
  c.FillEllipse(16, 12, 14, 10, Ink::Dither(DARK_GREY, LIGHT_GREY, 6));
  std::vector<Point> star;
  for (int k = 0; k < 16; ++k) {
    const double a = k * 3.14159265 / 8;
    const int r = k % 2 ? 5 : 11;
    // Sixteen points, alternating between radius 11 and 5, make a star with 8 tips. The height is
    // scaled by 0.8 to suit the 32 x 24 canvas: the tip at 0 degrees lies at (27, 12), the one at
    // 90 degrees at (16, 21).
    star.push_back({16 + int(std::lround(r * std::cos(a))), 12 + int(std::lround(r * 0.8 * std::sin(a)))});
  }
  c.FillPolygon(star, LIGHT_RED);
  c.FillEllipse(16, 12, 5, 4, YELLOW);
  c.FillEllipse(16, 12, 2, 2, WHITE);
  return c;
}

Canvas Bomb() {
  Canvas c(32, 40);
  c.FillRect(15, 0, 2, 14, LIGHT_GREY);  // the rope
  c.FillRect(13, 12, 6, 3, DARK_GREY);
  c.FillEllipse(16, 27, 11, 11, DARK_GREY);
  c.FillEllipse(12, 22, 3, 3, LIGHT_GREY);
  c.FillRect(8, 30, 16, 2, RED);
  return Outlined(c);
}

Canvas Hook() {
  Canvas c(32, 88);
  for (int y = 0; y < 70; y += 6) {
    c.Rect(14, y, 4, 6, LIGHT_GREY);
  }
  c.FillRect(15, 70, 2, 4, LIGHT_GREY);
  // The hook, its grip at the bottom.
  c.FillEllipse(16, 79, 7, 6, LIGHT_GREY);
  // The hook is a filled disc with its inside erased and then a gap cut into the upper left. The
  // order matters, since each step removes part of the one before. The grip comes last, in rows 84
  // to 87, the bottom of the picture.
  c.FillEllipse(16, 78, 4, 4, CLEAR);
  c.FillRect(9, 71, 5, 7, CLEAR);
  c.FillRect(12, 84, 8, 4, DARK_GREY);
  return Outlined(c);
}

Canvas ElevatorCar(int frame) {
  Canvas c(16, 40, BLACK);
  c.FillRect(0, 0, 16, 40, Ink::Dither(BLACK, DARK_GREY, 6));
  c.FillRect(0, 0, 2, 40, LIGHT_GREY);
  c.FillRect(14, 0, 2, 40, LIGHT_GREY);
  c.FillRect(0, 0, 16, 3, LIGHT_GREY);
  c.FillRect(0, 37, 16, 3, LIGHT_GREY);
  // The pulley turns; the lamp is green when the car is at a door.
  c.FillEllipse(8, 6, 3, 3, DARK_GREY);
  const double a = frame * 3.14159265 / 4;
  // One hand of the pulley, turned by 45 degrees per frame.
  c.Line(8, 6, 8 + int(std::lround(3 * std::cos(a))), 6 + int(std::lround(3 * std::sin(a))), WHITE);
  const bool at_door = frame == 1 || frame == 4;
  c.FillRect(6, 12, 4, 3, at_door ? LIGHT_GREEN : RED);
  for (int y = 18; y < 37; y += 6) c.FillRect(2, y, 12, 1, DARK_GREY);
  return c;
}

Canvas HoleBlock() {
  Canvas c(32, 12);
  c.FillPolygon({{4, 0}, {9, 2}, {14, 0}, {20, 2}, {27, 0}, {29, 6}, {27, 11}, {20, 9}, {13, 11}, {6, 9}, {3, 5}},
                BLACK);
  c.Set(2, 2, LIGHT_GREY), c.Set(29, 3, LIGHT_GREY), c.Set(30, 9, DARK_GREY), c.Set(1, 9, DARK_GREY);
  return c;
}

Canvas Bucket() {
  Canvas c(32, 24);
  c.Ellipse(16, 8, 11, 7, LIGHT_GREY);  // the handle
  // Painted over the lower half of the handle's ellipse, which leaves an arch above the rim.
  c.FillPolygon({{5, 8}, {27, 8}, {24, 23}, {8, 23}}, DARK_GREY);
  c.FillRect(5, 8, 23, 3, Ink::Dither(RED, YELLOW, 6));
  c.FillRect(7, 15, 19, 2, LIGHT_GREY);
  return Outlined(c);
}

Canvas Pillar() {
  // The pillar is 24 pixels wide, but the canvas is a multiple of 16. The last 8 columns stay
  // black, and the picture is stored opaque.
  Canvas c(32, 48, BLACK);
  c.FillRect(0, 0, 24, 48, DARK_GREY);
  c.FillRect(0, 0, 4, 48, LIGHT_GREY);
  c.FillRect(20, 0, 4, 48, LIGHT_GREY);
  c.FillRect(3, 0, 1, 48, BLACK);
  c.FillRect(20, 0, 1, 48, BLACK);
  for (int y = 4; y < 48; y += 8) c.Set(11, y, LIGHT_GREY);
  c.FillRect(0, 0, 24, 3, LIGHT_GREY);
  c.FillRect(0, 2, 24, 1, BLACK);
  return c;
}

Canvas Grip() {
  Canvas c(16, 8);
  c.FillRect(2, 0, 12, 3, DARK_GREY);
  c.Ellipse(8, 5, 3, 2, LIGHT_GREY);
  return Outlined(c);
}

std::vector<Canvas> GagPictures() {
  // Numbered like GAG_SHAPES. The blank canvases are placeholders of one size; each entry is
  // replaced by a picture that brings its own size.
  std::vector<Canvas> g(13, Canvas(16, 8));
  g[0] = GluePot(false), g[1] = GluePot(true);
  {
    Canvas b(16, 8);  // the boomerang
    b.FillPolygon({{1, 1}, {8, 6}, {15, 1}, {14, 3}, {8, 7}, {2, 3}}, MAGENTA);
    g[2] = Outlined(b);
  }
  {
    Canvas arm(16, 8);  // one length of the spring arm, at head height
    arm.FillRect(0, 3, 16, 3, WHITE);
    for (int x = 1; x < 16; x += 4) arm.FillRect(x, 3, 1, 3, LIGHT_GREY);
    g[3] = arm;
  }
  {
    Canvas pose(16, 16);  // a crown and big round glasses
    pose.FillPolygon({{2, 5}, {2, 0}, {5, 3}, {8, 0}, {11, 3}, {14, 0}, {14, 5}}, YELLOW);
    pose.Ellipse(5, 9, 3, 2, BLACK), pose.Ellipse(11, 9, 3, 2, BLACK);
    pose.FillRect(8, 9, 1, 1, BLACK);
    pose.FillEllipse(8, 12, 2, 2, LIGHT_RED);
    g[4] = Outlined(pose);
  }
  g[5] = Blast();
  g[6] = BananaPeel(false), g[7] = BananaPeel(true);
  g[8] = Glove();
  g[9] = Grip();
  g[10] = Glove().MirrorX();
  g[11] = Bomb();
  g[12] = Hook();
  return g;
}

std::vector<Canvas> FloorItems() {
  Canvas glue(32, 8);
  glue.FillEllipse(16, 5, 14, 2, GREEN);
  glue.FillEllipse(14, 5, 8, 1, LIGHT_GREEN);
  Canvas trapdoor(16, 8);
  trapdoor.FillRect(0, 2, 16, 6, BROWN);
  trapdoor.FillRect(2, 3, 12, 4, BLACK);
  trapdoor.FillRect(7, 3, 2, 4, BROWN);
  Canvas peel(16, 16);
  // Puts the 8-row peel into the lower half of a 16-row canvas, so that it lies at the bottom of
  // its picture.
  peel.Draw(BananaPeel(false), 0, 8);
  return {Outlined(glue), trapdoor, peel};
}

// ---- The ending pictures ------------------------------------------------------

void FactorySkyline(Canvas& c, int ground, uint8_t colour) {
  // `ground` is the first row below the buildings. The tallest chimney starts 90 rows above it, so
  // smaller values would cut it off.
  c.FillRect(0, ground - 50, 120, 50, colour);
  c.FillRect(20, ground - 90, 14, 40, colour);
  c.FillRect(60, ground - 80, 14, 30, colour);
  c.FillPolygon(
      {{120, ground}, {120, ground - 40}, {160, ground - 60}, {160, ground - 40}, {200, ground - 60}, {200, ground}},
      colour);
  c.FillRect(230, ground - 35, 90, 35, colour);
  for (int x = 8; x < 116; x += 20) c.FillRect(x, ground - 36, 8, 8, Ink::Dither(BROWN, YELLOW, 8));
}

// A big figure of the hero, for the endings.
void BigHero(Canvas& c, int x, int y, int scale, bool waving) {
  // Enlarges the finished 32 x 24 figure, so its outline grows with it. At scale 2 the figure
  // takes 64 x 48 pixels from (x, y).
  HeroPose p = Standing(false);
  if (waving) p.hand_b = {24, 2};
  Canvas small = HeroCanvas(p);
  for (int j = 0; j < 24; ++j) {
    for (int i = 0; i < 32; ++i) {
      uint8_t colour = small.At(i, j);
      if (colour != CLEAR) c.FillRect(x + i * scale, y + j * scale, scale, scale, colour);
    }
  }
}

Canvas ClubPicture() {
  Canvas c(320, 200, BLACK);
  for (int x = 0; x < 320; x += 40) c.FillRect(x, 0, 20, 150, Ink::Dither(MAGENTA, BLUE, 6));
  c.FillRect(0, 150, 320, 50, Ink::Dither(BROWN, RED, 4));
  for (int k = 0; k < 12; ++k) c.FillEllipse(20 + 26 * k, 20 + (k % 3) * 12, 3, 3, k % 2 ? YELLOW : LIGHT_CYAN);
  BigHero(c, 30, 100, 2, true);
  BigHero(c, 240, 100, 2, true);
  c.Text(112, 182, "WELL DONE", YELLOW);
  return c;
}

Canvas Trophy() {
  Canvas c(128, 141);
  c.FillEllipse(64, 36, 44, 34, YELLOW);
  // Squares off the upper half of the bowl. The ellipse spans columns 20 to 108, the same as this
  // rectangle, so the sides run on without a step.
  c.FillRect(20, 0, 89, 36, YELLOW);
  c.FillRect(20, 0, 89, 4, WHITE);
  c.Ellipse(16, 30, 14, 16, YELLOW), c.Ellipse(15, 30, 13, 15, YELLOW);
  c.Ellipse(112, 30, 14, 16, YELLOW), c.Ellipse(113, 30, 13, 15, YELLOW);
  c.FillRect(56, 68, 16, 40, BROWN);
  c.FillRect(30, 108, 68, 14, BROWN);
  // Ends at row 139, which leaves row 140, the last one, for the black edge.
  c.FillRect(22, 122, 84, 18, DARK_GREY);
  c.FillRect(40, 10, 8, 40, WHITE);
  c.Text(40, 127, "No.1", YELLOW);
  return Outlined(c);
}

Canvas TrioPicture() {
  Canvas c(320, 200, BLACK);
  for (int band = 0; band < 8; ++band) c.FillRect(0, band * 16, 320, 16, Ink::Dither(BLUE, LIGHT_BLUE, band * 2));
  FactorySkyline(c, 150, DARK_GREY);
  c.FillRect(0, 150, 320, 50, Ink::Dither(GREEN, LIGHT_GREEN, 4));
  for (int k = 0; k < 3; ++k) BigHero(c, 40 + 88 * k, 96, 2, k != 1);
  c.Text(104, 20, "THE TOWN IS SAFE", WHITE);
  return c;
}

Canvas SunsetPicture() {
  Canvas c(320, 200, BLACK);
  const uint8_t bands[][2] = {{BLUE, MAGENTA}, {MAGENTA, RED}, {RED, LIGHT_RED}, {LIGHT_RED, YELLOW}};
  for (int band = 0; band < 8; ++band) {
    // Two bands share a pair of colours, at levels 4 and 12, and the second colour of a pair is
    // the first of the next, so the sky changes gradually.
    c.FillRect(0, band * 16, 320, 16, Ink::Dither(bands[band / 2][0], bands[band / 2][1], (band % 2) * 8 + 4));
  }
  c.FillEllipse(160, 128, 40, 40, YELLOW);
  c.FillEllipse(160, 128, 30, 30, Ink::Dither(YELLOW, WHITE, 6));
  FactorySkyline(c, 128, BLACK);
  // Covers the lower half of the sun, whose centre is on the horizon at row 128, and must
  // therefore be drawn after it.
  c.FillRect(0, 128, 320, 72, Ink::Dither(BLACK, BLUE, 4));
  // The streaks widen downwards but stay centred on the sun at column 160: row 136 starts at 136
  // and is 48 wide.
  for (int y = 136; y < 196; y += 10) c.FillRect(140 - (y - 128) / 2, y, 40 + (y - 128), 1, YELLOW);
  c.Text(128, 184, "THE END", WHITE);
  return c;
}

// ---- The songs ---------------------------------------------------------------

constexpr std::string_view FOUNDRY_TUNE =
    "C4 8, G4 8, E4 8, G4 8, C4 8, G4 8, E4 8, G4 8,"
    "D4 8, G4 8, F4 8, G4 8, D4 8, G4 8, F4 8, G4 8,"
    "E4 8, C5 8, G4 8, C5 8, F4 8, A4 8, C5 4,"
    "G4 8, F4 8, E4 8, D4 8, C4 4, R 4,"
    "A3 8, E4 8, C4 8, E4 8, A3 8, E4 8, C4 8, E4 8,"
    "B3 8, F4 8, D4 8, F4 8, G3 8, D4 8, B3 8, D4 8,"
    "C4 8, E4 8, G4 8, C5 8, B4 8, G4 8, E4 8, D4 8,"
    "C4 4, G3 4, C4 4, R 4";

// The lounge reads "ulose.sng" from the same disk: the same tune, the same bytes.
constexpr std::string_view LOSE_TUNE = "G4 8., F#4 8., F4 8., E4 2";

// ---- Files ---------------------------------------------------------------------

std::vector<Picture> Sprites(const std::vector<Canvas>& canvases) {
  std::vector<Picture> out;
  for (const Canvas& c : canvases) out.push_back(SpritePicture(c));
  return out;
}

void CheckShapes(const std::vector<Picture>& pictures, std::span<const PictureShape> shapes, const char* what) {
  // The count is compared first, because the loop below indexes `shapes` by the pictures'
  // positions.
  if (pictures.size() != shapes.size()) throw std::invalid_argument(std::string(what) + ": wrong count");
  for (size_t i = 0; i < pictures.size(); ++i) CheckShape(pictures[i], shapes[i].w, shapes[i].h, what);
}

// Calls pass the result straight on as a span. The temporary vector lives until the end of that
// call, which is as long as CheckShapes uses it.
std::vector<PictureShape> Repeat(PictureShape shape, size_t n) { return std::vector<PictureShape>(n, shape); }

// A sheet in the stride that packs it smallest.
Bytes Sheet(const std::vector<Picture>& sprites) {
  Bytes best;
  for (uint16_t stride : {SHEET_STRIDE, uint16_t(4), uint16_t(8), uint16_t(16), uint16_t(32)}) {
    // Nothing is caught here, so a sprite pack must be accepted in each of the five strides, not
    // just in the best. The decoder reads the stride from the header, so the choice needs no
    // change elsewhere.
    Bytes file = EncodeCmpSheet(sprites, stride);
    if (best.empty() || file.size() < best.size()) best = file;
  }
  return best;
}

}  // namespace

// Each file goes the same way: draw on canvases, convert to planes, check the shapes, encode, add.
// The checks come before Add, and an exception from any step ends the run of files at that point.
// Disk holds the bytes in memory until Save.
void WriteFoundryData(Disk& disk2) {
  disk2.Add("fac.sng", EncodeSongFile(ComposeSong(FOUNDRY_TUNE, {126, LIBRARY_TICKS_PER_SECOND}), FOUNDRY_SONG_BYTES));
  disk2.Add("ulose.sng", EncodeSongFile(ComposeSong(LOSE_TUNE, {100, LIBRARY_TICKS_PER_SECOND}), LOSE_TUNE_BYTES));

  const Picture holeblock = SpritePicture(HoleBlock());
  CheckShape(holeblock, HOLEBLOCK_SHAPE.w, HOLEBLOCK_SHAPE.h, "holeblok.ibm");
  disk2.Add("holeblok.ibm", EncodePicture(holeblock));

  const std::vector<Picture> hero = Sprites(HeroPictures());
  CheckShapes(hero, Repeat(HERO_SHAPE, HERO_PICTURES), "tobias.cmp");
  disk2.Add("tobias.cmp", Sheet(hero));

  std::vector<Canvas> cars;
  for (int f = 0; f < ELEVATOR_PICTURES; ++f) cars.push_back(ElevatorCar(f));
  const std::vector<Picture> elevators = Sprites(cars);
  CheckShapes(elevators, Repeat(ELEVATOR_SHAPE, ELEVATOR_PICTURES), "elvefile.ibm");
  disk2.Add("elvefile.ibm", EncodePack(elevators));

  const std::vector<Picture> gags = Sprites(GagPictures());
  CheckShapes(gags, GAG_SHAPES, "fourgags.ibm");
  disk2.Add("fourgags.ibm", EncodePack(gags));

  const Fur furs[4] = {{BROWN, YELLOW}, {LIGHT_GREY, WHITE}, {LIGHT_RED, YELLOW}, {LIGHT_MAGENTA, WHITE}};
  for (int sheet = 0; sheet < 2; ++sheet) {
    std::vector<Canvas> both = CreatureSet(furs[2 * sheet]);
    // Sheet 0 holds furs 0 and 1, sheet 1 furs 2 and 3, each 26 pictures long.
    for (Canvas& c : CreatureSet(furs[2 * sheet + 1])) both.push_back(c);
    const std::vector<Picture> creatures = Sprites(both);
    CheckShapes(creatures, Repeat(HERO_SHAPE, CREATURE_SHEET_PICTURES), "weasles");
    disk2.Add(sheet == 0 ? "weasles1.cmp" : "weasles2.cmp", Sheet(creatures));
  }

  const std::vector<Picture> march = Sprites(MarchPictures());
  CheckShapes(march, MARCH_SHAPES, "wintbas.cmp");
  disk2.Add("wintbas.cmp", Sheet(march));

  const Picture bucket = SpritePicture(Bucket());
  CheckShape(bucket, BUCKET_SHAPE.w, BUCKET_SHAPE.h, "bucket.ibm");
  disk2.Add("bucket.ibm", EncodePicture(bucket));

  const std::vector<Picture> items = Sprites(FloorItems());
  CheckShapes(items, FLOOR_ITEM_SHAPES, "grndstuf.ibm");
  disk2.Add("grndstuf.ibm", EncodePack(items));

  std::vector<Picture> icons;
  // Starts at 1 because motif 0 is empty, so icon i shows gag i + 1.
  for (int gag = 1; gag < 14; ++gag) icons.push_back(OpaquePicture(Scaled2(GagMotif(gag))));
  CheckShapes(icons, Repeat(GAG_ICON_SHAPE, GAG_ICONS), "smalpics.ibm");
  disk2.Add("smalpics.ibm", EncodePack(icons));

  // Map and tile set must come from the same call, as the map's numbers are positions in this tile
  // list.
  const RoomTiles rooms = BuildRoomTiles();
  disk2.Add("fac.map", EncodeChunkedMap(rooms.maps, ROOM_MAP_BODY_BYTES));
  disk2.Add("fac.til", EncodeTileSet(rooms.tiles, FOUNDRY_TILE, TILE_BODY_BYTES));

  const Picture pillar = OpaquePicture(Pillar());
  CheckShape(pillar, PILLAR_SHAPE.w, PILLAR_SHAPE.h, "pillar.ibm");
  disk2.Add("pillar.ibm", EncodePicture(pillar));

  // "ulose.cmp", the lose picture, is the lounge's: both levels read it from this disk.
  disk2.Add("edeed.cmp", EncodeCmpScreen(OpaquePicture(ClubPicture())));
  const std::vector<Picture> overlay = {SpritePicture(Trophy())};
  // The width is in bytes: the trophy's 128 pixels are 16.
  CheckShape(overlay[0], 16, 141, "edeedwrd.cmp");
  disk2.Add("edeedwrd.cmp", EncodeCmpSheet(overlay, SHEET_STRIDE));
  disk2.Add("trio.cmp", EncodeCmpScreen(OpaquePicture(TrioPicture())));
  disk2.Add("esunset.cmp", EncodeCmpScreen(OpaquePicture(SunsetPicture())));
}

}  // namespace mkdata

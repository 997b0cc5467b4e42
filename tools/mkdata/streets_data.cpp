// The street level's data files: a town street of two lanes with two
// raised terraces (the ledges), roadwork barriers, a crate block, potholes
// and their tiles; the lap's map and height table; the rider, wheel, hold,
// car and goody packs; the town map with its damage icon; the lose picture
// and two tunes of our own.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "streets/lap.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/music.h"

namespace mkdata {
namespace {

using streets::COLUMN_PIXELS;
using streets::COLUMN_TILES;
using streets::LAP_COLUMNS;
using streets::MAP_BLOCK;
using streets::MAP_HAZARD_FAR;
using streets::MAP_HAZARD_NEAR;
using streets::MAP_LEDGE_EDGE;
using streets::MAP_LEDGE_WALL;
using streets::MAP_WALL;
using streets::MAP_WORDS;
using streets::TILE_COUNT;

[[noreturn]] void Fail(const std::string& why) { throw std::invalid_argument("streets data: " + why); }

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 200;
constexpr int STREET_TOP = 32;  // screen row of the first tile row
constexpr int STREET_H = COLUMN_TILES * 8;
constexpr int LAP_W = LAP_COLUMNS * COLUMN_PIXELS;
constexpr size_t TILE_BODY_BYTES = size_t{TILE_COUNT} * 64;
constexpr int CHUNKS = 10;
constexpr int CHUNK_COLUMNS = 20;
constexpr size_t SONG_BUFFER_BYTES = 16005;
constexpr size_t LOSE_TUNE_BYTES = 30;  // what the level copies of the lose tune

// ---- The lap -------------------------------------------------------------
//
// Screen rows of the street (tile rows 0-17 are screen rows 32-175):
//   32-111  houses against the sky (ground floors 96-111), trees between
//   112-127 the pavement, its kerb at 126-127
//   128-156 the far lane (the rider's wheel at 139-154)
//   157-158 the lane line
//   159-175 the near lane (wheel at 156-171)
// A terrace (ledge) has its back edge at row 72 (the height byte), its
// top to row 95 and its stone front down to the far lane at 127.

constexpr uint8_t LEDGE_TOP = 72;
constexpr int GOODY_FLAG_A = 0x04;
constexpr int GOODY_FLAG_B = 0x08;

struct Span {
  int first, last;
};

constexpr Span LEDGE_1{61, 79};
constexpr Span LEDGE_2{138, 158};
constexpr int LEDGE_1_GAP = 68;
constexpr int LEDGE_2_GAP = 148;
constexpr Span LEDGE_1_END{78, 79};
constexpr Span LEDGE_2_END{157, 158};
constexpr Span LEDGE_2_WALL{155, 156};
constexpr Span FAR_HAZARDS[] = {{30, 31}, {134, 135}};
constexpr Span NEAR_HAZARDS[] = {{49, 50}, {174, 175}};
constexpr Span WALLS[] = {{90, 91}, {180, 181}};
constexpr Span BLOCK{110, 111};
constexpr int GOODIES[] = {24, 40, 56, 70, 100, 120, 144, 170};

bool In(const Span& s, int c) { return c >= s.first && c <= s.last; }
bool InLedge(int c) { return In(LEDGE_1, c) || In(LEDGE_2, c); }

// The lap's MapWords, the level's fixed edits already in them.
std::vector<uint16_t> LapWords() {
  uint16_t words[MAP_WORDS] = {};
  auto flag = [&](const Span& s, uint8_t f) {
    for (int c = s.first; c <= s.last; c++) words[c] = static_cast<uint16_t>(words[c] | f);
  };
  for (int c = LEDGE_1.first; c <= LEDGE_1.last; c++) words[c] = LEDGE_TOP << 8;
  for (int c = LEDGE_2.first; c <= LEDGE_2.last; c++) words[c] = LEDGE_TOP << 8;
  words[LEDGE_1_GAP] = MAP_LEDGE_EDGE;  // no height: the gap
  words[LEDGE_2_GAP] = LEDGE_TOP << 8 | MAP_LEDGE_EDGE;
  flag(LEDGE_1_END, MAP_LEDGE_EDGE);
  flag(LEDGE_2_END, MAP_LEDGE_EDGE);
  flag(LEDGE_2_WALL, MAP_LEDGE_WALL);
  for (const Span& s : FAR_HAZARDS) flag(s, MAP_HAZARD_FAR);
  for (const Span& s : NEAR_HAZARDS) flag(s, MAP_HAZARD_NEAR);
  for (const Span& s : WALLS) flag(s, MAP_WALL);
  flag(BLOCK, MAP_BLOCK);
  for (size_t i = 0; i < std::size(GOODIES); i++) {
    flag({GOODIES[i], GOODIES[i]}, static_cast<uint8_t>(i % 2 ? GOODY_FLAG_B : GOODY_FLAG_A));
  }
  streets::ApplyFixedMapEdits(words);
  return std::vector<uint16_t>(words, words + MAP_WORDS);
}

// What stands behind the street at each column: houses of three kinds
// (A brick, B stone, C shop), '.' open sky, 'T' a tree.
constexpr std::string_view SKYLINE =
    ".T.BBBBBBBBTAAAAAA..CCCCCCCTBBBBBBBB.TAAAAAAAA.CCCCCCCT."         // 0-55
    "BBBBBBBTAAAAAAAA.TCCCCCCC"                                        // 56-80
    "BBBB.T.......AAAAAAA.TCCCCCC....BBBBBBBBTAAAAAAA..CCCCCCC"        // 81-137
    "BBBBBBBTAAAAAAA.CCCCC.TBBBBBBBB.AAAAAAA.......CCCCCCC.T.BBBBBB";  // 138-199
static_assert(SKYLINE.size() == LAP_COLUMNS);

struct HouseStyle {
  int top;  // screen row of the cornice
  uint8_t wall, trim, glass, shade;
};

HouseStyle StyleOf(char kind) {
  switch (kind) {
    case 'A': return {40, RED, LIGHT_RED, BLUE, BROWN};
    case 'B': return {32, LIGHT_GREY, WHITE, LIGHT_BLUE, DARK_GREY};
    default: return {56, BROWN, YELLOW, CYAN, RED};
  }
}

void DrawHouseColumn(Canvas& c, int x, char kind, bool left_end, bool right_end, bool door) {
  const HouseStyle s = StyleOf(kind);
  const int top = s.top - STREET_TOP;
  const int ground = 96 - STREET_TOP;
  c.FillRect(x, top, 16, 112 - s.top, s.wall);
  c.FillRect(x, top, 16, 3, s.trim);  // cornice
  c.FillRect(x, top + 3, 16, 1, s.shade);
  // Two windows a storey: every 16 rows from under the cornice.
  if (!left_end && !right_end) {
    for (int y = top + 8; y + 11 <= ground; y += 16) {
      c.FillRect(x + 4, y, 8, 10, s.glass);
      c.FillRect(x + 4, y, 8, 1, s.shade);
      c.FillRect(x + 7, y, 2, 10, s.trim);
      c.FillRect(x + 3, y + 10, 10, 1, s.trim);  // sill
    }
  }
  if (left_end) c.FillRect(x, top, 2, 112 - s.top, s.shade);
  if (right_end) c.FillRect(x + 14, top, 2, 112 - s.top, s.shade);
  // Ground floor: a door or a shop window.
  c.FillRect(x, ground, 16, 1, s.shade);
  if (door) {
    c.FillRect(x + 4, ground + 3, 8, 13, BROWN);
    c.FillRect(x + 5, ground + 4, 6, 12, s.shade);
    c.Set(x + 9, ground + 10, YELLOW);
  } else if (!left_end && !right_end) {
    c.FillRect(x + 2, ground + 4, 12, 9, s.glass);
    c.FillRect(x + 2, ground + 4, 12, 1, WHITE);
  }
}

void DrawTree(Canvas& c, int x) {
  c.FillRect(x + 6, 80 - STREET_TOP, 4, 32, BROWN);
  c.FillEllipse(x + 8, 72 - STREET_TOP, 8, 14, GREEN);
  c.FillEllipse(x + 6, 68 - STREET_TOP, 4, 6, Ink::Dither(GREEN, LIGHT_GREEN, 8));
}

void DrawSkyColumn(Canvas& c, int x) {
  // A low hedge in front of the open yards.
  c.FillRect(x, 100 - STREET_TOP, 16, 12, GREEN);
  c.FillRect(x, 100 - STREET_TOP, 16, 2, LIGHT_GREEN);
}

void DrawPavementAndRoad(Canvas& c, int x) {
  c.FillRect(x, 112 - STREET_TOP, 16, 14, LIGHT_GREY);
  c.FillRect(x, 112 - STREET_TOP, 1, 14, DARK_GREY);  // slab joint
  c.FillRect(x, 119 - STREET_TOP, 16, 1, DARK_GREY);
  c.FillRect(x, 126 - STREET_TOP, 16, 2, WHITE);       // kerb
  c.FillRect(x, 128 - STREET_TOP, 16, 48, DARK_GREY);  // both lanes
  c.FillRect(x, 174 - STREET_TOP, 16, 2, LIGHT_GREY);  // near kerb
}

void DrawLaneLine(Canvas& c, int column) {
  if (column % 2 == 0) c.FillRect(column * 16 + 2, 157 - STREET_TOP, 12, 2, YELLOW);
}

void DrawLedgeColumn(Canvas& c, int column) {
  const int x = column * 16;
  const int top = LEDGE_TOP - STREET_TOP;
  const int front = 96 - STREET_TOP;
  if (column == LEDGE_1_GAP || column == LEDGE_2_GAP) {
    // A gap in the terrace: its floor far below.
    c.FillRect(x, top, 16, 24, BLACK);
    c.FillRect(x, front, 16, 32, DARK_GREY);
    c.FillRect(x, front, 16, 2, BLACK);
    return;
  }
  c.FillRect(x, top, 16, 2, BROWN);                               // back edge
  c.FillRect(x, top + 2, 16, 20, Ink::Dither(BROWN, YELLOW, 3));  // the walk
  c.FillRect(x, top + 2, 1, 20, BROWN);
  c.FillRect(x, front - 2, 16, 2, WHITE);  // front lip
  // Stone front in courses of 8 rows, the joints staggered.
  c.FillRect(x, front, 16, 32, LIGHT_GREY);
  for (int row = 0; row < 4; row++) {
    const int y = front + 8 * row;
    c.FillRect(x, y + 7, 16, 1, DARK_GREY);
    c.FillRect(x + (row % 2 ? 8 : 0), y, 1, 7, DARK_GREY);
  }
  const bool first = column == LEDGE_1.first || column == LEDGE_2.first;
  const bool last = column == LEDGE_1.last || column == LEDGE_2.last;
  if (first) c.FillRect(x, top, 2, 56, BLACK);
  if (last) c.FillRect(x + 14, top, 2, 56, BLACK);
  if (In(LEDGE_1_END, column) || In(LEDGE_2_END, column)) {
    // Warning stripes on the lip before the terrace ends.
    for (int i = 0; i < 16; i++) {
      for (int j = 0; j < 6; j++) {
        c.Set(x + i, front - 8 + j, ((i + j) / 4) % 2 ? BLACK : YELLOW);
      }
    }
  }
  if (In(LEDGE_2_WALL, column)) {
    // A stack of crates on the terrace.
    const int left = column == LEDGE_2_WALL.first;
    for (int box = 0; box < 2; box++) {
      const int y = 52 - STREET_TOP + 20 * box;
      c.FillRect(x, y, 16, 20, BROWN);
      c.FillRect(x, y, 16, 2, YELLOW);
      c.FillRect(x + (left ? 0 : 14), y, 2, 20, BLACK);
      c.Line(x, y + 2, x + 15, y + 19, YELLOW);
    }
  }
}

void DrawBarrier(Canvas& c, int column, bool left) {
  const int x = column * 16;
  // Posts to the far lane, a striped board from row 100.
  c.FillRect(x + (left ? 4 : 10), 100 - STREET_TOP, 2, 56, LIGHT_GREY);
  for (int i = 0; i < 16; i++) {
    for (int j = 0; j < 14; j++) c.Set(x + i, 100 - STREET_TOP + j, ((i + j) / 6) % 2 ? WHITE : RED);
  }
  c.FillRect(x, 100 - STREET_TOP, 16, 1, BLACK);
  c.FillRect(x, 113 - STREET_TOP, 16, 1, BLACK);
  c.FillRect(x + (left ? 0 : 14), 100 - STREET_TOP, 2, 14, BLACK);
  c.FillRect(x, 150 - STREET_TOP, 16, 6, Ink::Dither(DARK_GREY, BLACK, 8));  // its shadow
}

void DrawBlock(Canvas& c, int column, bool left) {
  const int x = column * 16;
  // Concrete blocks stacked across the far lane.
  for (int row = 0; row < 3; row++) {
    const int y = 106 - STREET_TOP + 16 * row;
    c.FillRect(x, y, 16, 16, LIGHT_GREY);
    c.FillRect(x, y, 16, 1, WHITE);
    c.FillRect(x, y + 15, 16, 1, BLACK);
    c.FillRect(x + (left ? 0 : 15), y, 1, 16, BLACK);
    c.FillRect(x + 6, y + 6, 4, 4, DARK_GREY);
  }
}

void DrawPothole(Canvas& c, int column, bool left, int centre_row) {
  const int x = column * 16;
  const int cx = left ? x + 16 : x;
  c.FillEllipse(cx, centre_row - STREET_TOP, 13, 5, BLACK);
  c.Ellipse(cx, centre_row - STREET_TOP, 14, 6, LIGHT_GREY);
}

Canvas DrawLap() {
  Canvas c(LAP_W, STREET_H, LIGHT_CYAN);
  for (int column = 0; column < LAP_COLUMNS; column++) {
    const int x = column * 16;
    const char kind = SKYLINE[column];
    if (kind == 'T') {
      DrawTree(c, x);
    } else if (kind == '.') {
      DrawSkyColumn(c, x);
    } else {
      const bool left_end = column == 0 || SKYLINE[column - 1] != kind;
      const bool right_end = column == LAP_COLUMNS - 1 || SKYLINE[column + 1] != kind;
      const bool door = !left_end && (column < 2 || SKYLINE[column - 2] != kind);
      DrawHouseColumn(c, x, kind, left_end, right_end, door);
    }
    DrawPavementAndRoad(c, x);
    DrawLaneLine(c, column);
  }
  for (int column = 0; column < LAP_COLUMNS; column++) {
    if (InLedge(column)) DrawLedgeColumn(c, column);
  }
  for (const Span& s : WALLS) {
    DrawBarrier(c, s.first, true);
    DrawBarrier(c, s.last, false);
  }
  DrawBlock(c, BLOCK.first, true);
  DrawBlock(c, BLOCK.last, false);
  for (const Span& s : FAR_HAZARDS) {
    DrawPothole(c, s.first, true, 146);
    DrawPothole(c, s.last, false, 146);
  }
  for (const Span& s : NEAR_HAZARDS) {
    DrawPothole(c, s.first, true, 166);
    DrawPothole(c, s.last, false, 166);
  }
  return c;
}

// The lap cut into 16 x 8 tiles, equal tiles shared.
struct TiledLap {
  std::vector<Picture> tiles;
  std::vector<uint8_t> numbers;  // column after column, top row first
};

TiledLap TileLap(const Canvas& lap) {
  TiledLap out;
  // Keyed by the bytes as a string: g++ 12 at -O3 misreads a vector key's compare.
  std::map<std::string, uint8_t> known;
  for (int column = 0; column < LAP_COLUMNS; column++) {
    for (int row = 0; row < COLUMN_TILES; row++) {
      Picture tile = OpaquePicture(lap.Crop(column * 16, row * 8, 16, 8));
      auto [at, added] =
          known.try_emplace(std::string(tile.data.begin(), tile.data.end()), static_cast<uint8_t>(out.tiles.size()));
      if (added) {
        if (out.tiles.size() >= static_cast<size_t>(TILE_COUNT)) {
          Fail("the lap needs more than " + std::to_string(TILE_COUNT) + " tiles");
        }
        out.tiles.push_back(tile);
      }
      out.numbers.push_back(at->second);
    }
  }
  return out;
}

Bytes StreetMapFile(const TiledLap& lap) {
  std::vector<Bytes> bodies;
  const size_t chunk_bytes = size_t{CHUNK_COLUMNS} * COLUMN_TILES;
  for (int k = 0; k < CHUNKS; k++) {
    auto first = lap.numbers.begin() + static_cast<long>(k * chunk_bytes);
    bodies.emplace_back(first, first + static_cast<long>(chunk_bytes));
  }
  return EncodeChunkedMap(bodies, chunk_bytes);
}

Bytes HeightTableFile() {
  Bytes bytes;
  for (uint16_t word : LapWords()) {
    bytes.push_back(static_cast<uint8_t>(word));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  }
  return EncodePacked(bytes);
}

// ---- The rider -------------------------------------------------------------
//
// The wheel's hub is the rider's reference: the riding pictures 0-3 are
// drawn 8 px right of the 16-px wheel, so their hub is picture column 0,
// row 24; the pictures that carry their own wheel put the hub at column 8.

constexpr int RIDER_W = 24;
constexpr uint8_t SKIN = LIGHT_RED;
constexpr uint8_t SHIRT = LIGHT_BLUE;
constexpr uint8_t TROUSERS = BLUE;
constexpr uint8_t HELMET = YELLOW;

struct Pose {
  Point hip, shoulder, hand, knee_lift;
  int head_x, head_y;
  double pedal_angle;  // radians; the near pedal
  bool seat = true;
};

void ThickLine(Canvas& c, Point a, Point b, Ink ink, int width) {
  for (int d = 0; d < width; d++) c.Line(a.x + d, a.y, b.x + d, b.y, ink);
}

void DrawWheel(Canvas& c, int hx, int hy, int frame) {
  c.FillEllipse(hx, hy, 7, 7, BLACK);
  c.FillEllipse(hx, hy, 5, 5, CLEAR);
  c.Ellipse(hx, hy, 5, 5, LIGHT_GREY);
  for (int s = 0; s < 2; s++) {
    const double a = std::numbers::pi * (s / 2.0 + frame / 8.0);
    const int dx = static_cast<int>(std::lround(5 * std::cos(a)));
    const int dy = static_cast<int>(std::lround(5 * std::sin(a)));
    c.Line(hx - dx, hy - dy, hx + dx, hy + dy, LIGHT_GREY);
  }
  c.FillRect(hx - 1, hy - 1, 2, 2, YELLOW);
}

void DrawFigure(Canvas& c, int hx, int hy, const Pose& p) {
  auto at = [&](Point q) { return Point{hx + q.x, hy + q.y}; };
  const Point hip = at(p.hip), shoulder = at(p.shoulder);
  if (p.seat) {
    c.Line(hx + 1, hy - 1, hip.x, hip.y + 2, LIGHT_GREY);
    c.FillRect(hip.x - 2, hip.y + 1, 5, 1, BLACK);
  }
  // Legs to the pedals, the far one first.
  for (int side = 1; side >= 0; side--) {
    const double a = p.pedal_angle + side * std::numbers::pi;
    const Point pedal{hx + static_cast<int>(std::lround(4 * std::cos(a))),
                      hy + static_cast<int>(std::lround(4 * std::sin(a)))};
    const Point knee{(hip.x + pedal.x) / 2 + p.knee_lift.x, (hip.y + pedal.y) / 2 + p.knee_lift.y};
    const uint8_t leg = side ? uint8_t{BLUE} : TROUSERS;
    ThickLine(c, hip, knee, leg, 2);
    ThickLine(c, knee, pedal, leg, 2);
    c.FillRect(pedal.x, pedal.y, 3, 2, WHITE);
  }
  ThickLine(c, hip, shoulder, SHIRT, 3);
  c.Line(hip.x + 1, hip.y, shoulder.x + 1, shoulder.y, WHITE);
  c.Line(shoulder.x, shoulder.y + 1, hx + p.hand.x, hy + p.hand.y, SHIRT);
  c.FillRect(hx + p.hand.x, hy + p.hand.y, 2, 2, SKIN);
  const int head_x = hx + p.head_x, head_y = hy + p.head_y;
  c.FillEllipse(head_x, head_y, 3, 3, SKIN);
  c.FillRect(head_x - 3, head_y - 3, 7, 3, HELMET);
  c.Set(head_x + 2, head_y, BLACK);
}

Pose RidingPose(int frame) {
  return Pose{{2, -10}, {5, -17}, {10, -13}, {3, -1}, 6, -21, frame * std::numbers::pi / 2};
}

Canvas RidingPicture(int frame, bool own_wheel) {
  Canvas c(RIDER_W, 32);
  const int hx = own_wheel ? 8 : 0;
  if (own_wheel) DrawWheel(c, hx, 24, frame);
  DrawFigure(c, hx, 24, RidingPose(frame));
  return c;
}

Canvas LandingPicture() {
  Canvas c(RIDER_W, 36);
  DrawWheel(c, 8, 18, 0);
  Pose crouch{{3, -5}, {7, -10}, {13, -12}, {4, -3}, 9, -13, 0.3};
  DrawFigure(c, 8, 18, crouch);
  // Dust where the wheel hits the street.
  c.FillEllipse(3, 30, 3, 2, Ink::Dither(CLEAR, LIGHT_GREY, 8));
  c.FillEllipse(15, 31, 4, 2, Ink::Dither(CLEAR, LIGHT_GREY, 8));
  return c;
}

Canvas RisingPicture() {
  Canvas c(RIDER_W, 32);
  DrawWheel(c, 8, 24, 1);
  Pose up{{2, -10}, {4, -17}, {9, -22}, {1, 0}, 5, -21, std::numbers::pi / 2};
  DrawFigure(c, 8, 24, up);
  return c;
}

Canvas FallingPicture() {
  Canvas c(RIDER_W, 32);
  DrawWheel(c, 8, 24, 2);
  Pose down{{2, -10}, {6, -17}, {13, -17}, {4, -2}, 7, -21, 0.0};
  DrawFigure(c, 8, 24, down);
  return c;
}

Canvas BumpPicture() {
  Canvas c(RIDER_W, 32);
  DrawWheel(c, 8, 24, 3);
  Pose back{{1, -10}, {-2, -16}, {4, -22}, {3, -2}, -3, -20, 2.0};
  DrawFigure(c, 8, 24, back);
  c.Line(14, 2, 18, 6, YELLOW);  // stars of the knock
  c.Line(18, 2, 14, 6, YELLOW);
  return c;
}

std::vector<Picture> RiderPack() {
  std::vector<Canvas> pictures;
  for (int f = 0; f < 4; f++) pictures.push_back(RidingPicture(f, false));  // 0-3 riding
  for (int f = 0; f < 4; f++) pictures.push_back(RidingPicture(f, true));   // 4-7 on a ledge
  for (int f = 0; f < 4; f++) pictures.push_back(RidingPicture(f, false));  // 8-11 spare
  pictures.push_back(LandingPicture());                                     // 12
  pictures.push_back(RisingPicture());                                      // 13
  pictures.push_back(FallingPicture());                                     // 14
  pictures.push_back(BumpPicture());                                        // 15
  pictures.push_back(RidingPicture(0, false));                              // 16 spare
  std::vector<Picture> pack;
  for (const Canvas& c : pictures) pack.push_back(SpritePicture(c));
  return pack;
}

std::vector<Picture> WheelPack() {
  std::vector<Picture> pack;
  for (int f = 0; f < 4; f++) {
    Canvas c(16, 16);
    DrawWheel(c, 8, 8, f);
    pack.push_back(SpritePicture(c));
  }
  Canvas lying(16, 8);
  lying.FillEllipse(8, 4, 7, 3, BLACK);
  lying.Ellipse(8, 4, 5, 2, LIGHT_GREY);
  pack.push_back(SpritePicture(lying));
  return pack;
}

// The long seat post the rider stands up on while the jump control is held.
std::vector<Picture> HoldPack() {
  std::vector<Picture> pack;
  const int tops[3] = {1, 0, 5};  // neutral, lean left, lean right
  for (int top : tops) {
    Canvas c(16, 16);
    c.Line(top, 0, 1, 15, BLACK);
    c.Line(top + 1, 0, 2, 15, LIGHT_GREY);
    c.Line(top + 2, 0, 3, 15, BLACK);
    for (int y = 3; y < 14; y += 4) c.Set((top * (15 - y) + 2 * y) / 15 + 1, y, YELLOW);
    pack.push_back(SpritePicture(c));
  }
  return pack;
}

// ---- Cars --------------------------------------------------------------------

constexpr int CAR_W = 64;
constexpr int CAR_H = 26;
constexpr int VAN_LETTERING_X = 22;  // on the panel, 18 to 57 once mirrored
constexpr int VAN_LETTERING_Y = 6;
constexpr const char* VAN_LETTERING = "BAKE";
constexpr int RIVAL_H = 28;

void DrawCarWheels(Canvas& c, int bottom) {
  for (int cx : {14, 49}) {
    c.FillEllipse(cx, bottom - 5, 5, 5, BLACK);
    c.FillEllipse(cx, bottom - 5, 2, 2, LIGHT_GREY);
  }
}

// A car facing right; the oncoming ones are mirrored.
Canvas Sedan(uint8_t body, uint8_t trim) {
  Canvas c(CAR_W, CAR_H);
  c.FillPolygon({{16, 10}, {22, 2}, {44, 2}, {52, 10}}, body);
  c.FillPolygon({{19, 10}, {24, 4}, {32, 4}, {32, 10}}, LIGHT_CYAN);
  c.FillPolygon({{35, 10}, {35, 4}, {43, 4}, {49, 10}}, LIGHT_CYAN);
  c.FillRect(2, 10, 60, 10, body);
  c.FillRect(2, 14, 60, 1, trim);
  c.Rect(2, 10, 60, 10, BLACK);
  c.FillRect(59, 11, 3, 3, YELLOW);  // headlight
  c.FillRect(2, 11, 2, 3, RED);      // tail light
  c.FillRect(0, 18, 4, 2, LIGHT_GREY);
  c.FillRect(60, 18, 4, 2, LIGHT_GREY);
  DrawCarWheels(c, CAR_H);
  return c;
}

// Oncoming, so drawn facing right, mirrored, and then lettered so that the
// lettering still reads left to right.
Canvas OncomingVan() {
  Canvas c(CAR_W, CAR_H);
  c.FillRect(2, 1, 48, 19, WHITE);
  c.FillPolygon({{50, 4}, {56, 4}, {62, 11}, {62, 20}, {50, 20}}, WHITE);
  c.FillPolygon({{51, 6}, {55, 6}, {60, 11}, {51, 11}}, LIGHT_CYAN);
  c.Rect(2, 1, 48, 19, BLACK);
  c.FillRect(6, 6, 40, 8, LIGHT_BLUE);
  c.FillRect(59, 13, 3, 3, YELLOW);
  DrawCarWheels(c, CAR_H);
  Canvas mirrored = c.MirrorX();
  mirrored.Text(VAN_LETTERING_X, VAN_LETTERING_Y, VAN_LETTERING, WHITE);
  return mirrored;
}

Canvas Pickup() {
  Canvas c(CAR_W, CAR_H);
  c.FillRect(2, 10, 36, 10, GREEN);
  c.FillRect(2, 8, 36, 2, LIGHT_GREEN);
  c.FillPolygon({{38, 2}, {50, 2}, {56, 10}, {38, 10}}, GREEN);
  c.FillPolygon({{41, 4}, {49, 4}, {53, 10}, {41, 10}}, LIGHT_CYAN);
  c.FillRect(38, 10, 24, 10, GREEN);
  c.Rect(2, 10, 60, 10, BLACK);
  c.FillRect(8, 4, 10, 4, BROWN);  // a crate in the back
  c.FillRect(59, 11, 3, 3, YELLOW);
  DrawCarWheels(c, CAR_H);
  return c;
}

Canvas Taxi() {
  Canvas c = Sedan(YELLOW, BLACK);
  for (int i = 0; i < 8; i++) c.FillRect(22 + 3 * i, 0, 2, 2, i % 2 ? BLACK : WHITE);
  return c;
}

Canvas RivalCar() {
  Canvas c(CAR_W, RIVAL_H);
  c.FillPolygon({{2, 14}, {14, 10}, {54, 12}, {63, 18}, {63, 22}, {2, 22}}, RED);
  c.FillRect(4, 16, 56, 2, LIGHT_RED);
  c.FillRect(0, 4, 10, 3, RED);  // spoiler
  c.FillRect(4, 7, 2, 7, BLACK);
  c.FillEllipse(30, 9, 5, 5, LIGHT_MAGENTA);  // the rival's helmet
  c.FillRect(31, 7, 5, 2, BLACK);
  c.Text(42, 13, "7", WHITE);
  c.Polygon({{2, 14}, {14, 10}, {54, 12}, {63, 18}, {63, 22}, {2, 22}}, BLACK);
  for (int cx : {13, 50}) {
    c.FillEllipse(cx, RIVAL_H - 6, 6, 6, BLACK);
    c.FillEllipse(cx, RIVAL_H - 6, 2, 2, YELLOW);
  }
  return c;
}

std::vector<Picture> CarPack() {
  // Types 0 and 1 come towards the rider (facing left), 2 and 3 from behind.
  const Canvas cars[5] = {Sedan(BLUE, LIGHT_BLUE).MirrorX(), OncomingVan(), Taxi(), Pickup(), RivalCar()};
  std::vector<Picture> pack;
  for (const Canvas& c : cars) pack.push_back(SpritePicture(c));
  return pack;
}

// ---- Goodies and markers -------------------------------------------------------

std::vector<Picture> GoodyPack() {
  Canvas shield(16, 16);
  shield.FillPolygon({{1, 1}, {14, 1}, {14, 8}, {8, 15}, {7, 15}, {1, 8}}, BLUE);
  shield.Polygon({{1, 1}, {14, 1}, {14, 8}, {8, 15}, {7, 15}, {1, 8}}, WHITE);
  shield.FillRect(6, 4, 4, 6, YELLOW);
  Canvas repair(16, 16);
  repair.FillEllipse(8, 8, 7, 7, WHITE);
  repair.Ellipse(8, 8, 7, 7, BLACK);
  repair.FillRect(6, 3, 4, 10, RED);
  repair.FillRect(3, 6, 10, 4, RED);
  Canvas boost(16, 16);
  boost.FillEllipse(8, 8, 7, 7, RED);
  boost.FillPolygon({{9, 1}, {4, 9}, {8, 9}, {6, 15}, {12, 6}, {8, 6}}, YELLOW);
  boost.Polygon({{9, 1}, {4, 9}, {8, 9}, {6, 15}, {12, 6}, {8, 6}}, BLACK);
  Canvas rider_marker(16, 8);
  rider_marker.FillEllipse(5, 5, 2, 2, BLACK);
  rider_marker.FillEllipse(9, 2, 2, 2, YELLOW);
  rider_marker.Line(7, 4, 5, 5, LIGHT_BLUE);
  Canvas rival_marker(32, 8);
  rival_marker.FillRect(2, 2, 26, 4, RED);
  rival_marker.FillRect(10, 0, 10, 2, RED);
  rival_marker.FillRect(6, 6, 3, 2, BLACK);
  rival_marker.FillRect(22, 6, 3, 2, BLACK);
  std::vector<Picture> pack;
  for (const Canvas* c : {&shield, &repair, &boost, &rider_marker, &rival_marker}) {
    pack.push_back(SpritePicture(*c));
  }
  return pack;
}

// ---- The town map and the damage icon ------------------------------------------

// The road of the route, through the route trail's points.
const std::vector<Point> ROUTE_ROAD = {{112, 57}, {213, 57}, {213, 52}, {221, 52}, {222, 101}, {262, 101}};

Canvas TownMap() {
  Canvas c(SCREEN_W, SCREEN_H);
  c.Fill(Ink::Dither(GREEN, LIGHT_GREEN, 3));
  // The river and its bridges.
  c.FillPolygon({{0, 120},
                 {60, 110},
                 {140, 130},
                 {200, 150},
                 {320, 140},
                 {320, 152},
                 {200, 162},
                 {140, 142},
                 {60, 122},
                 {0, 132}},
                Ink::Dither(BLUE, LIGHT_BLUE, 6));
  // Town blocks between a grid of side streets.
  for (int by = 20; by < 150; by += 30) {
    for (int bx = 16; bx < 300; bx += 40) {
      if ((bx / 40 + by / 30) % 3 == 0) continue;  // a park
      c.FillRect(bx, by, 28, 18, (bx / 40 + by / 30) % 2 ? BROWN : DARK_GREY);
      c.Rect(bx, by, 28, 18, BLACK);
    }
  }
  for (int y = 14; y < 160; y += 30) c.FillRect(0, y, SCREEN_W, 3, LIGHT_GREY);
  for (int x = 10; x < SCREEN_W; x += 40) c.FillRect(x, 10, 3, 150, LIGHT_GREY);
  for (size_t i = 0; i + 1 < ROUTE_ROAD.size(); i++) {
    const Point a = ROUTE_ROAD[i], b = ROUTE_ROAD[i + 1];
    for (int d = -2; d <= 3; d++) {
      c.Line(a.x, a.y + d, b.x, b.y + d, BLACK);
      c.Line(a.x + d, a.y, b.x + d, b.y, BLACK);
    }
    for (int d = -1; d <= 2; d++) {
      c.Line(a.x, a.y + d, b.x, b.y + d, YELLOW);
      c.Line(a.x + d, a.y, b.x + d, b.y, YELLOW);
    }
  }
  c.Text(84, 60, "GO", WHITE);
  c.FillRect(262, 94, 2, 14, WHITE);
  c.FillRect(264, 94, 8, 6, WHITE);
  c.Text(236, 110, "END", WHITE);
  // Title and the damage panel (the icons go at x 109-228, y 167-183).
  c.FillRect(0, 0, SCREEN_W, 10, BLACK);
  c.Text(128, 1, "TOWN MAP", YELLOW);
  c.FillRect(0, 160, SCREEN_W, 40, BLACK);
  c.FillRect(104, 164, 128, 24, LIGHT_GREY);
  c.Rect(103, 163, 130, 26, WHITE);
  c.Text(40, 172, "DAMAGE", WHITE);
  return c;
}

// One strike: a cracked wheel under a red cross. The icons stand 21 px
// apart, so the picture keeps to its left 20 px.
Canvas DamageIcon() {
  Canvas c(32, 17);
  c.FillEllipse(9, 8, 8, 8, BLACK);
  c.FillEllipse(9, 8, 5, 5, CLEAR);
  c.Ellipse(9, 8, 5, 5, LIGHT_GREY);
  c.Line(9, 0, 7, 5, WHITE);  // the crack
  c.Line(7, 5, 10, 8, WHITE);
  for (int d = 0; d < 2; d++) {
    c.Line(2 + d, 1, 16 + d, 15, RED);
    c.Line(16 + d, 1, 2 + d, 15, RED);
  }
  return c;
}

Bytes MapScreenFile() {
  Bytes file = EncodePicture(OpaquePicture(TownMap()));
  const Bytes icon = EncodePicture(SpritePicture(DamageIcon()));
  file.insert(file.end(), icon.begin(), icon.end());
  return file;
}

// ---- The lose picture ----------------------------------------------------------

Canvas LosePicture() {
  Canvas c(SCREEN_W, SCREEN_H, BLUE);
  for (int i = 0; i < 40; i++) c.Set((i * 73) % SCREEN_W, (i * 37) % 110, WHITE);
  c.FillEllipse(260, 40, 16, 16, LIGHT_GREY);
  c.FillEllipse(266, 36, 14, 14, BLUE);
  // Houses dark against the night, one window still lit.
  c.FillRect(0, 90, 120, 60, DARK_GREY);
  c.FillRect(150, 80, 90, 70, BLACK);
  c.FillRect(40, 104, 10, 12, YELLOW);
  c.FillRect(0, 150, SCREEN_W, 6, LIGHT_GREY);  // kerb
  c.FillRect(0, 156, SCREEN_W, 44, DARK_GREY);
  // The rider on the kerb, his wheel bent beside him.
  c.FillEllipse(120, 170, 12, 8, BLACK);
  c.FillEllipse(120, 170, 8, 5, DARK_GREY);
  c.Line(110, 164, 130, 176, LIGHT_GREY);
  c.FillRect(150, 128, 8, 22, LIGHT_BLUE);   // back
  c.FillEllipse(154, 122, 5, 5, LIGHT_RED);  // head
  c.FillRect(149, 116, 11, 4, YELLOW);       // helmet
  c.FillRect(156, 146, 16, 5, BLUE);         // legs
  c.FillRect(170, 150, 4, 8, BLUE);
  c.FillRect(170, 156, 6, 2, WHITE);
  // A crate at x 280-311, y 156-199: the level lights it up.
  c.FillRect(280, 160, 32, 40, BROWN);
  c.Rect(280, 160, 32, 40, BLACK);
  c.Line(280, 160, 311, 199, RED);
  c.Line(311, 160, 280, 199, RED);
  c.Text(96, 20, "THE RIDE IS OVER", YELLOW);
  return c;
}

// ---- Tunes -------------------------------------------------------------------

// The level's song: a bouncy street tune that loops.
constexpr std::string_view LEVEL_TUNE =
    "A4 8, C5 8, E5 8, A5 8, G5 8, E5 8, C5 4,"
    "D5 8, F5 8, A5 8, F5 8, E5 4, C5 4,"
    "B4 8, D5 8, G5 8, D5 8, C5 8, B4 8, A4 4,"
    "G4 8, B4 8, D5 8, B4 8, C5 2,"
    "E5 8, E5 16, E5 16, G5 8, E5 8, D5 8, C5 8, D5 8, E5 8,"
    "F5 8, F5 16, F5 16, A5 8, F5 8, E5 4, R 8, E5 8,"
    "D5 8, C5 8, B4 8, C5 8, D5 8, E5 8, F5 8, G#5 8,"
    "A5 4, E5 4, A4 4, R 4";

// The lose tune: seven notes falling away (all the level keeps of it).
constexpr std::string_view LOSE_TUNE = "E5 4, D#5 4, D5 4, C#5 4, C5 2, B4 4., A4 2";

constexpr double LEVEL_TEMPO = 150;
constexpr double LOSE_TEMPO = 100;

}  // namespace

void WriteStreetsData(Disk& disk1) {
  const TiledLap lap = TileLap(DrawLap());
  disk1.Add("ycordtbl.lin", HeightTableFile());
  disk1.Add("town.til", EncodeTileSet(lap.tiles, STREET_TILE, TILE_BODY_BYTES));
  disk1.Add("dusty.tmb", StreetMapFile(lap));
  disk1.Add("dustpics", EncodePack(RiderPack()));
  disk1.Add("whelpics", EncodePack(WheelPack()));
  disk1.Add("stltpics", EncodePack(HoldPack()));
  disk1.Add("carpics", EncodePack(CarPack()));
  disk1.Add("goodys", EncodePack(GoodyPack()));
  disk1.Add("dus.sng",
            EncodeSongFile(ComposeSong(LEVEL_TUNE, {LEVEL_TEMPO, STREET_TICKS_PER_SECOND}), SONG_BUFFER_BYTES));
  disk1.Add("ulose.sng",
            EncodeSongFile(ComposeSong(LOSE_TUNE, {LOSE_TEMPO, STREET_TICKS_PER_SECOND}), LOSE_TUNE_BYTES));
  disk1.Add("mapinf.ibm", MapScreenFile());
  disk1.Add("ulose.cmp", EncodeCmpScreen(OpaquePicture(LosePicture())));
}

}  // namespace mkdata

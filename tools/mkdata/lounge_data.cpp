// The lounge level's data files: a club terrace at night with seven tables,
// two waiters, a bouncer at the rope, the hero, what lies on the tables,
// three crows on the wall, the scenes, the level song and the lose tune.
//
// The walkers' pictures are drawn where the level puts them: every frame
// knows the table step it is shown at, so the figure stands on its path
// around the table and the table hides what is behind it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdata/canvas.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/music.h"

namespace mkdata {
namespace {

// ---- Where the level draws things ------------------------------------------

struct Xy {
  int x, y;
};
struct Size {
  int w, h;  // bytes, rows
};

constexpr Xy TABLE_BASE[7] = {{49, 16}, {-15, 48}, {113, 48}, {49, 80}, {177, 80}, {-15, 112}, {113, 112}};

// Walkers' picture corners around a table that is not mirrored, by step,
// and the hero's picture sizes by step.
constexpr Xy HERO_CIRCUIT[16] = {{39, 13},  {55, 13},  {71, 13},  {87, 13},  {95, 13}, {87, 5},  {87, -4}, {71, -4},
                                 {63, -12}, {47, -12}, {39, -12}, {23, -12}, {15, -4}, {23, -4}, {15, -4}, {23, 13}};
constexpr Xy WAITER_CIRCUIT[16] = {{49, 30}, {74, 31}, {93, 25}, {103, 19}, {102, 11}, {104, 5}, {96, 1},  {80, -3},
                                   {58, -3}, {37, -3}, {21, 0},  {7, 7},    {0, 10},   {0, 17},  {12, 26}, {26, 32}};
constexpr Size HERO_SIZES[19] = {{10, 56}, {8, 56}, {6, 56}, {6, 48}, {4, 40}, {6, 48}, {6, 48},
                                 {8, 32},  {6, 32}, {8, 32}, {6, 64}, {8, 64}, {6, 64}, {4, 72},
                                 {8, 72},  {6, 56}, {6, 56}, {6, 48}, {4, 72}};
// Hero frames 16, 17 and 18 stand in for steps 2, 3 and 13 beside some tables.
constexpr int HERO_FRAME_STEP[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 3, 13};

// The waiters' frames, sheet by sheet: the step each is shown at, and
// whether on a mirrored table (the level's frame table read backwards).
// Frames the level never shows are drawn facing the viewer.
struct WaiterUse {
  int step;  // -1: not shown on a circuit
  bool mirrored;
};
constexpr WaiterUse WAITER_A[16] = {{0, true},  {1, true},  {-1, true}, {-1, true}, {-1, true}, {-1, true},
                                    {6, true},  {7, true},  {8, true},  {9, true},  {10, true}, {11, true},
                                    {12, true}, {13, true}, {14, true}, {15, true}};
constexpr WaiterUse WAITER_B[15] = {{2, true},  {3, true},  {4, true},  {5, true},  {13, true},
                                    {14, true}, {15, true}, {0, false}, {1, false}, {2, false},
                                    {3, false}, {4, false}, {5, false}, {6, false}, {7, false}};
constexpr WaiterUse WAITER_C[15] = {{8, false},  {9, false},  {10, false}, {11, false}, {12, false},
                                    {13, false}, {14, false}, {15, false}, {2, false},  {3, false},
                                    {4, false},  {5, false},  {13, false}, {14, false}, {15, false}};

// A table relative to its base position: a round top over a pedestal.
// Mirrored tables are the same shape, so one table serves every circuit.
constexpr int TABLE_CX = 76;
constexpr int TABLE_CY = 28;
constexpr int TABLE_RX = 31;
constexpr int TABLE_RY = 13;
constexpr int TABLE_FOOT_Y = 50;  // walkers whose feet are above this stand behind the table

bool InTable(int x, int y) {
  auto in_ellipse = [](int px, int py, int cx, int cy, int rx, int ry) {
    const double dx = double(px - cx) / rx, dy = double(py - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
  return in_ellipse(x, y, TABLE_CX, TABLE_CY, TABLE_RX + 1, TABLE_RY + 1) ||
         in_ellipse(x, y, TABLE_CX, TABLE_CY + 3, TABLE_RX + 1, TABLE_RY + 1) ||
         (x >= TABLE_CX - 4 && x <= TABLE_CX + 4 && y >= TABLE_CY + 10 && y <= TABLE_FOOT_Y);
}

// ---- Drawing helpers -------------------------------------------------------

Canvas Blank(Size s) { return Canvas(8 * s.w, s.h); }

// A black edge around every shape, so figures read on any floor.
Canvas Outlined(const Canvas& c) {
  Canvas out = c;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (c.At(x, y) != CLEAR) continue;
      const uint8_t n[4] = {c.At(x - 1, y), c.At(x + 1, y), c.At(x, y - 1), c.At(x, y + 1)};
      for (uint8_t v : n) {
        if (v != CLEAR && v != BLACK) {
          out.Set(x, y, BLACK);
          break;
        }
      }
    }
  }
  return out;
}

void ThickLine(Canvas& c, int x0, int y0, int x1, int y1, int width, Ink ink) {
  for (int i = 0; i < width; ++i) c.Line(x0 + i - width / 2, y0, x1 + i - width / 2, y1, ink);
}

// Text in the BIOS font, each font pixel a scale x scale block.
void BigText(Canvas& c, int x, int y, std::string_view text, int scale, Ink ink) {
  Canvas t(8 * static_cast<int>(text.size()), 8);
  t.Text(0, 0, text, WHITE);
  for (int j = 0; j < t.height(); ++j)
    for (int i = 0; i < t.width(); ++i)
      if (t.At(i, j) != CLEAR) c.FillRect(x + i * scale, y + j * scale, scale, scale, ink);
}

// A quarter turn clockwise.
Canvas Rotated(const Canvas& c) {
  Canvas out(c.height(), c.width());
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const uint8_t v = c.At(x, y);
      if (v != CLEAR) out.Set(c.height() - 1 - y, x, v);
    }
  return out;
}

// ---- People ----------------------------------------------------------------

enum Facing { FACE_DOWN, FACE_UP, FACE_LEFT, FACE_RIGHT };

struct Look {
  uint8_t skin, hair, top, trousers, shoes;
  bool waiter;  // black vest, bow tie and a tray held up
};
constexpr Look HERO{LIGHT_RED, YELLOW, RED, LIGHT_BLUE, WHITE, false};
constexpr Look WAITER{LIGHT_RED, BLACK, WHITE, BLACK, BLACK, true};

void DrawTray(Canvas& c, int x, int y) {
  c.FillEllipse(x, y, 6, 2, LIGHT_GREY);
  c.FillRect(x - 3, y - 6, 3, 5, LIGHT_CYAN);  // a glass
  c.FillRect(x + 1, y - 5, 3, 4, YELLOW);      // and a drink
}

// A person `height` pixels tall with the feet at (fx, fy). phase 0 stands,
// 1 and 2 are the two halves of a stride.
void DrawPerson(Canvas& c, int fx, int fy, int height, Facing f, int phase, const Look& k) {
  const int head_r = std::max(3, height / 10);
  const int top_y = fy - height + 1;
  const int head_cy = top_y + head_r + 1;
  const int neck_y = head_cy + head_r;
  const int hip_y = fy - (height * 2) / 5;
  const bool side = f == FACE_LEFT || f == FACE_RIGHT;
  const int dir = f == FACE_LEFT ? -1 : 1;
  const int half = side ? height / 10 : height / 7;
  const int leg = std::max(3, height / 12);

  // Legs and shoes.
  if (side) {
    const int swing = phase == 0 ? 0 : (phase == 1 ? height / 10 : -height / 10);
    ThickLine(c, fx, hip_y, fx - swing, fy - 2, leg, k.trousers);
    ThickLine(c, fx, hip_y, fx + swing, fy - 2, leg, k.trousers);
    for (int s : {-swing, swing}) c.FillRect(fx + s - 2 + dir, fy - 2, leg + 2, 2, k.shoes);
  } else {
    const int lift_left = phase == 1 ? 2 : 0;
    const int lift_right = phase == 2 ? 2 : 0;
    c.FillRect(fx - half + 1, hip_y, leg, fy - hip_y - 1 - lift_left, k.trousers);
    c.FillRect(fx + half - leg, hip_y, leg, fy - hip_y - 1 - lift_right, k.trousers);
    c.FillRect(fx - half, fy - 2 - lift_left, leg + 1, 2, k.shoes);
    c.FillRect(fx + half - leg, fy - 2 - lift_right, leg + 1, 2, k.shoes);
  }

  // Arms behind the body when seen from the side.
  const int arm_swing = phase == 0 ? 0 : (phase == 1 ? 3 : -3);
  if (side) ThickLine(c, fx, neck_y + 2, fx - arm_swing * dir, hip_y + 2, 2, k.top);

  // Body.
  c.FillRect(fx - half, neck_y, 2 * half + 1, hip_y - neck_y + 1, k.top);
  if (k.waiter && f != FACE_UP) {
    // Seen from the side the vest covers the back; the shirt shows in front.
    const int vx = side ? (dir > 0 ? fx - half : fx + 1) : fx - half + 2;
    const int vw = side ? half : 2 * half - 3;
    c.FillRect(vx, neck_y + 3, vw, hip_y - neck_y - 2, BLACK);
    if (!side) {
      c.FillRect(fx - 2, neck_y + 1, 5, 2, RED);  // the bow tie
      c.Set(fx, neck_y + 1, LIGHT_RED);
    }
  }

  // Arms: at the sides, or one swinging in front; the waiter holds a tray up.
  if (side) {
    if (k.waiter) {
      ThickLine(c, fx + dir, neck_y + 2, fx + dir * (half + 4), neck_y - 2, 2, k.top);
      DrawTray(c, fx + dir * (half + 5), neck_y - 3);
    } else {
      ThickLine(c, fx, neck_y + 2, fx + arm_swing * dir, hip_y + 2, 2, k.top);
      c.FillRect(fx + arm_swing * dir - 1, hip_y + 2, 2, 2, k.skin);
    }
  } else {
    c.FillRect(fx - half - 2, neck_y + 1, 2, hip_y - neck_y + arm_swing / 2, k.top);
    c.FillRect(fx - half - 2, hip_y + 1 + arm_swing / 2, 2, 2, k.skin);
    if (k.waiter) {
      ThickLine(c, fx + half + 1, neck_y + 1, fx + half + 4, neck_y - 3, 2, k.top);
      DrawTray(c, fx + half + 5, neck_y - 4);
    } else {
      c.FillRect(fx + half + 1, neck_y + 1, 2, hip_y - neck_y - arm_swing / 2, k.top);
      c.FillRect(fx + half + 1, hip_y + 1 - arm_swing / 2, 2, 2, k.skin);
    }
  }

  // Head, hair and face.
  c.FillRect(fx - 1, neck_y - 1, 3, 2, k.skin);
  c.FillEllipse(fx, head_cy, head_r, head_r + 1, k.skin);
  switch (f) {
    case FACE_DOWN:
      c.FillRect(fx - head_r, top_y, 2 * head_r + 1, head_r, k.hair);
      c.Set(fx - head_r / 2, head_cy + 1, BLACK);
      c.Set(fx + head_r / 2, head_cy + 1, BLACK);
      break;
    case FACE_UP: c.FillEllipse(fx, head_cy, head_r, head_r + 1, k.hair); break;
    case FACE_LEFT:
    case FACE_RIGHT:
      c.FillRect(fx - head_r, top_y, 2 * head_r + 1, head_r - 1, k.hair);
      c.FillRect(dir > 0 ? fx - head_r : fx + 1, top_y, head_r, 2 * head_r, k.hair);
      c.Set(fx + dir * (head_r - 1), head_cy, BLACK);
      c.Set(fx + dir * (head_r + 1), head_cy + 2, k.skin);  // the nose
      break;
  }
}

// Which way a walker faces at a step, from its neighbours on the path.
template <class FootAt>
Facing FacingAt(int step, FootAt foot) {
  const Xy a = foot((step + 15) % 16), b = foot((step + 1) % 16);
  const int dx = b.x - a.x, dy = b.y - a.y;
  if (std::abs(dx) >= std::abs(dy)) return dx >= 0 ? FACE_RIGHT : FACE_LEFT;
  return dy >= 0 ? FACE_DOWN : FACE_UP;
}

// Clears what the table hides of a walker whose picture's corner is at
// `corner` from the table's base.
void HideBehindTable(Canvas& c, Xy corner, Xy foot) {
  if (foot.y >= TABLE_FOOT_Y) return;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (InTable(corner.x + x, corner.y + y)) c.Set(x, y, CLEAR);
}

// ---- The hero and the waiters ----------------------------------------------

constexpr int HERO_HEIGHT = 40;
constexpr int WAITER_HEIGHT = 44;

// Feet of the hero at a step: at the bottom of a tall picture, or below a
// short one, which then shows only what rises above the table.
Xy HeroFoot(int step) {
  const Xy corner = HERO_CIRCUIT[step];
  const Size size = HERO_SIZES[step];
  const int y = size.h >= HERO_HEIGHT ? corner.y + size.h - 2 : corner.y + HERO_HEIGHT + 4;
  return Xy{corner.x + 4 * size.w, y};
}

Xy WaiterFoot(int step) { return Xy{WAITER_CIRCUIT[step].x + 24, WAITER_CIRCUIT[step].y + 46}; }

std::vector<Picture> HeroSheet(bool mirrored) {
  std::vector<Picture> frames;
  for (int k = 0; k < 19; ++k) {
    const int step = HERO_FRAME_STEP[k];
    const Xy corner = HERO_CIRCUIT[step];
    const Xy foot = HeroFoot(step);
    Canvas c = Blank(HERO_SIZES[k]);
    const int phase = (k >= 16 ? step + 1 : step) % 3;
    DrawPerson(c, foot.x - corner.x, foot.y - corner.y, HERO_HEIGHT, FacingAt(step, HeroFoot), phase, HERO);
    c = Outlined(c);
    HideBehindTable(c, corner, foot);
    frames.push_back(SpritePicture(mirrored ? c.MirrorX() : c));
  }
  return frames;
}

Canvas WaiterFrame(const WaiterUse& use) {
  Canvas c(48, 48);
  if (use.step < 0) {
    DrawPerson(c, 24, 46, WAITER_HEIGHT, FACE_DOWN, 0, WAITER);
    return Outlined(c);
  }
  const Xy corner = WAITER_CIRCUIT[use.step];
  const Xy foot = WaiterFoot(use.step);
  DrawPerson(c, 24, 46, WAITER_HEIGHT, FacingAt(use.step, WaiterFoot), use.step % 3, WAITER);
  c = Outlined(c);
  HideBehindTable(c, corner, foot);
  return use.mirrored ? c.MirrorX() : c;
}

template <size_t N>
Bytes WaiterSheet(const WaiterUse (&uses)[N]) {
  std::vector<Picture> frames;
  for (const WaiterUse& use : uses) frames.push_back(SpritePicture(WaiterFrame(use)));
  return EncodeCmpSheet(frames, 48);
}

// ---- The bouncer -----------------------------------------------------------

constexpr uint8_t SUIT = DARK_GREY;

// Head and shoulders, seen from the front of the stage, facing right
// (dir 1) or left (-1); phase 0..4 moves the walk on.
Canvas BouncerWalk(int dir, int phase) {
  Canvas c(80, 32);
  static constexpr int BOB[5] = {0, 1, 2, 1, 0};
  static constexpr int SWING[5] = {-3, -1, 1, 3, 1};
  const int bob = BOB[phase];
  // Arms at the sides, swinging in turn.
  c.FillEllipse(8, 27 + bob + SWING[phase], 7, 9, SUIT);
  c.FillEllipse(71, 27 + bob - SWING[phase], 7, 9, SUIT);
  c.FillEllipse(40, 32 + bob, 32, 16, SUIT);
  // Shirt and tie.
  c.FillPolygon({{34, 17 + bob}, {46, 17 + bob}, {40, 31}}, WHITE);
  c.FillRect(39, 19 + bob, 3, 12, BLACK);
  // Thick neck and a bald head turned the way he walks.
  c.FillRect(34, 13 + bob, 13, 6, BROWN);
  const int hx = 40 + 3 * dir;
  c.FillEllipse(hx, 8 + bob, 8, 9, BROWN);
  c.FillRect(hx - 3 + 3 * dir, 5 + bob, 9, 3, BLACK);  // dark glasses
  c.Set(hx - 8 * dir, 9 + bob, LIGHT_RED);             // an ear
  c.Line(hx + 2 * dir, 13 + bob, hx + 5 * dir, 13 + bob, RED);
  c.Set(hx - 2 * dir, 2 + bob, YELLOW);  // shine
  return Outlined(c);
}

// The arm that grabs, reaching up to the left.
Canvas GrabArm() {
  Canvas c(64, 48);
  ThickLine(c, 58, 47, 20, 14, 9, SUIT);
  c.FillRect(50, 40, 12, 8, SUIT);
  c.FillEllipse(14, 10, 7, 6, BROWN);  // the hand
  for (int i = 0; i < 4; ++i) ThickLine(c, 10 + 3 * i, 6, 6 + 3 * i, 1, 2, BROWN);
  c.FillRect(22, 15, 5, 3, WHITE);  // cuff
  return Outlined(c);
}

Bytes BouncerSheet() {
  std::vector<Picture> frames;
  for (int p = 0; p < 5; ++p) frames.push_back(SpritePicture(BouncerWalk(1, p)));
  for (int p = 0; p < 5; ++p) frames.push_back(SpritePicture(BouncerWalk(-1, p)));
  const Canvas arm = GrabArm();
  frames.push_back(SpritePicture(arm.MirrorX()));  // 10: reaching right
  frames.push_back(SpritePicture(arm));            // 11: reaching left
  return EncodeCmpSheet(frames, 40);
}

// ---- Things on the tables --------------------------------------------------

Canvas Drink(int kind) {
  Canvas c(16, 8);
  static constexpr uint8_t LIQUOR[4] = {LIGHT_RED, LIGHT_GREEN, LIGHT_MAGENTA, YELLOW};
  // A cocktail glass: bowl, stem and foot, a cherry on the rim.
  c.FillPolygon({{3, 0}, {13, 0}, {8, 4}}, LIQUOR[kind]);
  c.Line(3, 0, 12, 0, WHITE);
  c.Line(8, 4, 8, 6, WHITE);
  c.Line(6, 7, 10, 7, WHITE);
  c.Set(12, 1, RED);
  return Outlined(c);
}

Canvas Item(int kind) {
  Canvas c(16, 8);
  switch (kind) {
    case 0:  // an empty cup on its saucer
      c.FillEllipse(8, 6, 6, 1, LIGHT_GREY);
      c.FillRect(5, 2, 6, 4, WHITE);
      c.Set(11, 3, WHITE);
      c.Set(12, 4, WHITE);
      break;
    case 1:  // a crumpled napkin
      c.FillPolygon({{2, 6}, {6, 1}, {11, 2}, {14, 6}, {8, 7}}, WHITE);
      c.Line(5, 4, 10, 3, LIGHT_GREY);
      break;
    case 2:  // a plate with crumbs
      c.FillEllipse(8, 4, 6, 3, WHITE);
      c.Ellipse(8, 4, 4, 2, LIGHT_GREY);
      c.Set(7, 4, BROWN);
      c.Set(9, 3, BROWN);
      break;
    default:  // an empty bottle on its side
      c.FillRect(2, 3, 9, 3, GREEN);
      c.FillRect(11, 4, 3, 1, GREEN);
      c.Line(3, 3, 9, 3, LIGHT_GREEN);
      break;
  }
  return Outlined(c);
}

Bytes ItemPictures() {
  std::vector<Picture> pictures;
  for (int k = 0; k < 4; ++k) pictures.push_back(SpritePicture(Drink(k)));
  for (int k = 0; k < 4; ++k) pictures.push_back(SpritePicture(Item(k)));
  return EncodePack(pictures);
}

// ---- The drunk hero and the throw ------------------------------------------

Canvas HeroLegs() {  // 48 x 40: hips at the top, knees giving way
  Canvas c(48, 40);
  c.FillRect(16, 0, 16, 6, LIGHT_BLUE);
  ThickLine(c, 19, 4, 27, 22, 5, LIGHT_BLUE);
  ThickLine(c, 27, 22, 16, 37, 5, LIGHT_BLUE);
  ThickLine(c, 29, 4, 22, 21, 5, LIGHT_BLUE);
  ThickLine(c, 22, 21, 33, 37, 5, LIGHT_BLUE);
  c.FillRect(10, 36, 9, 3, WHITE);
  c.FillRect(31, 36, 9, 3, WHITE);
  return Outlined(c);
}

// 32 x 32: head and shoulders, swaying; `hiccup` with a glass raised.
Canvas HeroTop(bool hiccup) {
  Canvas c(32, 32);
  c.FillRect(9, 13, 14, 19, RED);
  c.FillEllipse(16, 7, 5, 6, LIGHT_RED);
  c.FillRect(11, 0, 11, 4, YELLOW);
  if (hiccup) {
    c.Line(13, 6, 15, 8, BLACK);  // eyes screwed shut
    c.Line(18, 8, 20, 6, BLACK);
    ThickLine(c, 23, 16, 28, 6, 3, RED);
    c.FillPolygon({{25, 0}, {31, 0}, {28, 4}}, LIGHT_GREEN);
  } else {
    c.Set(14, 7, BLACK);
    c.Set(18, 7, BLACK);
    c.FillRect(4, 14, 5, 12, RED);
    c.FillRect(23, 14, 5, 12, RED);
  }
  c.FillEllipse(16, 11, 2, 1, RED);  // a silly grin
  return Outlined(c);
}

// The hero hanging in the air by one raised hand, legs kicking (64 x 48).
Canvas HeroDangling(int phase) {
  Canvas c(64, 48);
  ThickLine(c, 32, 1, 30, 14, 3, RED);  // the raised arm
  c.FillRect(30, 0, 4, 3, LIGHT_RED);
  c.FillEllipse(22, 16, 5, 6, LIGHT_RED);
  c.FillRect(17, 10, 10, 3, YELLOW);
  c.FillRect(24, 16, 16, 10, RED);  // body leaning out
  const int kick = (phase - 1) * 5;
  ThickLine(c, 38, 24, 50, 34 + kick, 5, LIGHT_BLUE);
  ThickLine(c, 36, 25, 44, 42 - kick, 5, LIGHT_BLUE);
  c.FillRect(49, 33 + kick, 6, 3, WHITE);
  c.FillRect(43, 42 - kick, 6, 3, WHITE);
  ThickLine(c, 26, 24, 14, 30 + kick / 2, 3, RED);  // the other arm flapping
  return Outlined(c);
}

Canvas DizzyStars(int phase) {  // 32 x 32
  Canvas c(32, 32);
  for (int i = 0; i < 4; ++i) {
    const double a = (i * 90 + phase * 45) * 3.14159265 / 180.0;
    const int x = 16 + static_cast<int>(std::lround(12 * std::cos(a)));
    const int y = 20 + static_cast<int>(std::lround(6 * std::sin(a)));
    c.Line(x - 2, y, x + 2, y, YELLOW);
    c.Line(x, y - 2, x, y + 2, YELLOW);
    c.Set(x, y, WHITE);
  }
  return c;
}

Canvas Balloon32x48() {  // a party balloon on its string
  Canvas c(32, 48);
  c.FillEllipse(16, 13, 11, 13, LIGHT_RED);
  c.FillEllipse(12, 8, 3, 4, WHITE);
  c.FillPolygon({{14, 27}, {18, 27}, {16, 29}}, LIGHT_RED);
  c.Line(16, 29, 15, 36, LIGHT_GREY);
  c.Line(15, 36, 17, 43, LIGHT_GREY);
  c.Line(17, 43, 16, 47, LIGHT_GREY);
  return Outlined(c);
}

Canvas HeroLying(bool snore) {  // 48 x 32, flat out across the table
  Canvas c(48, 32);
  c.FillEllipse(8, 20, 5, 5, LIGHT_RED);
  c.FillRect(3, 15, 4, 10, YELLOW);
  c.FillRect(13, 17, 16, 8, RED);
  c.FillRect(29, 18, 14, 6, LIGHT_BLUE);
  c.FillRect(43, snore ? 16 : 17, 4, 8, WHITE);
  c.Line(9, 22, 11, 22, BLACK);
  if (snore) c.FillEllipse(12, 25, 2, 1, LIGHT_CYAN);
  return Outlined(c);
}

Canvas Snore(bool big) {  // 32 x 32
  Canvas c(32, 32);
  c.Text(big ? 16 : 4, big ? 2 : 18, "Z", WHITE);
  c.Text(big ? 6 : 14, big ? 14 : 8, "z", LIGHT_CYAN);
  return c;
}

// A hero of `height` in a picture of `size`, feet at the bottom, arms up.
Canvas HeroStanding(Size size, int height, bool arms_up) {
  Canvas c = Blank(size);
  const int fx = 4 * size.w;
  DrawPerson(c, fx, size.h - 1, height, FACE_DOWN, 0, HERO);
  if (arms_up) {
    const int neck = size.h - height + height / 5;
    ThickLine(c, fx - height / 7 - 1, neck + 2, fx - height / 4, neck - height / 5, 2, RED);
    ThickLine(c, fx + height / 7 + 1, neck + 2, fx + height / 4, neck - height / 5, 2, RED);
  }
  return Outlined(c);
}

Bytes DrunkSheet() {
  std::vector<Canvas> f;
  f.push_back(HeroLegs());                                   // 0
  f.push_back(HeroStanding({6, 48}, 30, false));             // 1: crouching low
  f.push_back(HeroStanding({8, 88}, 74, true));              // 2: stretched up
  for (int p = 0; p < 3; ++p) f.push_back(HeroDangling(p));  // 3-5
  f.push_back(HeroTop(false));                               // 6
  f.push_back(HeroTop(true));                                // 7
  f.push_back(DizzyStars(0));                                // 8
  f.push_back(DizzyStars(1));                                // 9
  f.push_back(Balloon32x48());                               // 10
  f.push_back(HeroLying(false));                             // 11
  f.push_back(HeroLying(true));                              // 12
  f.push_back(Snore(false));                                 // 13
  f.push_back(Snore(true));                                  // 14
  std::vector<Picture> frames;
  for (const Canvas& c : f) frames.push_back(SpritePicture(c));
  return EncodeCmpSheet(frames, 40);
}

// The hero flying through the air after the throw: a picture of 48 x 40.
Canvas Tumbling(int turn) {
  Canvas upright(24, 44);
  DrawPerson(upright, 12, 42, HERO_HEIGHT, FACE_DOWN, 1, HERO);
  Canvas turned = upright;
  for (int i = 0; i < turn; ++i) turned = Rotated(turned);
  Canvas c(48, 40);
  c.Draw(turned, (48 - turned.width()) / 2, (40 - turned.height()) / 2);
  return Outlined(c);
}

Canvas LegsInCan() {  // the landing: legs up out of the bin
  Canvas c(48, 40);
  ThickLine(c, 20, 39, 14, 8, 5, LIGHT_BLUE);
  ThickLine(c, 28, 39, 34, 10, 5, LIGHT_BLUE);
  c.FillRect(10, 3, 7, 6, WHITE);
  c.FillRect(32, 5, 7, 6, WHITE);
  return Outlined(c);
}

Canvas DustPuff() {
  Canvas c(48, 40);
  c.FillEllipse(18, 24, 12, 9, Ink::Dither(LIGHT_GREY, WHITE, 6));
  c.FillEllipse(31, 20, 10, 8, LIGHT_GREY);
  c.FillEllipse(25, 29, 13, 7, Ink::Dither(DARK_GREY, LIGHT_GREY, 10));
  return c;
}

Canvas BinLid() {
  Canvas c(48, 40);
  c.FillEllipse(24, 20, 16, 7, LIGHT_GREY);
  c.Ellipse(24, 20, 12, 4, DARK_GREY);
  c.FillRect(20, 11, 9, 3, DARK_GREY);
  return Outlined(c);
}

Canvas StrikeIcon() {  // 32 x 24
  Canvas c(32, 24);
  c.FillEllipse(15, 11, 11, 10, WHITE);
  ThickLine(c, 9, 5, 21, 17, 3, RED);
  ThickLine(c, 21, 5, 9, 17, 3, RED);
  return Outlined(c);
}

Bytes ThrowSheet() {
  std::vector<Picture> frames;
  for (int turn = 1; turn <= 4; ++turn) frames.push_back(SpritePicture(Tumbling(turn % 4)));  // 0-3
  frames.push_back(SpritePicture(LegsInCan()));                                               // 4
  frames.push_back(SpritePicture(DustPuff()));                                                // 5
  frames.push_back(SpritePicture(BinLid()));                                                  // 6
  frames.push_back(SpritePicture(StrikeIcon()));                                              // 7
  return EncodeCmpSheet(frames, 40);
}

// The back alley, one plane, drawn in yellow on black by the level (208 x 112).
Canvas TrashPicture() {
  Canvas c(208, 112, BLACK);
  for (int y = 6; y < 112; y += 8) c.Line(0, y, 207, y, WHITE);
  for (int y = 6, row = 0; y < 104; y += 8, ++row)
    for (int x = (row % 2) * 12; x < 208; x += 24) c.Line(x, y, x, y + 8, WHITE);
  // The club's back door on the right, open.
  c.FillRect(168, 16, 34, 96, BLACK);
  c.Rect(168, 16, 34, 96, WHITE);
  c.Rect(171, 19, 28, 90, WHITE);
  c.Text(170, 4, "EXIT", WHITE);
  // The bin, its mouth open.
  c.FillRect(18, 56, 68, 56, BLACK);
  c.Ellipse(52, 56, 34, 6, WHITE);
  c.Line(20, 58, 26, 111, WHITE);
  c.Line(84, 58, 78, 111, WHITE);
  for (int x = 34; x <= 70; x += 12) c.Line(x, 64, x, 108, WHITE);
  c.Line(26, 111, 78, 111, WHITE);
  return c;
}

// ---- The crows -------------------------------------------------------------

// A crow on its perch, facing left; pose 0 sits, 1 turns its head, 2 and 3
// flap, 4 watches the hero, 5 hops, 6 opens its beak.
Canvas Crow(int w, int h, int pose) {
  Canvas c(w, h);
  const int cx = w / 2, feet = h - 1;
  const int body_y = feet - h / 3;
  const int lift = pose == 5 ? 2 : 0;
  c.FillEllipse(cx + 3, body_y - lift, w / 5, h / 4, BLACK);
  c.FillPolygon({{cx + 6, body_y - lift}, {cx + w / 3, body_y + 3 - lift}, {cx + 6, body_y + 3 - lift}},
                BLACK);  // tail
  const int head_x = cx - w / 8, head_y = body_y - h / 4 - lift;
  c.FillEllipse(head_x, head_y, h / 6 + 1, h / 6 + 1, BLACK);
  c.Line(cx - 1, feet - lift, cx - 1, feet - 2, YELLOW);
  c.Line(cx + 4, feet - lift, cx + 4, feet - 2, YELLOW);
  if (pose == 2 || pose == 3) {  // wings out
    const int up = pose == 2 ? h / 2 : h / 4;
    c.FillPolygon({{cx, body_y - 2}, {cx - w / 3, body_y - up}, {cx + 2, body_y + 2}}, DARK_GREY);
    c.FillPolygon({{cx + 6, body_y - 2}, {cx + w / 3 + 4, body_y - up}, {cx + 4, body_y + 2}}, DARK_GREY);
  } else {
    c.FillEllipse(cx + 4, body_y - lift, w / 7, h / 6, DARK_GREY);  // folded wing
  }
  if (pose == 4) {  // facing out, two wide eyes
    c.FillRect(head_x - 3, head_y - 1, 2, 2, WHITE);
    c.FillRect(head_x + 2, head_y - 1, 2, 2, WHITE);
    c.Set(head_x - 2, head_y, BLACK);
    c.Set(head_x + 2, head_y, BLACK);
    c.FillPolygon({{head_x - 1, head_y + 2}, {head_x + 1, head_y + 2}, {head_x, head_y + 4}}, YELLOW);
  } else {
    const int look = pose == 1 ? 1 : -1;
    c.Set(head_x + look * 2, head_y - 1, WHITE);
    const int tip = head_x + look * (h / 6 + 5);
    c.FillPolygon({{head_x + look * (h / 6), head_y - 1},
                   {tip, head_y + (pose == 6 ? -1 : 1)},
                   {head_x + look * (h / 6), head_y + 2}},
                  YELLOW);
    if (pose == 6) c.Line(head_x + look * (h / 6), head_y + 2, tip, head_y + 3, YELLOW);
  }
  return Outlined(c);
}

// The frames of the three crows: 0-4 the big one, 5-8 the one on the right
// (whose last four columns lie off the screen and stay clear), 9-15 the small one.
std::vector<Canvas> CrowFrames() {
  std::vector<Canvas> f;
  for (int pose : {0, 1, 2, 3, 4}) f.push_back(Crow(48, 24, pose));
  for (int pose : {4, 1, 6, 0}) {
    Canvas crow(44, 19);
    crow.Draw(Crow(44, 19, pose), 0, 0);
    Canvas wide(48, 19);
    wide.Draw(crow, 0, 0);
    f.push_back(wide);
  }
  for (int pose : {0, 1, 5, 0, 6, 2, 4}) f.push_back(Crow(32, 21, pose));
  return f;
}

// ---- The club --------------------------------------------------------------

void DrawTable(Canvas& c, Xy base) {
  const int cx = base.x + TABLE_CX, cy = base.y + TABLE_CY;
  c.FillEllipse(cx, base.y + TABLE_FOOT_Y + 1, 18, 4, Ink::Dither(BLUE, BLACK, 10));  // shadow
  c.FillRect(cx - 3, cy + 10, 7, TABLE_FOOT_Y - TABLE_CY - 10, BROWN);
  c.Line(cx - 3, cy + 10, cx - 3, base.y + TABLE_FOOT_Y - 1, BLACK);
  c.Line(cx + 3, cy + 10, cx + 3, base.y + TABLE_FOOT_Y - 1, BLACK);
  c.FillEllipse(cx, base.y + TABLE_FOOT_Y, 11, 3, BROWN);
  c.Ellipse(cx, base.y + TABLE_FOOT_Y, 11, 3, BLACK);
  c.FillEllipse(cx, cy + 3, TABLE_RX, TABLE_RY, RED);  // the rim
  c.Ellipse(cx, cy + 3, TABLE_RX, TABLE_RY, BLACK);
  c.FillEllipse(cx, cy, TABLE_RX, TABLE_RY, BROWN);
  c.Ellipse(cx, cy, TABLE_RX, TABLE_RY, Ink::Dither(BROWN, YELLOW, 8));
  c.Ellipse(cx, cy, TABLE_RX - 8, TABLE_RY - 4, Ink::Dither(BROWN, RED, 8));
  // A candle in the middle, between the four places.
  c.FillRect(cx, cy - 4, 2, 4, WHITE);
  c.Set(cx, cy - 5, YELLOW);
  c.Set(cx + 1, cy - 6, LIGHT_RED);
}

Canvas ClubPicture(const std::vector<Canvas>& crows) {
  Canvas c(320, 200);
  // The terrace: large tiles in the lamplight.
  for (int y = 0; y < 200; y += 16)
    for (int x = 0; x < 320; x += 16) {
      const bool light = ((x / 16) + (y / 16)) % 2 == 0;
      c.FillRect(x, y, 16, 16, light ? Ink::Dither(BLUE, DARK_GREY, 6) : Ink(BLUE));
    }
  // Night sky over the wall, stars and a moon.
  c.FillRect(0, 0, 320, 20, Ink::Dither(BLACK, BLUE, 4));
  for (int i = 0; i < 24; ++i) c.Set((i * 97 + 13) % 320, (i * 37) % 18, i % 3 ? LIGHT_GREY : WHITE);
  c.FillEllipse(30, 9, 6, 6, YELLOW);
  c.FillEllipse(33, 7, 5, 5, Ink::Dither(BLACK, BLUE, 4));
  // The wall: a coping where the crows sit, bricks below.
  c.FillRect(0, 20, 320, 3, LIGHT_GREY);
  c.Line(0, 23, 319, 23, DARK_GREY);
  c.FillRect(0, 24, 320, 12, RED);
  for (int y = 24; y < 36; y += 4) {
    c.Line(0, y, 319, y, BROWN);
    for (int x = (y / 4) % 2 * 6; x < 320; x += 12) c.Line(x, y, x, y + 3, BROWN);
  }
  c.Line(0, 36, 319, 36, BLACK);
  // Strings of coloured lamps along the wall.
  static constexpr uint8_t BULBS[4] = {LIGHT_RED, YELLOW, LIGHT_GREEN, LIGHT_CYAN};
  for (int x = 0, i = 0; x < 320; x += 2) {
    const int y = 27 + static_cast<int>(std::lround(3 * std::sin(x * 3.14159265 / 40)));
    c.Set(x, y, BLACK);
    if (x % 20 == 10) c.FillRect(x - 1, y + 1, 3, 2, BULBS[i++ % 4]);
  }
  // A sign on the wall.
  c.FillRect(138, 24, 44, 11, BLACK);
  c.Rect(138, 24, 44, 11, LIGHT_MAGENTA);
  c.Text(144, 26, "CLUB", LIGHT_MAGENTA);
  // The kitchen door on the left, where the waiters come and go.
  c.FillRect(0, 60, 14, 60, BROWN);
  c.FillRect(0, 63, 11, 54, Ink::Dither(BROWN, BLACK, 6));
  c.FillEllipse(5, 76, 3, 4, LIGHT_CYAN);
  c.Line(13, 60, 13, 119, BLACK);
  // The lamp post the big crow stands on.
  c.FillRect(266, 44, 8, 3, LIGHT_GREY);
  c.FillRect(268, 47, 4, 44, DARK_GREY);
  c.FillEllipse(270, 92, 6, 2, DARK_GREY);
  c.FillEllipse(270, 49, 9, 4, Ink::Dither(YELLOW, WHITE, 4));
  // The rope at the entrance along the bottom, and the carpet.
  c.FillRect(0, 168, 320, 32, Ink::Dither(RED, MAGENTA, 4));
  c.Line(0, 167, 319, 167, BLACK);
  for (int x = 16; x < 320; x += 72) {
    c.FillRect(x, 152, 4, 18, YELLOW);
    c.FillEllipse(x + 1, 151, 3, 2, YELLOW);
    if (x + 72 < 320) {
      for (int i = 0; i <= 68; ++i) {
        const int sag = static_cast<int>(std::lround(6 * std::sin(i * 3.14159265 / 68)));
        c.Set(x + 3 + i, 155 + sag, MAGENTA);
        c.Set(x + 3 + i, 156 + sag, RED);
      }
    }
  }
  for (const Xy& base : TABLE_BASE) DrawTable(c, base);
  // The crows as the timeline starts them.
  c.Draw(crows[0], 246, 20);
  c.Draw(crows[5].Crop(0, 0, 44, 19), 276, 0);
  c.Draw(crows[9], 192, 0);
  return c;
}

// ---- The endings -----------------------------------------------------------

std::vector<Picture> WinPictures() {
  Canvas banner(320, 116, BLACK);
  for (int i = 0; i < 160; ++i) {
    static constexpr uint8_t CONFETTI[6] = {LIGHT_RED, YELLOW, LIGHT_GREEN, LIGHT_CYAN, LIGHT_MAGENTA, WHITE};
    banner.FillRect((i * 73 + 11) % 318, (i * 41 + 5) % 114, 2, 2, CONFETTI[i % 6]);
  }
  banner.FillRect(24, 28, 272, 60, BLUE);
  banner.Rect(24, 28, 272, 60, YELLOW);
  banner.Rect(27, 31, 266, 54, YELLOW);
  BigText(banner, 40, 38, "ALL CLEAR!", 3, YELLOW);
  banner.Text(64, 72, "EVERY TABLE IS TIDY", WHITE);
  Canvas hero = HeroStanding({24, 84}, 70, true);
  Canvas floor(192, 84, BLACK);
  floor.FillRect(0, 76, 192, 8, Ink::Dither(BLUE, DARK_GREY, 6));
  floor.Draw(hero, 0, 0);
  return {OpaquePicture(banner), OpaquePicture(floor)};
}

Canvas FridgeClosed() {  // 144 x 134
  Canvas c(144, 134, WHITE);
  c.FillRect(0, 0, 144, 134, Ink::Dither(WHITE, LIGHT_CYAN, 4));  // kitchen wall
  c.FillRect(24, 10, 84, 124, LIGHT_GREY);
  c.Rect(24, 10, 84, 124, BLACK);
  c.Line(24, 48, 107, 48, BLACK);
  c.FillRect(96, 20, 4, 20, DARK_GREY);
  c.FillRect(96, 58, 4, 30, DARK_GREY);
  c.FillRect(40, 60, 16, 12, YELLOW);  // a note on the door
  c.Line(42, 64, 53, 64, BLACK);
  c.Line(42, 67, 50, 67, BLACK);
  return c;
}

Canvas FridgeOpen() {  // 144 x 149: the door swung out, the light on
  Canvas c(144, 149, WHITE);
  c.FillRect(0, 0, 144, 149, Ink::Dither(WHITE, LIGHT_CYAN, 4));
  c.FillRect(24, 10, 84, 124, YELLOW);
  c.Rect(24, 10, 84, 124, BLACK);
  for (int y = 40; y < 134; y += 30) c.Line(26, y, 105, y, LIGHT_GREY);
  c.FillRect(34, 26, 10, 14, LIGHT_GREEN);                             // a bottle
  c.FillRect(60, 30, 20, 10, LIGHT_RED);                               // a cake
  c.FillRect(38, 60, 26, 10, WHITE);                                   // milk
  c.FillEllipse(84, 96, 10, 6, BROWN);                                 // a pie
  c.FillPolygon({{0, 4}, {24, 10}, {24, 134}, {0, 148}}, LIGHT_GREY);  // the door
  c.Polygon({{0, 4}, {24, 10}, {24, 134}, {0, 148}}, BLACK);
  return c;
}

std::vector<Picture> FridgePictures() {
  Canvas shelf(176, 4, BROWN);
  shelf.Line(0, 0, 175, 0, YELLOW);
  Canvas cup(16, 8);
  cup.Fill(Ink::Dither(WHITE, LIGHT_CYAN, 4));
  cup.FillRect(4, 1, 7, 7, LIGHT_RED);
  cup.Set(11, 3, LIGHT_RED);
  cup.Set(12, 4, LIGHT_RED);
  Canvas floor(320, 66);
  for (int y = 0; y < 66; y += 11)
    for (int x = 0; x < 320; x += 16)
      floor.FillRect(x, y, 16, 11, ((x / 16 + y / 11) % 2) ? Ink(WHITE) : Ink(LIGHT_GREY));
  floor.Line(0, 0, 319, 0, BLACK);
  return {OpaquePicture(FridgeClosed()), OpaquePicture(FridgeOpen()), OpaquePicture(shelf), OpaquePicture(cup),
          OpaquePicture(floor)};
}

Canvas ThoughtBalloon() {  // 192 x 132, masked
  Canvas c(192, 132);
  c.FillEllipse(100, 56, 88, 52, WHITE);
  c.Ellipse(100, 56, 88, 52, BLACK);
  c.FillEllipse(28, 112, 8, 6, WHITE);
  c.Ellipse(28, 112, 8, 6, BLACK);
  c.FillEllipse(12, 125, 5, 4, WHITE);
  c.Ellipse(12, 125, 5, 4, BLACK);
  return c;
}

Canvas ClosingTimeFigure() {  // 160 x 88, one plane
  Canvas c(160, 88, BLACK);
  c.Ellipse(30, 44, 24, 24, WHITE);
  c.Ellipse(30, 44, 23, 23, WHITE);
  for (int h = 0; h < 12; ++h) {
    const double a = h * 3.14159265 / 6;
    c.Set(30 + static_cast<int>(std::lround(20 * std::sin(a))), 44 - static_cast<int>(std::lround(20 * std::cos(a))),
          WHITE);
  }
  ThickLine(c, 30, 44, 30, 26, 2, WHITE);
  ThickLine(c, 30, 44, 42, 44, 2, WHITE);
  BigText(c, 62, 22, "TIME", 2, WHITE);
  BigText(c, 62, 46, "UP!", 2, WHITE);
  return c;
}

Canvas LosePicture() {
  Canvas c(320, 200, BLACK);
  c.FillRect(0, 0, 320, 140, Ink::Dither(BLACK, BLUE, 5));
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 53 + 7) % 320, y = (i * 29) % 136;
    c.Line(x, y, x - 2, y + 5, LIGHT_BLUE);  // rain
  }
  c.FillRect(0, 140, 320, 8, LIGHT_GREY);  // the kerb
  c.FillRect(0, 148, 320, 52, DARK_GREY);
  // A dark drain in the corner the foundry brightens (x 280-311, rows 156-199)
  // and a little beyond it, so that the brightened block shows.
  c.FillRect(272, 150, 48, 50, BLACK);
  for (int x = 276; x < 320; x += 6) c.FillRect(x, 154, 2, 46, BROWN);
  c.FillRect(60, 40, 4, 100, DARK_GREY);  // a street lamp
  c.FillEllipse(62, 38, 10, 4, YELLOW);
  c.FillPolygon({{54, 42}, {70, 42}, {96, 140}, {28, 140}}, Ink::Dither(BLACK, YELLOW, 2));
  Canvas hero(40, 48);
  DrawPerson(hero, 20, 47, HERO_HEIGHT, FACE_DOWN, 0, HERO);
  c.Draw(Outlined(hero), 44, 100);
  BigText(c, 112, 60, "GAME", 4, LIGHT_RED);
  BigText(c, 112, 96, "OVER", 4, LIGHT_RED);
  return c;
}

// ---- Tunes -----------------------------------------------------------------

constexpr double SONG_TEMPO = 132;
constexpr size_t SONG_BYTES = 16000;    // the level's song buffer
constexpr size_t LOSE_TUNE_BYTES = 30;  // the part of the lose tune the levels copy

constexpr std::string_view THEME_A =
    "C5 8, Eb5 8, G5 8, Bb5 4, G5 8, F5 8, Eb5 8,"
    "F5 4, Eb5 8, C5 8, Bb4 4, G4 4,"
    "Ab4 8, C5 8, Eb5 8, Ab5 4, G5 8, F5 8, Eb5 8,"
    "D5 4, Bb4 4, G4 2,";
constexpr std::string_view THEME_A_END =
    "C5 8, Eb5 8, G5 8, Bb5 4, G5 8, F5 8, Eb5 8,"
    "F5 4, Eb5 8, C5 8, Bb4 4, G4 4,"
    "Ab4 8, Bb4 8, C5 8, Eb5 4, D5 8, C5 8, B4 8,"
    "C5 2., R 4,";
constexpr std::string_view THEME_B =
    "Eb5 4, G5 4, Bb5 4., Ab5 8,"
    "G5 8, F5 8, Eb5 8, F5 8, G5 2,"
    "Ab5 4, C6 4, Ab5 4., G5 8,"
    "F5 8, Eb5 8, D5 8, Eb5 8, F5 2,"
    "G5 4, Eb5 8, G5 8, Bb5 4, G5 4,"
    "Ab5 4, F5 8, Ab5 8, C6 4, Ab5 4,"
    "G5 8, F5 8, Eb5 8, D5 8, C5 4, B4 4,"
    "C5 1,";
// A walking bass between the choruses.
constexpr std::string_view BASS_BREAK =
    "C3 8, Eb3 8, G3 8, Bb3 8, C4 8, Bb3 8, G3 8, Eb3 8,"
    "F3 8, Ab3 8, C4 8, Eb4 8, F4 8, Eb4 8, C4 8, Ab3 8,"
    "G3 8, B3 8, D4 8, F4 8, G4 8, F4 8, D4 8, B3 8,"
    "C4 4, G3 4, C3 4, R 4,";
constexpr std::string_view LOSE_TUNE = "G4 8., F#4 8., F4 8., E4 2";

std::vector<SongNote> LevelSong() {
  std::string chorus;
  for (std::string_view part : {THEME_A, THEME_A_END, THEME_B, THEME_A_END}) chorus += part;
  std::string tune;
  for (int i = 0; i < 3; ++i) tune += chorus + std::string(BASS_BREAK);
  tune.pop_back();  // the last comma
  return ComposeSong(tune, {SONG_TEMPO, LIBRARY_TICKS_PER_SECOND});
}

}  // namespace

void WriteLoungeData(Disk& disk2) {
  disk2.Add("toblft.cmp", EncodeCmpSheet(HeroSheet(false), 40));
  disk2.Add("tobrgt.cmp", EncodeCmpSheet(HeroSheet(true), 40));
  disk2.Add("pena16.cmp", WaiterSheet(WAITER_A));
  disk2.Add("penb15.cmp", WaiterSheet(WAITER_B));
  disk2.Add("penc15.cmp", WaiterSheet(WAITER_C));
  disk2.Add("gorall.cmp", BouncerSheet());
  disk2.Add("cupnap.ibm", ItemPictures());
  disk2.Add("drunk.cmp", DrunkSheet());
  disk2.Add("ink.sng", EncodeSongFile(LevelSong(), SONG_BYTES));
  disk2.Add("ulose.sng", EncodeSongFile(ComposeSong(LOSE_TUNE, {100, LIBRARY_TICKS_PER_SECOND}), LOSE_TUNE_BYTES));

  const std::vector<Canvas> crows = CrowFrames();
  std::vector<Picture> crow_frames;
  for (const Canvas& crow : crows) crow_frames.push_back(SpritePicture(crow));
  disk2.Add("crows.cmp", EncodeCmpSheet(crow_frames, 40));

  disk2.Add("trash.ibm", EncodePicture(OnePlanePicture(TrashPicture())));
  disk2.Add("throw.cmp", ThrowSheet());
  disk2.Add("vera.cmp", EncodeCmp(EncodePack(WinPictures()), 40));
  disk2.Add("fridge.cmp", EncodeCmp(EncodePack(FridgePictures()), 40));
  disk2.Add("inkbig.cmp", EncodeCmpScreen(OpaquePicture(ClubPicture(crows))));
  const std::vector<Picture> balloon = {SpritePicture(ThoughtBalloon())};
  disk2.Add("ebaloon1.cmp", EncodeCmpSheet(balloon, 24));
  disk2.Add("ew5.ibm", EncodePicture(OnePlanePicture(ClosingTimeFigure())));
  disk2.Add("ulose.cmp", EncodeCmpScreen(OpaquePicture(LosePicture())));
}

}  // namespace mkdata

// A small set for the routine library's demo: a full screen, a pack of two
// sprites (a ball and a box) and a song. The names cannot clash with the
// game's files.
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/data_set.h"
#include "tools/mkdata/music.h"

namespace mkdata {
namespace {

// Sizes the demo's buffers take: a song buffer of 2000 bytes, a ball of
// 3 bytes x 16 rows and a box of 2 x 12 with a hole.
constexpr size_t DEMO_SONG_BYTES = 2000;

Canvas DemoScreen() {
  Canvas c(320, 200, BLACK);
  // Sky darkening towards the top, in dithered bands.
  for (int band = 0; band < 8; ++band) {
    c.FillRect(0, band * 16, 320, 16, Ink::Dither(BLUE, LIGHT_BLUE, band * 2));
  }
  c.FillEllipse(250, 40, 18, 18, YELLOW);
  c.Ellipse(250, 40, 22, 22, Ink::Dither(BLUE, YELLOW, 8));
  // Hills and a road.
  c.FillEllipse(60, 140, 110, 40, GREEN);
  c.FillEllipse(230, 145, 130, 35, Ink::Dither(GREEN, LIGHT_GREEN, 6));
  c.FillRect(0, 128, 320, 72, DARK_GREY);
  c.FillRect(0, 128, 320, 2, LIGHT_GREY);
  for (int x = 8; x < 320; x += 40) c.FillRect(x, 162, 20, 3, WHITE);
  c.FillPolygon({{130, 128}, {190, 128}, {200, 110}, {120, 110}}, BROWN);
  c.Polygon({{130, 128}, {190, 128}, {200, 110}, {120, 110}}, BLACK);
  c.Text(124, 182, "DEMO", YELLOW);
  c.Rect(0, 0, 320, 200, WHITE);
  return c;
}

Canvas Ball() {
  Canvas c(24, 16);
  c.FillEllipse(11, 7, 10, 7, YELLOW);
  return c;
}

Canvas Box() {
  Canvas c(16, 12, LIGHT_RED);
  c.FillRect(5, 4, 6, 4, CLEAR);  // the background shows through
  return c;
}

constexpr std::string_view DEMO_TUNE =
    "C4 8, E4 8, G4 8, C5 8, B4 8, G4 8, E4 4,"
    "F4 8, A4 8, C5 8, A4 8, G4 4., R 8,"
    "E4 8, G4 8, C5 8, E5 8, D5 8, B4 8, G4 4,"
    "A4 8, F4 8, D4 8, B3 8, C4 2";

}  // namespace

void WriteDemoData(Disk& disk1) {
  disk1.Add("demo.cmp", EncodeCmpScreen(OpaquePicture(DemoScreen())));

  std::vector<Picture> sprites = {SpritePicture(Ball()), SpritePicture(Box())};
  disk1.Add("demo.ibm", EncodePack(sprites));

  auto song = ComposeSong(DEMO_TUNE, {132, LIBRARY_TICKS_PER_SECOND});
  disk1.Add("demo.sng", EncodeSongFile(song, DEMO_SONG_BYTES));
}

}  // namespace mkdata

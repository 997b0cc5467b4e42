// The demo run headless through the launcher: it ends by itself with 0,
// its last picture shows the ball over the background, and it made sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "testaids/demo/demo_layout.h"
#include "testaids/testkit/testkit.h"

namespace {

using test::Bytes;
namespace fs = std::filesystem;

// Planes of one sprite picture drawn by `colour_at(column, row)` (-1: transparent).
template <class ColourAt>
Bytes SpritePlanes(uint16_t w, uint16_t h, ColourAt colour_at) {
  const size_t n = size_t{w} * h;
  // Five planes of n bytes: four of colour bits, then the mask, in which a set bit marks a
  // transparent pixel.
  Bytes planes(5 * n, 0);
  for (int row = 0; row < h; row++) {
    for (int column = 0; column < 8 * w; column++) {
      const size_t at = row * w + column / 8;
      // The leftmost pixel of a byte is its highest bit.
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (column % 8));
      const int colour = colour_at(column, row);
      if (colour < 0) {
        // A transparent pixel leaves its colour bits at 0.
        planes[4 * n + at] |= bit;
        continue;
      }
      for (int k = 0; k < 4; k++) {
        // Plane k holds bit k of the colour: 14 is binary 1110, so it sets planes 1, 2 and 3 but
        // not 0.
        if (colour >> k & 1) planes[k * n + at] |= bit;
      }
    }
  }
  return planes;
}

void WriteDemoFiles(const test::TempDir& dir) {
  Bytes picture = {40, 0, 200, 0};
  for (int k = 0; k < 4; k++) {
    for (int row = 0; row < 200; row++) {
      const int colour = row / demo::BAND_ROWS;
      picture.insert(picture.end(), 40, (colour >> k & 1) ? 0xFF : 0x00);
    }
  }
  dir.Write(demo::PICTURE_FILE, test::CmpFileBytes(picture, 40, 0xA7));

  Bytes pack =
      test::PictureFileBytes(demo::BALL_W, demo::BALL_H, SpritePlanes(demo::BALL_W, demo::BALL_H, [](int x, int y) {
                               const double dx = x - 11.5, dy = y - 7.5;
                               return dx * dx + dy * dy <= 64 ? demo::BALL_COLOUR : -1;
                             }));
  Bytes box = test::PictureFileBytes(demo::BOX_W, demo::BOX_H, SpritePlanes(demo::BOX_W, demo::BOX_H, [](int x, int y) {
                                       return (x > 4 && x < 11 && y > 3 && y < 8) ? -1 : demo::BOX_COLOUR;
                                     }));
  pack.insert(pack.end(), box.begin(), box.end());
  dir.Write(demo::SPRITE_FILE, pack);

  Bytes song;
  for (uint16_t divisor : {4554, 4058, 3615, 3419, 3043, 3419, 3615, 4058}) {
    test::PutLe16(song, divisor);
    test::PutLe16(song, 24);
  }
  test::PutLe16(song, 0xFFFF);
  test::PutLe16(song, 0);
  dir.Write(demo::SONG_FILE, test::PackedFileBytes(song, 0xF1));
}

using testkit::Image;
using testkit::ReadPng;

bool SameColour(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

TEST(DemoTest, RunsHeadlessWithPicturesSpritesScrollsAndSong) {
  test::TempDir dir;
  WriteDemoFiles(dir);
  fs::copy_file(DEMO_EXE, dir.path() + "/demo.exe");
  const std::string shots = dir.path() + "/shots";
  const std::string wav = dir.path() + "/demo.wav";
  fs::create_directory(shots);
  const testkit::Outcome run = testkit::Play({"--headless", "--program", "demo", "--drive", "A=" + dir.path(),
                                              "--shots", shots, "--wav", wav, "--until", "60"});
  EXPECT_EQ(run.code, 0) << run.output;

  // The picture at exit is the last of the shots.
  std::string last;
  for (const auto& entry : fs::directory_iterator(shots)) {
    if (entry.path().extension() == ".png" && entry.path().string() > last) last = entry.path().string();
  }
  ASSERT_FALSE(last.empty());
  Image image;
  ASSERT_TRUE(ReadPng(last, &image));
  ASSERT_EQ(image.w, 320);
  ASSERT_EQ(image.h, 200);
  // The ball's centre has the colour of band 14, the pixels beside it their
  // own band's; rows of one band are alike across the screen.
  const int cx = demo::END_X + 12, cy = demo::END_Y + 8;
  const uint8_t* band14 = image.At(5, demo::BAND_ROWS * demo::BALL_COLOUR + 2);
  EXPECT_TRUE(SameColour(image.At(cx, cy), band14));
  EXPECT_TRUE(SameColour(image.At(cx - 20, cy), image.At(300, cy)));
  EXPECT_FALSE(SameColour(image.At(cx - 20, cy), band14));
  EXPECT_TRUE(SameColour(image.At(cx, cy - 12), image.At(10, cy - 12)));

  // The song: a WAV file whose samples are not all silent.
  std::ifstream in(wav, std::ios::binary);
  const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 44u + 44100u);
  int loud = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const int16_t sample = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
    if (std::abs(sample) > 1000) loud++;
  }
  EXPECT_GT(loud, 44100 / 2);  // more than half a second of tone
}

}  // namespace

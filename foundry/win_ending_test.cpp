// The win ending as the player sees it: the pictures in order, each for
// the time its step gives, with and without the won lounge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundry/foundry_test_support.h"
#include "foundry/strikes_and_endings.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/formats.h"

namespace foundry {

namespace {

namespace fs = std::filesystem;
using test::Image;

constexpr uint8_t EGA_RGB[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

std::vector<uint8_t> ReadData(const char* name) {
  std::ifstream in(fs::path(DISK2_DIR) / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

mkdata::Canvas DataScreen(const char* name) {
  const mkdata::Bytes image = mkdata::DecodeCmp(ReadData(name));
  return mkdata::CanvasOf(mkdata::Picture{40, 200, 4, mkdata::Bytes(image.begin() + 4, image.end())});
}

// A picture as the screenshot shows it, in the default palette.
std::vector<uint8_t> Rgb(const mkdata::Canvas& c) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 200; y++) {
    for (int x = 0; x < 320; x++) rgb.insert(rgb.end(), EGA_RGB[c.At(x, y)], EGA_RGB[c.At(x, y)] + 3);
  }
  return rgb;
}

// Runs of identical shots of at least `min_frames`: their first frame,
// length and picture.
struct Still {
  uint64_t first, frames;
  std::vector<uint8_t> rgb;
};

std::vector<Still> Stills(const std::string& dir, uint64_t min_frames) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  std::vector<Still> all;
  for (const std::string& file : files) {
    const uint64_t frame = std::stoull(fs::path(file).stem().string().substr(6));
    Image shot = test::ReadPng(file);
    if (!all.empty() && shot.rgb == all.back().rgb && frame == all.back().first + all.back().frames) {
      all.back().frames++;
    } else {
      all.push_back({frame, 1, std::move(shot.rgb)});
    }
  }
  std::vector<Still> stills;
  for (Still& s : all) {
    if (s.frames >= min_frames) stills.push_back(std::move(s));
  }
  return stills;
}

class WinEndingTest : public test::RunningLevelTest {
 protected:
  // The ending run to its end in a child, every frame shot into `dir`.
  void PlayEnding(uint8_t lounge_result, const std::string& dir) {
    foundry.lounge_result = lounge_result;
    EXPECT_EXIT(
        {
          pc::FrontendState& f = pc::TheMachine().frontend;
          std::snprintf(f.captures.shots_dir, sizeof f.captures.shots_dir, "%s", dir.c_str());
          f.captures.shot_every_frame = true;
          PlayFoundryWinEnding();
        },
        testing::ExitedWithCode(0), "");
  }
};

// The last game frame 1 s, with a won lounge the first picture 4 s and
// it with its overlay 4 s; without, the game frame 4 s more; then the
// two last pictures 4 s each, and the scroll to black.
void ExpectPictures(const std::string& dir, bool won) {
  const mkdata::Canvas deed = DataScreen("edeed.cmp");
  const int sprite[] = {5};
  const auto words = mkdata::DecodePack(mkdata::DecodeCmp(ReadData("edeedwrd.cmp")), sprite);
  ASSERT_EQ(words.size(), 1u);
  mkdata::Canvas deed_and_words = deed;
  deed_and_words.Draw(mkdata::CanvasOf(words[0]), 104, 35);
  const std::vector<uint8_t> first = Rgb(deed), second = Rgb(deed_and_words);
  const std::vector<uint8_t> trio = Rgb(DataScreen("trio.cmp")), sunset = Rgb(DataScreen("esunset.cmp"));
  struct Expected {
    const std::vector<uint8_t>* rgb;  // nullptr: the last game frame
    uint64_t min_frames, max_frames;
  };
  std::vector<Expected> expected;
  if (won) {
    expected = {{&first, 238, 250}, {&second, 238, 250}};
  } else {
    expected = {{nullptr, 298, 310}};
  }
  expected.push_back({&trio, 238, 250});
  expected.push_back({&sunset, 238, 250});
  const std::vector<Still> stills = Stills(dir, 200);
  ASSERT_EQ(stills.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(expected[i].rgb ? stills[i].rgb == *expected[i].rgb : stills[i].rgb != trio);
    EXPECT_GE(stills[i].frames, expected[i].min_frames);
    EXPECT_LE(stills[i].frames, expected[i].max_frames);
  }
}

TEST_F(WinEndingTest, WithTheLoungeWonTheDeedAndItsWordsComeFirst) {
  test::TempDir dir;
  PlayEnding(1, dir.path());
  ExpectPictures(dir.path(), true);
}

TEST_F(WinEndingTest, WithoutTheLoungeTheLastFrameStaysFiveSeconds) {
  test::TempDir dir;
  PlayEnding(0, dir.path());
  ExpectPictures(dir.path(), false);
}

// A lose picture that cannot be opened leaves the ScratchBuffer as it was:
// the ending shows what it held (here colour 1 everywhere: plane 0 set),
// with the corner brightened, for its time.
TEST_F(WinEndingTest, AMissingLosePictureShowsWhatTheScratchBufferHeld) {
  test::TempDir dir;
  const test::TempDir empty_drive;
  EXPECT_EXIT(
      {
        pc::Config& config = pc::TheMachine().config;
        std::snprintf(config.drive_path[pc::DosGetDrive()], sizeof config.drive_path[0], "%s",
                      empty_drive.path().c_str());
        std::fill(std::begin(ScratchBuffer), std::end(ScratchBuffer), 0);
        std::fill(ScratchBuffer + 4, ScratchBuffer + 4 + 8000, 0xFF);
        pc::FrontendState& f = pc::TheMachine().frontend;
        std::snprintf(f.captures.shots_dir, sizeof f.captures.shots_dir, "%s", dir.path().c_str());
        f.captures.shot_every_frame = true;
        PlayFoundryLoseEnding();
      },
      testing::ExitedWithCode(0), "");
  const std::vector<Still> stills = Stills(dir.path(), 200);
  ASSERT_EQ(stills.size(), 1u);
  const auto rgb = [&](int x, int y) {
    const uint8_t* p = &stills[0].rgb[3 * (static_cast<size_t>(y) * 320 + x)];
    return p[0] << 16 | p[1] << 8 | p[2];
  };
  EXPECT_EQ(rgb(10, 10), 0x0000AA);    // blue, as the buffer held it
  EXPECT_EQ(rgb(290, 180), 0x5555FF);  // and brightened in the corner
}

}  // namespace

}  // namespace foundry

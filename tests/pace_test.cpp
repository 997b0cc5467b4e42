// The programs at the default machine speed keep the pace their designs
// give, judged by the picture the display shows in every frame: the
// opener's and the lounge's scrolls move two rows a frame for 100 frames,
// and the foundry shows a new frame every 5 ticks of 1/256 second.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
  std::vector<uint8_t> rgb;  // 320 x 200
  const uint8_t* Row(int y) const { return &rgb[3 * 320 * y]; }
  bool operator==(const Picture&) const = default;
};

// A headless run of one program with a shot of every frame up to `until`.
class ShotRun {
 public:
  ShotRun(const std::string& program, const std::string& drive, const std::string& script,
          int until)
      : dir_(fs::temp_directory_path() / ("pace_test_" + std::to_string(::getpid()) + "_" +
                                          program)) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "script.txt") << script;
    const std::string command = std::string(PLAY_EXE) + " --headless --program " + program +
                                " --drive A=" + drive + " --handoff " + std::string(36, '0') +
                                " --script " + (dir_ / "script.txt").string() + " --shots " +
                                dir_.string() + " --shot-every-frame --until f" +
                                std::to_string(until) + " >/dev/null 2>&1";
    std::system(command.c_str());
  }
  ~ShotRun() { fs::remove_all(dir_); }

  Picture Shot(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (dir_ / name).c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    if (image.width != 320 || image.height != 200) return picture;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) picture.rgb.clear();
    return picture;
  }

 private:
  fs::path dir_;
};

// `b` is `a` moved by two rows, up or down, as a scroll step shows it.
bool ScrolledTwoRows(const Picture& a, const Picture& b) {
  if (a == b) return false;
  const auto moved = [&](int from, int by) {
    for (int y = from; y < from + 198; y++) {
      if (std::memcmp(b.Row(y), a.Row(y + by), 3 * 320) != 0) return false;
    }
    return true;
  };
  return moved(0, 2) || moved(2, -2);
}

// The lengths of the runs of frames that each moved two rows, in order.
std::vector<int> ScrollRuns(const ShotRun& run, int first, int last) {
  std::vector<int> runs;
  int length = 0;
  Picture before = run.Shot(first);
  for (int f = first + 1; f <= last; f++) {
    Picture after = run.Shot(f);
    EXPECT_FALSE(after.rgb.empty()) << "no shot of frame " << f;
    if (ScrolledTwoRows(before, after)) {
      length++;
    } else if (length > 0) {
      if (length > 5) runs.push_back(length);
      length = 0;
    }
    before = std::move(after);
  }
  if (length > 5) runs.push_back(length);
  return runs;
}

TEST(Pace, TheOpenersScrollsTakeOneFrameAStep) {
  // Keyboard chosen at the menu; the opening pictures come in by scrolls.
  const ShotRun run("opener", DISK1_DIR, "f150 tap 1\n", 1400);
  EXPECT_EQ(ScrollRuns(run, 0, 1400), (std::vector<int>{100, 100, 100}));
}

TEST(Pace, TheLoungesStartScrollTakesOneFrameAStep) {
  const ShotRun run("lounge", DISK2_DIR, "", 200);
  EXPECT_EQ(ScrollRuns(run, 0, 200), (std::vector<int>{100}));
}

// The hero walks right through the first room: every frame of the level
// shows him moved, 256 / 5 = 51.2 times a second, on a 60 Hz display.
TEST(Pace, TheFoundryShowsAFrameEveryFiveTicks) {
  constexpr int FIRST = 120;
  constexpr int LAST = 420;  // 5 seconds
  const ShotRun run("foundry", DISK2_DIR, "0 down right\n", LAST);
  int changes = 0;
  Picture before = run.Shot(FIRST);
  for (int f = FIRST + 1; f <= LAST; f++) {
    Picture after = run.Shot(f);
    ASSERT_FALSE(after.rgb.empty()) << "no shot of frame " << f;
    changes += !(after == before);
    before = std::move(after);
  }
  const double expected = (LAST - FIRST) / 60.0 * 256 / 5;
  EXPECT_LE(changes, expected + 1);
  EXPECT_GE(changes, 0.95 * expected);
}

}  // namespace

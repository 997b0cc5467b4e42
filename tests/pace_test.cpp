// The programs at the default machine speed keep the pace their designs
// give, judged by the picture the display shows in every frame: the
// opener's and the lounge's scrolls move two rows a frame for 100 frames,
// and the foundry shows a new frame every 5 ticks of 1/256 second.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "testaids/testkit/testkit.h"

namespace {

struct Picture {
  std::vector<uint8_t> rgb;  // 320 x 200
  const uint8_t* Row(int y) const { return &rgb[3 * 320 * y]; }
  bool operator==(const Picture&) const = default;
};

// A headless run of one program with a shot of every frame up to `until`.
class ShotRun {
 public:
  ShotRun(const std::string& program, const std::string& drive, const std::string& script, int until) {
    dir_.Write("script.txt", script);
    const testkit::Outcome run = testkit::Play(
        {"--headless", "--program", program, "--drive", "A=" + drive, "--handoff", std::string(36, '0'), "--script",
         dir_ / "script.txt", "--shots", dir_.path(), "--shot-every-frame", "--until", "f" + std::to_string(until)});
    EXPECT_EQ(run.code, 124) << "play stops at the limit: " << run.output;
  }

  Picture Shot(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    testkit::Image image;
    Picture picture;
    if (testkit::ReadPng(dir_ / name, &image) && image.w == 320 && image.h == 200) picture.rgb = image.rgb;
    return picture;
  }

 private:
  testkit::TempDir dir_;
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

// The street program run whole by the launcher, headless, on the
// generated data: the exit code and the hand-off block it leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/handoff.h"
#include "common/test_support.h"
#include "testaids/testkit/testkit.h"

namespace {

// Without an end record for the program, code stays -1 and handoff stays empty; Byte then throws,
// so a test that may meet this checks the size first.
struct Outcome {
  int code = -1;
  std::string handoff;  // 36 hex digits
  int Byte(int offset) const { return std::stoi(handoff.substr(2 * offset, 2), nullptr, 16); }
};

// Hand-off bytes for a start: strikes, route_start, frame_clocks 19885.
std::string StartBlock(int strikes, int route_start) {
  char hex[64];
  // Byte 0 holds the strikes, bytes 6 and 7 route_start and bytes 16 and 17 frame_clocks, low byte
  // first: AD 4D is 0x4DAD, or 19885. That makes 18 bytes, 36 digits.
  std::snprintf(hex, sizeof hex, "%02X0000000000%02X%02X0000000000000000AD4D", strikes & 0xFF, route_start & 0xFF,
                (route_start >> 8) & 0xFF);
  return hex;
}

// A screenshot of the launcher, 320 x 200 RGB.
struct Shot {
  std::vector<uint8_t> rgb;
  // Pixels lie row by row at three bytes each. Nothing checks the range, so x must stay below 320
  // and y below 200.
  bool Is(int x, int y, uint32_t colour) const {
    const uint8_t* p = &rgb[3 * (320 * y + x)];
    return (uint32_t{p[0]} << 16 | p[1] << 8 | p[2]) == colour;
  }
  // Both corners belong to the box: x 284 to 307 is 24 columns.
  int Count(uint32_t colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; y++) {
      for (int x = x0; x <= x1; x++) n += Is(x, y, colour);
    }
    return n;
  }
};

bool ReadShot(const std::string& path, Shot* shot) {
  testkit::Image image;
  // Refusing other sizes here is what lets Is index the pixels without a check.
  if (!testkit::ReadPng(path, &image) || image.w != 320 || image.h != 200) return false;
  shot->rgb = image.rgb;
  return true;
}

constexpr uint32_t RED = 0xAA0000;
constexpr uint32_t YELLOW = 0xFFFF55;
constexpr uint32_t NIGHT = 0x0000AA;
constexpr uint32_t SKY = 0x55FFFF;

// The launcher's picture of frame `frame`, from `dir`.
bool ShotOf(const std::string& dir, int frame, Shot* shot) {
  char name[64];
  std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
  return ReadShot(dir + name, shot);
}

// The street level alone with `block`, `script` and more options; it must
// end by itself or by Esc before `until`.
Outcome Play(const std::string& block, const std::string& script, const std::string& until,
             const std::vector<std::string>& extra = {}) {
  ::test::TempDir dir;
  dir.Write("script.txt", script);
  std::vector<std::string> args = {
      "--headless",      "--program", "streets",  "--drive",          std::string("A=") + DISK1_DIR,
      "--handoff",       block,       "--script", dir / "script.txt", "--trace",
      dir / "trace.txt", "--until",   until};
  args.insert(args.end(), extra.begin(), extra.end());
  const testkit::Outcome run = testkit::Play(args);
  EXPECT_TRUE(run.code == 0 || run.code == 1) << "play ended with " << run.code << ": " << run.output;
  Outcome outcome;
  // Start records and other programs are passed over; if the street program ended more than once,
  // its last end counts.
  for (const testkit::TraceRecord& r : testkit::ReadTrace(dir / "trace.txt")) {
    if (r.start || r.name != "streets") continue;
    outcome.code = r.code;
    outcome.handoff = r.handoff;
  }
  return outcome;
}

// Three strikes are below the limit, so Esc skips the lose ending and its code 1 reaches the
// launcher. The start block had a nonzero frame_clocks; its bytes must come back as 0, which shows
// that the block is built anew.
TEST(StreetProgram, EscQuitsWithCodeOneLeavingOnlyTheStrikes) {
  const Outcome o = Play(StartBlock(3, 0), "f900 down esc\n", "60");
  ASSERT_EQ(o.code, 1);
  ASSERT_EQ(o.handoff.size(), 36u);
  EXPECT_EQ(o.Byte(STRIKE_COUNT_AT), 3);
  for (int i = 1; i < HANDOFF_SIZE; i++) EXPECT_EQ(o.Byte(i), 0) << "byte " << i;
}

// The crate's box lies inside the patch that PlayLoseEnding brightens (x 280 to 311, from row
// 156), so its 24 * 32 = 768 pixels must all be yellow or bright red.
TEST(StreetProgram, FiveStrikesAtTheStartEndWithTheLosePicture) {
  ::test::TempDir shots;
  const Outcome o = Play(StartBlock(5, 0), "", "60", {"--shots", shots.path(), "--shot-at", "f900"});
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.Byte(STRIKE_COUNT_AT), 5);
  EXPECT_EQ(o.Byte(RACE_BONUS_AT), 0);
  Shot shot;
  ASSERT_TRUE(ShotOf(shots.path(), 900, &shot));
  // The crate the level lights up, and the picture's yellow lettering.
  EXPECT_EQ(shot.Count(YELLOW, 284, 164, 307, 195), 24 * 32 - shot.Count(0xFF5555, 284, 164, 307, 195));
  EXPECT_GT(shot.Count(YELLOW, 96, 20, 223, 27), 100);
}

TEST(StreetProgram, ALoseInTheFirstFrameSlidesFromTheStreetToTheHiddenPage) {
  ::test::TempDir shots;
  std::vector<std::string> shots_at = {"--shots", shots.path()};
  // Thirteen shots, 20 frames apart, sample the time around the slide, so the exact frame of its
  // start does not matter.
  for (int f = 620; f <= 860; f += 20) shots_at.insert(shots_at.end(), {"--shot-at", "f" + std::to_string(f)});
  Play(StartBlock(5, 0), "", "60", shots_at);
  int sliding = 0;
  for (int f = 620; f <= 860; f += 20) {
    Shot shot;
    ASSERT_TRUE(ShotOf(shots.path(), f, &shot));
    // The picture enters from the right, so its night colour must reach the right corner before
    // the left one. Night at the left alone would mean that it did not come in by the slide.
    const bool night_left = shot.Is(2, 2, NIGHT);
    const bool night_right = shot.Is(317, 2, NIGHT);
    EXPECT_FALSE(night_left && !night_right) << "frame " << f;  // never drawn on the shown page
    if (!night_left && night_right) {
      EXPECT_TRUE(shot.Is(2, 2, SKY)) << "frame " << f;  // the street slides out to the left
      sliding++;
    }
  }
  EXPECT_GT(sliding, 3);
}

TEST(StreetProgram, TheSecondDriveStartsAtRoutePoint35) {
  struct Case {
    int route_start;
    int trail_pixels;
  };
  // 0x0023 has a nonzero low byte and starts the second route, with 34 steps of 4 red pixels
  // behind the rider, 136 in all. 0x0100 has a low byte of 0, so it starts at the beginning with
  // no trail.
  const Case cases[] = {{0x0023, 34 * 4}, {0x0100, 0}};
  for (const Case& c : cases) {
    ::test::TempDir shots;
    // The shot at frame 330 catches the map screen; Esc at 700 only brings the run to an end.
    const Outcome o =
        Play(StartBlock(0, c.route_start), "f700 down esc\n", "60", {"--shots", shots.path(), "--shot-at", "f330"});
    EXPECT_EQ(o.code, 1);
    Shot shot;
    ASSERT_TRUE(ShotOf(shots.path(), 330, &shot));  // the intro's map screen
    EXPECT_EQ(shot.Count(RED, 110, 45, 262, 106), c.trail_pixels) << c.route_start;
  }
}

// Esc goes down at frame 10 and is not released, so the key table still shows it held when the
// first street frame tests it.
TEST(StreetProgram, EscHeldThroughTheIntroEndsAtTheFirstFrame) {
  const Outcome o = Play(StartBlock(0, 0), "f10 down esc\n", "60");
  EXPECT_EQ(o.code, 1);
}

}  // namespace

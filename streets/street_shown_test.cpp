// The street program at the default machine speed: its machine-speed
// test, and, run whole by the launcher, the picture the display shows in
// every frame: the street's pace, and what a fall and Esc put on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/ega_registers.h"
#include "common/test_support.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "streets/street_program.h"
#include "streets/street_state.h"
#include "testaids/testkit/testkit.h"

namespace {

constexpr uint32_t SKY = 0x55FFFF;
constexpr uint32_t BLACK = 0x000000;

struct Picture {
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[3 * (320 * y + x)];
    return uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
  }
  // Columns whose top rows are all sky: the street shows there.
  int StreetColumns() const {
    int n = 0;
    for (int x = 0; x < 320; x++) n += At(x, 2) == SKY && At(x, 4) == SKY && At(x, 6) == SKY;
    return n;
  }
  // Columns black from top to bottom.
  int BlackColumns() const {
    int n = 0;
    for (int x = 0; x < 320; x++) {
      bool black = true;
      for (int y = 0; y < 200 && black; y += 8) black = At(x, y) == BLACK;
      n += black;
    }
    return n;
  }
};

// The street's shift from `a` to `b` in pixels (0 to 23): the one that
// matches most of the rows above the riders.
int ShiftBetween(const Picture& a, const Picture& b) {
  int best = 0;
  int best_match = -1;
  for (int dx = 0; dx < 24; dx++) {
    int match = 0;
    for (int y = 40; y < 120; y += 2) {
      for (int x = 0; x < 290; x += 2) match += b.At(x, y) == a.At(x + dx, y);
    }
    if (match > best_match) {
      best_match = match;
      best = dx;
    }
  }
  return best;
}

// A run of the street program with a shot of every frame up to `until`.
class ShotRun {
 public:
  // frame_clocks 0 stands for the one the opener measures on the display.
  // With `stick`, the joystick was chosen (centres 1154 and 577).
  ShotRun(int refresh_hz, const std::string& script, int until, int frame_clocks = 0, bool stick = false) {
    if (frame_clocks == 0) frame_clocks = refresh_hz == 70 ? 17044 : 19885;
    char block[48];
    std::snprintf(block, sizeof block, "0000%s00000000000000000000%02X%02X", stick ? "82044102" : "00000000",
                  frame_clocks & 0xFF, frame_clocks >> 8);
    dir_.Write("script.txt", script);
    const testkit::Outcome run =
        testkit::Play({"--headless", "--program", "streets", "--drive", std::string("A=") + DISK1_DIR, "--refresh",
                       std::to_string(refresh_hz), "--handoff", block, "--script", dir_ / "script.txt", "--shots",
                       dir_.path(), "--shot-every-frame", "--until", "f" + std::to_string(until)});
    EXPECT_TRUE(run.code == 124 || run.code == 0 || run.code == 1)
        << "play ended with " << run.code << ": " << run.output;
  }

  bool Shot(int frame, Picture* picture) const {
    char name[64];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    testkit::Image image;
    if (!testkit::ReadPng(dir_.path() + name, &image) || image.w != 320 || image.h != 200) return false;
    picture->rgb = image.rgb;
    return true;
  }

 private:
  ::test::TempDir dir_;
};

// The default machine is not a slow one: the retrace test counts more
// than 3400 reads at 60 and at 70 Hz.
TEST(StreetShown, TheDefaultMachineIsNotASlowOne) {
  for (const uint8_t hz : {uint8_t{60}, uint8_t{70}}) {
    SCOPED_TRACE(testing::Message() << int{hz} << " Hz");
    pc::Config config;
    config.refresh_hz = hz;
    pc::MachineScope scope(config);
    pc::BiosSetMode(MODE_0D);
    streets::street.slow_machine = 0;
    streets::TestMachineSpeed();
    EXPECT_EQ(streets::street.slow_machine, 0);
  }
}

// Right held from the start: once the ride has begun, the street moves in
// every display frame, up to the top speed of 13 pixels a frame; also with
// the frame period of a 70 Hz display on a 60 Hz one, and with the
// joystick chosen, the stick at rest and read in every frame, or pulled
// out as the ride begins.
TEST(StreetShown, WithRightHeldTheStreetMovesInEveryFrame) {
  const struct {
    int hz;
    int frame_clocks;
    bool stick;
    bool pulled_out;
  } cases[] = {{60, 19885, false, false}, {70, 17044, false, false}, {60, 17044, false, false}, {60, 19885, true, true},
               {70, 17044, true, true},   {60, 19885, true, false},  {70, 17044, true, false}};
  for (const auto& c : cases) {
    const char* stick = !c.stick ? "" : c.pulled_out ? ", stick pulled out" : ", stick at rest";
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, frame_clocks " << c.frame_clocks << stick);
    constexpr int LAST = 760;
    const std::string script = !c.stick       ? "0 down right\n"
                               : c.pulled_out ? "0 stick 0 0\n0 down right\nf590 unplug\n"
                                              : "0 stick 0 0\n0 down right\n";
    const ShotRun run(c.hz, script, LAST, c.frame_clocks, c.stick);
    Picture before;
    Picture after;
    ASSERT_TRUE(run.Shot(300, &before));
    int moving_from = -1;
    for (int f = 301; f <= LAST && moving_from < 0; f++) {
      ASSERT_TRUE(run.Shot(f, &after));
      if (after.StreetColumns() == 320 && before.StreetColumns() == 320 && ShiftBetween(before, after) > 0) {
        moving_from = f;
      }
      before = after;
    }
    ASSERT_GT(moving_from, 0) << "the ride never started";
    std::vector<int> shifts;
    for (int f = moving_from + 1; f < moving_from + 28; f++) {
      ASSERT_TRUE(run.Shot(f, &after));
      shifts.push_back(ShiftBetween(before, after));
      before = after;
    }
    SCOPED_TRACE(testing::PrintToString(shifts));
    for (const int s : shifts) EXPECT_GT(s, 0);
    // The speed climbs by one a frame to 13, then holds.
    EXPECT_EQ(std::count(shifts.begin(), shifts.end(), 13), 18);
  }
}

// From the first frame that is not all street on, the street may only
// give way: the slide takes it off 2 pixels a frame and nothing comes back.
void ExpectStreetThenSlide(const ShotRun& run, int from, int until, bool to_black) {
  Picture picture;
  int street = 320;
  int black = 0;
  int frame = from;
  for (; frame <= until; frame++) {
    ASSERT_TRUE(run.Shot(frame, &picture));
    if (picture.StreetColumns() < 320) break;
  }
  ASSERT_LE(frame, until) << "the street never gave way";
  const int first = frame;
  for (; frame <= until; frame++) {
    ASSERT_TRUE(run.Shot(frame, &picture));
    const int now = picture.StreetColumns();
    ASSERT_LE(now, street) << "frame " << frame << ": the street came back";
    ASSERT_LE(street - now, 4) << "frame " << frame << ": the picture jumped, first change " << first;
    street = now;
    if (to_black) {
      const int dark = picture.BlackColumns();
      ASSERT_GE(dark, black) << "frame " << frame << ": black gave way";
      black = dark;
    }
    if (now == 0) break;
  }
  EXPECT_EQ(street, 0) << "the slide did not end by frame " << until;
  if (to_black) {
    EXPECT_EQ(black, 320);
  }
}

// Flat out from the start the rider falls at the first hazard: the frozen
// street stays until the slide brings the map screen in.
TEST(StreetShown, AFallSlidesFromTheStreetToTheMap) {
  const ShotRun run(60, "0 down right\n", 1000);
  ExpectStreetThenSlide(run, 620, 1000, false);
  Picture map;
  ASSERT_TRUE(run.Shot(1000, &map));
  EXPECT_EQ(map.StreetColumns(), 0);
  EXPECT_LT(map.BlackColumns(), 320);
}

TEST(StreetShown, EscSlidesFromTheStreetToBlack) {
  const ShotRun run(60, "0 down right\nf640 down esc\n", 1100);
  ExpectStreetThenSlide(run, 600, 1100, true);
}

// The whole picture's move from `a` to `b` in pixels, -24 to 24 (positive
// as the street moves on a ride): the one that matches most of the rows
// above the riders, the map screen's included.
int MoveBetween(const Picture& a, const Picture& b) {
  int best = 0;
  int best_match = -1;
  for (int dx = -24; dx <= 24; dx++) {
    int match = 0;
    for (int y = 40; y < 120; y += 2) {
      for (int x = 24; x < 296; x += 2) match += b.At(x, y) == a.At(x + dx, y);
    }
    if (match > best_match) {
      best_match = match;
      best = dx;
    }
  }
  return best;
}

// The sky and the street of two pictures, rows 0-175, are the same.
bool SameStreet(const Picture& a, const Picture& b) {
  return std::equal(a.rgb.begin(), a.rgb.begin() + 3 * 320 * 176, b.rgb.begin());
}

// What a fall shows, frame by frame: the street frozen under the fallen
// rider, the slide to the map screen and the slide back.
struct FallFrames {
  int frozen = -1;    // the first frame of the street left on view
  int map = -1;       // the first frame all map screen
  int returned = -1;  // the first frame after `map` with the street as it was left
};

FallFrames FindFall(const ShotRun& run, int from, int until) {
  FallFrames fall;
  Picture a;
  Picture b;
  int same = 0;
  for (int f = from; f <= until && fall.frozen < 0; f++) {
    if (!run.Shot(f, &b)) break;
    same = f > from && b.rgb == a.rgb ? same + 1 : 0;
    // The damage meter's wait holds the street for 64 frames.
    if (same == 30) fall.frozen = f - 30;
    a = b;
  }
  if (fall.frozen < 0) return fall;
  Picture frozen;
  run.Shot(fall.frozen, &frozen);
  for (int f = fall.frozen; f <= until; f++) {
    if (!run.Shot(f, &b)) break;
    if (fall.map < 0 && b.StreetColumns() == 0 && b.BlackColumns() < 320) fall.map = f;
    if (fall.map >= 0 && SameStreet(b, frozen)) {
      fall.returned = f;
      break;
    }
  }
  return fall;
}

// The ride: Right held to 6 pixels a frame, into the first hole.
// The slide to the map starts from the street on view, and the slide back
// ends on it; the next frame moves the street on by the fall's pace.
TEST(StreetShown, AFallSlidesFromTheStreetOnViewAndBackToIt) {
  constexpr int LAST = 1300;
  const ShotRun run(60, "f600 down right\nf604 up right\n", LAST);
  const FallFrames fall = FindFall(run, 620, LAST);
  ASSERT_GT(fall.frozen, 0) << "no fall";
  ASSERT_GT(fall.map, fall.frozen) << "no map screen";
  ASSERT_GT(fall.returned, fall.map) << "the slide back did not end on the street as it was left";
  Picture a;
  Picture b;
  ASSERT_TRUE(run.Shot(fall.frozen - 1, &a));
  ASSERT_TRUE(run.Shot(fall.frozen, &b));
  const int pace = MoveBetween(a, b);
  EXPECT_EQ(pace, 6);
  a = b;
  for (int f = fall.frozen + 1; f <= fall.returned; f++) {
    ASSERT_TRUE(run.Shot(f, &b));
    const int move = MoveBetween(a, b);
    ASSERT_LE(std::abs(move), 2) << "frame " << f << ": the picture jumped";
    a = b;
  }
  ASSERT_TRUE(run.Shot(fall.returned + 1, &b));
  EXPECT_EQ(MoveBetween(a, b), pace) << "frame " << fall.returned + 1;
}

// Columns of the wheel's box (near lane, left of the rider's x + 26) that
// hold black: the tyre's width, or more with a second wheel.
int WheelColumns(const Picture& p) {
  int n = 0;
  for (int x = 104; x < 146; x++) {
    bool black = false;
    for (int y = 150; y < 176 && !black; y++) black = p.At(x, y) == BLACK;
    n += black;
  }
  return n;
}

// No input: the rider falls into the first hole at speed 2. Back on the
// street he shows one wheel, as he rode before the fall.
TEST(StreetShown, BackOnTheStreetTheRiderHasOneWheel) {
  constexpr int LAST = 1480;
  const ShotRun run(60, "", LAST);
  const FallFrames fall = FindFall(run, 620, LAST);
  ASSERT_GT(fall.returned, 0) << "no fall, or the street did not come back";
  Picture riding;
  ASSERT_TRUE(run.Shot(fall.frozen - 20, &riding));
  const int wheel = WheelColumns(riding);
  ASSERT_GE(wheel, 12);
  for (int f = fall.returned; f < fall.returned + 10; f++) {
    Picture p;
    ASSERT_TRUE(run.Shot(f, &p));
    EXPECT_LE(WheelColumns(p), wheel + 2) << "frame " << f;
  }
}

// The leftmost pixel of the status strip's rows `first` to `first + 7`
// that is not the strip's colour: the left edge of a progress marker.
int MarkerEdge(const Picture& p, int first) {
  constexpr uint32_t STRIP = 0x00AAAA;
  for (int x = 0; x < 320; x++) {
    for (int y = first; y < first + 8; y++) {
      if (p.At(x, y) != STRIP) return x;
    }
  }
  return -1;
}

// The markers of the rider (rows 178-185) and the rival (rows 190-197)
// move only on along the strip, frame by frame, as the ride goes on.
TEST(StreetShown, TheProgressMarkersOnlyMoveOn) {
  constexpr int LAST = 760;
  const ShotRun run(60, "f600 down right\nf604 up right\n", LAST);
  int rider = -1;
  int rival = -1;
  for (int f = 600; f <= LAST; f++) {
    Picture p;
    ASSERT_TRUE(run.Shot(f, &p));
    const int rider_now = MarkerEdge(p, 178);
    const int rival_now = MarkerEdge(p, 190);
    ASSERT_GE(rider_now, rider) << "frame " << f << ": the rider's marker moved back";
    ASSERT_GE(rival_now, rival) << "frame " << f << ": the rival's marker moved back";
    rider = rider_now;
    rival = rival_now;
  }
  EXPECT_GT(rival, 0);
}

}  // namespace

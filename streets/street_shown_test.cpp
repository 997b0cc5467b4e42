// The street program at the default machine speed: its machine-speed
// test, and, run whole by the launcher, the picture the display shows in
// every frame: the street's pace, and what a fall and Esc put on screen.
#include <gtest/gtest.h>
#include <png.h>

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
  ShotRun(int refresh_hz, const std::string& script, int until, int frame_clocks = 0,
          bool stick = false) {
    if (frame_clocks == 0) frame_clocks = refresh_hz == 70 ? 17044 : 19885;
    char block[48];
    std::snprintf(block, sizeof block, "0000%s00000000000000000000%02X%02X",
                  stick ? "82044102" : "00000000", frame_clocks & 0xFF, frame_clocks >> 8);
    const std::string script_path = dir_.path() + "/script.txt";
    std::ofstream(script_path) << script;
    const std::string command = std::string(PLAY_EXE) + " --headless --program streets --drive A=" +
                                DISK1_DIR + " --refresh " + std::to_string(refresh_hz) +
                                " --handoff " + std::string(block) + " --script " + script_path + " --shots " +
                                dir_.path() + " --shot-every-frame --until f" +
                                std::to_string(until) + " > /dev/null 2>&1";
    std::system(command.c_str());
  }

  bool Shot(int frame, Picture* picture) const {
    char name[64];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (dir_.path() + name).c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    if (image.width != 320 || image.height != 200) return false;
    picture->rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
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
  } cases[] = {{60, 19885, false, false}, {70, 17044, false, false}, {60, 17044, false, false},
               {60, 19885, true, true},   {70, 17044, true, true},   {60, 19885, true, false},
               {70, 17044, true, false}};
  for (const auto& c : cases) {
    const char* stick = !c.stick ? "" : c.pulled_out ? ", stick pulled out" : ", stick at rest";
    SCOPED_TRACE(testing::Message() << c.hz << " Hz, frame_clocks " << c.frame_clocks << stick);
    constexpr int LAST = 760;
    const std::string script = !c.stick     ? "0 down right\n"
                               : c.pulled_out ? "0 stick 0 0\n0 down right\nf590 unplug\n"
                                              : "0 stick 0 0\n0 down right\n";
    const ShotRun run(c.hz, script, LAST, c.frame_clocks, c.stick);
    Picture before;
    Picture after;
    ASSERT_TRUE(run.Shot(300, &before));
    int moving_from = -1;
    for (int f = 301; f <= LAST && moving_from < 0; f++) {
      ASSERT_TRUE(run.Shot(f, &after));
      if (after.StreetColumns() == 320 && before.StreetColumns() == 320 &&
          ShiftBetween(before, after) > 0) {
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
    ASSERT_LE(street - now, 4) << "frame " << frame << ": the picture jumped, first change "
                               << first;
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

}  // namespace

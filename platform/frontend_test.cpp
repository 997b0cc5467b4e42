// The front-ends' pieces that need no window: the script, the tone
// generator, the WAV capture, the until limit, the input ring, and where
// the picture goes in a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/headless/square_wave.h"
#include "platform/headless/wav.h"
#include "platform/machine.h"
#include "platform/sdl/picture_rect.h"

namespace pc {
namespace {

constexpr uint64_t FRAME = SUBCLOCKS_PER_SECOND / 60;
constexpr uint64_t SECOND = SUBCLOCKS_PER_SECOND;

// ---- Script ----------------------------------------------------------------

struct GoodLine {
  const char* line;
  uint64_t time;
  ScriptAction action;
  uint8_t code;
  bool grey;
  int16_t x, y;
};

TEST(ScriptTest, GoodLinesGiveTheirEvents) {
  const GoodLine cases[] = {
      {"0 down esc", 0, ScriptAction::KeyDown, 0x01, false, 0, 0},
      {"12.5 up space", SECOND * 25 / 2, ScriptAction::KeyUp, 0x39, false, 0, 0},
      {"f750 down enter", 750 * FRAME, ScriptAction::KeyDown, 0x1C, false, 0, 0},
      {"  1   down   up   # the arrow", SECOND, ScriptAction::KeyDown, 0x48, true, 0, 0},
      {"2 down A", 2 * SECOND, ScriptAction::KeyDown, 0x1E, false, 0, 0},
      {"2 down 1", 2 * SECOND, ScriptAction::KeyDown, 0x02, false, 0, 0},
      {"f1 stick -1 0.5", FRAME, ScriptAction::Stick, 0, false, -1000, 500},
      {"3 stick 1 -1", 3 * SECOND, ScriptAction::Stick, 0, false, 1000, -1000},
      {"4 button 0 down", 4 * SECOND, ScriptAction::ButtonDown, 0, false, 0, 0},
      {"4 button 3 up", 4 * SECOND, ScriptAction::ButtonUp, 3, false, 0, 0},
      {"5 plug", 5 * SECOND, ScriptAction::Plug, 0, false, 0, 0},
      {"5.25 unplug", 5 * SECOND + SECOND / 4, ScriptAction::Unplug, 0, false, 0, 0},
  };
  for (const GoodLine& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScript(c.line, FRAME, &events, &error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u) << c.line;
    const ScriptEvent& e = events[0];
    EXPECT_EQ(e.time, c.time) << c.line;
    EXPECT_EQ(e.action, c.action) << c.line;
    EXPECT_EQ(e.code, c.code) << c.line;
    EXPECT_EQ(e.grey, c.grey) << c.line;
    EXPECT_EQ(e.x, c.x) << c.line;
    EXPECT_EQ(e.y, c.y) << c.line;
  }
}

TEST(ScriptTest, BadLinesAreErrorsNamingTheirLine) {
  const char* bad[] = {
      "down esc",           // no time
      "-1 down esc",        // before power-on
      "f down esc",         // frame without a number
      "f7x down esc",
      "1s down esc",
      "1",                  // no action
      "1 press esc",        // unknown action
      "1 down",             // no key
      "1 down nosuchkey",
      "1 down esc esc",
      "1 stick 0",          // one axis
      "1 stick 0 1.5",      // out of range
      "1 stick x 0",
      "1 button 4 down",    // no such button
      "1 button 0",
      "1 button 0 pressed",
      "1 plug now",
      "nan down esc",
  };
  for (const char* line : bad) {
    // The bad line comes third, after a comment and a good line.
    const std::string text = std::string("# start\n0 down esc\n") + line + "\n4 up esc\n";
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScript(text, FRAME, &events, &error)) << line;
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << line << " gave: " << error;
  }
}

TEST(ScriptTest, EventsAreSortedAndATapReleasesThreeFramesLater) {
  const char* text =
      "f10 tap space\n"
      "1 down left\n"
      "f10 down x   # same time as the tap: after it\n"
      "\n"
      "0.5 up left\n";
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript(text, FRAME, &events, &error)) << error;
  ASSERT_EQ(events.size(), 5u);
  const uint64_t times[] = {10 * FRAME, 10 * FRAME, 13 * FRAME, SECOND / 2, SECOND};
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(events[i].time, times[i]) << i;
  EXPECT_EQ(events[0].code, 0x39);  // space down
  EXPECT_EQ(events[1].code, 0x2D);  // x down
  EXPECT_EQ(events[2].action, ScriptAction::KeyUp);
  EXPECT_EQ(events[2].code, 0x39);
  EXPECT_EQ(events[3].action, ScriptAction::KeyUp);  // left up at 0.5 s
  EXPECT_EQ(events[4].action, ScriptAction::KeyDown);
}

// ---- Tone generator --------------------------------------------------------

// A speaker log written by hand: (time, divisor) changes.
std::unique_ptr<SpeakerState> Log(std::initializer_list<SpeakerEvent> changes) {
  auto s = std::make_unique<SpeakerState>();
  std::memset(s.get(), 0, sizeof *s);
  for (const SpeakerEvent& e : changes) s->log[s->log_count++] = e;
  return s;
}

std::vector<int16_t> Render(const SpeakerState& s, double seconds) {
  SquareWave w{};
  const double step = static_cast<double>(SECOND) / WAV_RATE;
  std::vector<int16_t> out(static_cast<size_t>(seconds * WAV_RATE));
  RenderSquareWave(&w, s, 0, step, out.data(), static_cast<int>(out.size()));
  return out;
}

int SignChanges(const std::vector<int16_t>& v, size_t from, size_t to) {
  int changes = 0;
  int last = 0;
  for (size_t i = from; i < to; i++) {
    const int sign = v[i] > 0 ? 1 : v[i] < 0 ? -1 : 0;
    if (sign != 0 && last != 0 && sign != last) changes++;
    if (sign != 0) last = sign;
  }
  return changes;
}

int Peak(const std::vector<int16_t>& v, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to; i++) peak = std::max(peak, std::abs(int{v[i]}));
  return peak;
}

double Rms(const std::vector<int16_t>& v, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; i++) sum += static_cast<double>(v[i]) * v[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(SquareWaveTest, SoundsAtTheDivisorsPitchOnlyWhileOn) {
  // 1193182 / 2712 = 440 Hz from 0.25 s to 0.75 s.
  const auto s = Log({{SECOND / 4, 2712}, {SECOND * 3 / 4, 0}});
  const std::vector<int16_t> v = Render(*s, 1.0);
  for (size_t i = 0; i < WAV_RATE / 4; i++) ASSERT_EQ(v[i], 0) << i;
  // Half a second of 440 Hz: 440 cycles, two sign changes each.
  EXPECT_NEAR(SignChanges(v, WAV_RATE / 4, WAV_RATE * 3 / 4), 440, 2);
  EXPECT_EQ(Peak(v, 0, v.size()), SQUARE_WAVE_AMPLITUDE);
  // After the stop and its short fade: silence again.
  for (size_t i = WAV_RATE * 3 / 4 + WAV_RATE / 500; i < v.size(); i++) ASSERT_EQ(v[i], 0) << i;
}

TEST(SquareWaveTest, StartsAndStopsRampInsteadOfJumping) {
  const auto s = Log({{SECOND / 10, 2712}, {SECOND / 5, 0}});
  const std::vector<int16_t> v = Render(*s, 0.3);
  const size_t on = WAV_RATE / 10, off = WAV_RATE / 5, ramp = WAV_RATE / 1000;
  EXPECT_LT(Peak(v, on, on + 3), SQUARE_WAVE_AMPLITUDE / 8);
  EXPECT_EQ(Peak(v, on + ramp + 1, off), SQUARE_WAVE_AMPLITUDE);
  EXPECT_GT(Peak(v, off, off + 4), SQUARE_WAVE_AMPLITUDE / 2);
  EXPECT_LT(Peak(v, off + ramp - 4, off + ramp), SQUARE_WAVE_AMPLITUDE / 8);
  EXPECT_EQ(Peak(v, off + ramp + 1, v.size()), 0);

  // A generator started while a tone sounds (the window's audio joining a
  // run) fades in as well.
  auto sounding = Log({{0, 2712}});
  sounding->divisor = 2712;
  SquareWave late = StartSquareWave(*sounding);
  std::vector<int16_t> joined(3);
  RenderSquareWave(&late, *sounding, SECOND, static_cast<double>(SECOND) / WAV_RATE, joined.data(), 3);
  EXPECT_LT(Peak(joined, 0, 3), SQUARE_WAVE_AMPLITUDE / 8);
}

TEST(SquareWaveTest, ToneAboveHearingAveragesOutInsteadOfAliasing) {
  // Divisor 3: about 398 kHz, far above half the sample rate. Point
  // sampling would give full-scale noise; the averaged wave is near zero.
  const auto s = Log({{0, 3}});
  const std::vector<int16_t> v = Render(*s, 0.1);
  for (size_t i = 100; i < v.size(); i++) ASSERT_LT(std::abs(int{v[i]}), SQUARE_WAVE_AMPLITUDE / 20) << i;
}

TEST(SquareWaveTest, PitchChangeDoesNotDipTheLevel) {
  // From 440 Hz to 880 Hz with no silence between: the changeover is as
  // loud as the notes around it (no fade out and in), and the new pitch holds.
  const auto s = Log({{0, 2712}, {SECOND / 2, 1356}});
  const std::vector<int16_t> v = Render(*s, 1.0);
  const size_t change = WAV_RATE / 2, ms = WAV_RATE / 1000;
  EXPECT_GT(Rms(v, change - ms, change + ms), 0.9 * Rms(v, WAV_RATE / 4, WAV_RATE / 4 + 2 * ms));
  EXPECT_NEAR(SignChanges(v, change, WAV_RATE), 880, 2);
}

// ---- Service, until, input ring, WAV capture -------------------------------

class FrontendTest : public ::testing::Test {
 protected:
  MachineScope scope;
  FrontendState& f = TheMachine().frontend;
};

TEST_F(FrontendTest, UntilStopsOnceAndThenIsNoEvent) {
  f.until = 2 * SECOND;
  EXPECT_EQ(FrontendNextEvent(), 2 * SECOND);
  TheMachine().clock.now = 2 * SECOND - 1;
  FrontendService();
  EXPECT_FALSE(f.stopped);
  TheMachine().clock.now = 2 * SECOND;
  FrontendService();
  EXPECT_TRUE(f.stopped);
  EXPECT_TRUE(f.until_passed);
  EXPECT_EQ(FrontendNextEvent(), NEVER);
}

TEST_F(FrontendTest, ScriptEventsApplyWhenDue) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript("1 stick 0.5 -0.5\n1 button 1 down\n2 unplug\n", FRAME, &events, &error));
  std::copy(events.begin(), events.end(), f.script);
  f.script_count = static_cast<uint32_t>(events.size());
  EXPECT_EQ(FrontendNextEvent(), SECOND);
  TheMachine().clock.now = SECOND;
  FrontendService();
  EXPECT_TRUE(TheMachine().gameport.plugged);
  EXPECT_EQ(TheMachine().gameport.axis[0], 500);
  EXPECT_EQ(TheMachine().gameport.axis[1], -500);
  EXPECT_EQ(TheMachine().gameport.buttons, 0x02);
  EXPECT_EQ(FrontendNextEvent(), 2 * SECOND);
  TheMachine().clock.now = 3 * SECOND;
  FrontendService();
  EXPECT_FALSE(TheMachine().gameport.plugged);
  EXPECT_EQ(FrontendNextEvent(), NEVER);
}

TEST_F(FrontendTest, WindowInputIsTakenInOrderAndTheRingRefusesWhenFull) {
  TheMachine().config.frontend = FrontendKind::Window;
  ScriptEvent e{};
  e.action = ScriptAction::ButtonDown;
  e.code = 2;
  ASSERT_TRUE(PushInput(e));
  e.action = ScriptAction::ButtonUp;
  ASSERT_TRUE(PushInput(e));
  e.action = ScriptAction::ButtonDown;
  e.code = 0;
  ASSERT_TRUE(PushInput(e));
  EXPECT_LE(FrontendNextEvent(), TheMachine().clock.now);
  FrontendService();
  EXPECT_EQ(TheMachine().gameport.buttons, 0x01);
  // The next poll is soon, not never.
  EXPECT_GT(FrontendNextEvent(), TheMachine().clock.now);
  EXPECT_LT(FrontendNextEvent(), TheMachine().clock.now + FRAME);

  int pushed = 0;
  while (PushInput(e)) pushed++;
  EXPECT_EQ(pushed, INPUT_RING);
}

TEST_F(FrontendTest, WavCaptureHoldsTheToneWithAFinishedHeader) {
  char path[] = "/tmp/frontend_test_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  uint8_t header[WAV_HEADER_BYTES];
  WavHeader(WAV_RATE, 0, header);
  ASSERT_EQ(write(fd, header, sizeof header), static_cast<ssize_t>(sizeof header));
  f.wav_fd = fd;
  f.wav_wave = StartSquareWave(TheMachine().speaker);
  SpeakerState& s = TheMachine().speaker;
  s.log[s.log_count++] = {SECOND / 2, 1193};  // 1000 Hz for half a second
  s.log[s.log_count++] = {SECOND, 0};
  // Rendered in pieces (as at each frame's end), then finished.
  TheMachine().clock.now = SECOND / 3;
  FrontendOnDisplayEnd();
  TheMachine().clock.now = 3 * SECOND / 2;
  FrontendFinish();
  EXPECT_EQ(f.wav_fd, -1);

  FILE* in = std::fopen(path, "rb");
  ASSERT_NE(in, nullptr);
  std::vector<uint8_t> bytes(1 << 20);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  std::fclose(in);
  unlink(path);
  const uint32_t samples = WAV_RATE * 3 / 2;
  ASSERT_EQ(bytes.size(), WAV_HEADER_BYTES + 2 * samples);
  EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
  auto u32 = [&](size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
  };
  EXPECT_EQ(u32(4), 36 + 2 * samples);
  EXPECT_EQ(u32(24), WAV_RATE);
  EXPECT_EQ(u32(40), 2 * samples);
  std::vector<int16_t> v(samples);
  std::memcpy(v.data(), bytes.data() + WAV_HEADER_BYTES, 2 * samples);
  EXPECT_EQ(SignChanges(v, 0, WAV_RATE / 2), 0);
  EXPECT_NEAR(SignChanges(v, WAV_RATE / 2, WAV_RATE), 1000, 2);
  EXPECT_EQ(SignChanges(v, WAV_RATE + WAV_RATE / 100, samples), 0);
}

TEST_F(FrontendTest, FrameDigestsMarkEachFrameWhosePictureChanged) {
  char path[] = "/tmp/frontend_test_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  f.digest_fd = fd;
  EgaSetMode(0x0D);
  EgaState& e = TheMachine().ega;
  // What happens before the display end of each frame.
  const std::function<void()> frames[] = {
      [] {},                                     // 0: black, the first frame: a line
      [] {},                                     // 1: the same: none
      [&e] { e.plane[0][0] = 0x80; },            // 2: the top left pixel blue
      [&e] { e.plane[1][0x8000] = 0xFF; },       // 3: memory nobody sees: none
      [&e] { e.attr[1] = 0x04; },                // 4: its colour now red
      [&e] { e.shown_start = 0xFFD8; },          // 5: shown a row lower
      [&e] { e.plane[0][0] = 0; e.attr[1] = 0x01; e.shown_start = 0; },  // 6: as at first
  };
  for (uint64_t frame = 0; frame < std::size(frames); frame++) {
    frames[frame]();
    TheMachine().clock.frame = frame;
    FrontendOnDisplayEnd();
  }
  FrontendFinish();
  EXPECT_EQ(f.digest_fd, -1);

  std::ifstream in(path);
  std::vector<uint64_t> listed;
  std::vector<std::string> digests;
  for (std::string frame, digest; in >> frame >> digest;) {
    listed.push_back(std::stoull(frame));
    digests.push_back(digest);
  }
  unlink(path);
  ASSERT_EQ(listed, (std::vector<uint64_t>{0, 2, 4, 5, 6}));
  for (const std::string& d : digests) EXPECT_EQ(d.size(), 16u) << d;
  for (size_t i = 0; i < 4; i++) {
    for (size_t j = i + 1; j < 4; j++) EXPECT_NE(digests[i], digests[j]) << i << " " << j;
  }
  EXPECT_EQ(digests[4], digests[0]);
}

// ---- Picture placement -----------------------------------------------------

TEST(PictureRectTest, FourByThreeCentredAndWholeMultiplesWhenAsked) {
  struct Case {
    int w, h;
    bool integer;
    PictureRect want;
  };
  const Case cases[] = {
      {960, 720, false, {0, 0, 960, 720}},
      {1920, 1080, false, {240, 0, 1440, 1080}},
      {800, 1000, false, {0, 200, 800, 600}},
      // Whole multiples: 5 x 6 is exact 4:3 but too tall; 4 x 5 fits.
      {1920, 1080, true, {320, 40, 1280, 1000}},
      {1600, 1200, true, {0, 0, 1600, 1200}},
      {2240, 1600, true, {0, 0, 2240, 1600}},    // 7 x 8: 4.8% narrow
      // Multiples far from 4:3 (2 x 2 is 16:10, 3 x 4 is 11% tall): the plain fit.
      {960, 720, true, {0, 0, 960, 720}},
      {640, 400, true, {53, 0, 533, 399}},
      {1000, 800, true, {0, 25, 1000, 750}},
      // Smaller than one pixel each: the plain fit.
      {300, 200, true, {17, 0, 266, 199}},
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.w, c.h, c.integer);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h << " " << c.integer;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h << " " << c.integer;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h << " " << c.integer;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h << " " << c.integer;
  }
}

}  // namespace
}  // namespace pc

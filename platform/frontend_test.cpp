// The front-end state served by the running program: the tone generator,
// the WAV capture, the until limit, the input ring, the frame digests, and
// captures cut short by a killed program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/square_wave.h"
#include "platform/wav.h"
#include "testaids/testkit/testkit.h"

namespace pc {
namespace {

constexpr uint64_t FRAME = SUBCLOCKS_PER_SECOND / 60;
constexpr uint64_t SECOND = SUBCLOCKS_PER_SECOND;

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
  // At the square's full level: its partials up to 20 kHz hold all but
  // 1% of its power, and their ripple overshoots the edges by 9% of the
  // step, 18% of the level.
  EXPECT_NEAR(Rms(v, WAV_RATE * 3 / 10, WAV_RATE * 7 / 10), SQUARE_WAVE_AMPLITUDE, 0.01 * SQUARE_WAVE_AMPLITUDE);
  EXPECT_LT(Peak(v, 0, v.size()), 1.2 * SQUARE_WAVE_AMPLITUDE);
  // After the stop and its short fade: silence again.
  for (size_t i = WAV_RATE * 3 / 4 + WAV_RATE / 500; i < v.size(); i++) ASSERT_EQ(v[i], 0) << i;
}

TEST(SquareWaveTest, StartsAndStopsRampInsteadOfJumping) {
  const auto s = Log({{SECOND / 10, 2712}, {SECOND / 5, 0}});
  const std::vector<int16_t> v = Render(*s, 0.3);
  const size_t on = WAV_RATE / 10, off = WAV_RATE / 5, ramp = WAV_RATE / 1000;
  EXPECT_LT(Peak(v, on, on + 3), SQUARE_WAVE_AMPLITUDE / 8);
  EXPECT_GT(Peak(v, on + ramp + 1, off), 0.95 * SQUARE_WAVE_AMPLITUDE);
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

// The level of the tone at `hz` in v[from, to) (Goertzel), as a fraction
// of the wave's amplitude.
double LevelAt(const std::vector<int16_t>& v, size_t from, size_t to, double hz) {
  const double w = 2 * M_PI * hz / WAV_RATE;
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < to; i++) {
    const double s0 = v[i] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  return 2 * std::sqrt(power) / static_cast<double>(to - from) / SQUARE_WAVE_AMPLITUDE;
}

TEST(SquareWaveTest, ToneAboveHearingIsSilence) {
  // The songs write a rest as divisor 30 (39.8 kHz); 40 and 50 are 29.8 and
  // 23.9 kHz. A speaker gives nothing a person hears at these pitches, so
  // nothing may fold down into the audible band either.
  for (uint32_t divisor : {30u, 40u, 50u}) {
    SCOPED_TRACE(divisor);
    const auto s = Log({{0, divisor}});
    const std::vector<int16_t> v = Render(*s, 0.2);
    EXPECT_LT(Rms(v, 0, v.size()), 8.0);
    EXPECT_LE(Peak(v, 0, v.size()), 16);
  }
}

TEST(SquareWaveTest, PartialsAboveHalfTheRateDoNotFoldBack) {
  // Divisor 119: 10 027 Hz. Its third partial, 30 080 Hz, would fold to
  // 44 100 - 30 080 = 14 020 Hz; only the fundamental may sound.
  const auto s = Log({{0, 119}});
  const std::vector<int16_t> v = Render(*s, 0.5);
  const size_t from = WAV_RATE / 100, to = v.size();
  EXPECT_NEAR(LevelAt(v, from, to, 1193182.0 / 119), 4 / M_PI, 0.03);
  EXPECT_LT(LevelAt(v, from, to, 44100 - 3 * 1193182.0 / 119), 0.001);
  // A tone near the top of hearing keeps its pitch and the fundamental's level.
  const auto high = Log({{0, 80}});  // 14 915 Hz
  const std::vector<int16_t> h = Render(*high, 0.5);
  EXPECT_NEAR(LevelAt(h, from, h.size(), 1193182.0 / 80), 4 / M_PI, 0.03);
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

// A WAV capture in a temporary file: open, then read back whole once the
// run is finished.
struct WavFile {
  char path[32] = "/tmp/frontend_test_XXXXXX";
  int fd = mkstemp(path);
  WavFile() {
    uint8_t header[WAV_HEADER_BYTES];
    WavHeader(WAV_RATE, 0, header);
    EXPECT_EQ(write(fd, header, sizeof header), static_cast<ssize_t>(sizeof header));
  }
  ~WavFile() { unlink(path); }
  std::vector<uint8_t> Bytes() const {
    FILE* in = std::fopen(path, "rb");
    std::vector<uint8_t> bytes(1 << 20);
    bytes.resize(in ? std::fread(bytes.data(), 1, bytes.size(), in) : 0);
    if (in) std::fclose(in);
    return bytes;
  }
};

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

std::vector<int16_t> SamplesOf(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> v((bytes.size() - WAV_HEADER_BYTES) / 2);
  std::memcpy(v.data(), bytes.data() + WAV_HEADER_BYTES, 2 * v.size());
  return v;
}

TEST_F(FrontendTest, WavCaptureHoldsTheToneWithAFinishedHeader) {
  WavFile wav;
  ASSERT_GE(wav.fd, 0);
  f.captures.wav_fd = wav.fd;
  f.captures.wav_wave = StartSquareWave(TheMachine().speaker);
  SpeakerState& s = TheMachine().speaker;
  s.log[s.log_count++] = {SECOND / 2, 1193};  // 1000 Hz for half a second
  s.log[s.log_count++] = {SECOND, 0};
  // Rendered in pieces (as at each frame's end), then finished.
  TheMachine().clock.now = SECOND / 3;
  FrontendOnDisplayEnd();
  TheMachine().clock.now = 3 * SECOND / 2;
  FrontendFinish();
  EXPECT_EQ(f.captures.wav_fd, -1);

  const std::vector<uint8_t> bytes = wav.Bytes();
  const uint32_t samples = WAV_RATE * 3 / 2;
  ASSERT_EQ(bytes.size(), WAV_HEADER_BYTES + 2 * samples);
  EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(U32(bytes, 4), 36 + 2 * samples);
  EXPECT_EQ(U32(bytes, 24), WAV_RATE);
  EXPECT_EQ(U32(bytes, 40), 2 * samples);
  const std::vector<int16_t> v = SamplesOf(bytes);
  EXPECT_EQ(SignChanges(v, 0, WAV_RATE / 2), 0);
  EXPECT_NEAR(SignChanges(v, WAV_RATE / 2, WAV_RATE), 1000, 2);
  EXPECT_EQ(SignChanges(v, WAV_RATE + WAV_RATE / 100, samples), 0);
}

TEST_F(FrontendTest, WavOfARunEndedInATonesMiddleEndsWithTheFade) {
  WavFile wav;
  ASSERT_GE(wav.fd, 0);
  f.captures.wav_fd = wav.fd;
  f.captures.wav_wave = StartSquareWave(TheMachine().speaker);
  SpeakerState& s = TheMachine().speaker;
  s.log[s.log_count++] = {0, 2712};  // 440 Hz, still sounding at the end
  TheMachine().clock.now = SECOND / 2;
  FrontendFinish();

  const std::vector<uint8_t> bytes = wav.Bytes();
  const std::vector<int16_t> v = SamplesOf(bytes);
  EXPECT_EQ(U32(bytes, 40), 2 * v.size()) << "the header counts the fade";
  // Half a second of tone, then about a millisecond (44 samples) of fade
  // down to nothing.
  ASSERT_GE(v.size(), WAV_RATE / 2 + 40u);
  ASSERT_LE(v.size(), WAV_RATE / 2 + 48u);
  EXPECT_GT(Peak(v, WAV_RATE / 2 - 100, WAV_RATE / 2), SQUARE_WAVE_AMPLITUDE * 9 / 10);
  EXPECT_EQ(v.back(), 0);
  const size_t tail = WAV_RATE / 2;
  EXPECT_LT(Peak(v, v.size() - 8, v.size()), SQUARE_WAVE_AMPLITUDE / 5);
  EXPECT_LT(Peak(v, tail + 22, v.size()), SQUARE_WAVE_AMPLITUDE * 6 / 10);

  // A run that ends in silence gains nothing.
  WavFile quiet;
  f.captures.wav_fd = quiet.fd;
  f.captures.wav_samples = 0;
  s.log[s.log_count++] = {SECOND / 2, 0};
  f.captures.wav_wave = StartSquareWave(s);
  TheMachine().clock.now = SECOND;
  FrontendFinish();
  EXPECT_EQ(quiet.Bytes().size(), WAV_HEADER_BYTES + 2 * (WAV_RATE / 2) * 2u);
}

TEST_F(FrontendTest, FrameDigestsMarkEachFrameWhosePictureChanged) {
  char path[] = "/tmp/frontend_test_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  f.captures.digest_fd = fd;
  EgaSetMode(0x0D);
  EgaState& e = TheMachine().ega;
  // What happens before the display end of each frame.
  const std::function<void()> frames[] = {
      [] {},                                // 0: black, the first frame: a line
      [] {},                                // 1: the same: none
      [&e] { e.plane[0][0] = 0x80; },       // 2: the top left pixel blue
      [&e] { e.plane[1][0x8000] = 0xFF; },  // 3: memory nobody sees: none
      [&e] { e.attr[1] = 0x04; },           // 4: its colour now red
      [&e] { e.shown_start = 0xFFD8; },     // 5: shown a row lower
      [&e] {
        e.plane[0][0] = 0;
        e.attr[1] = 0x01;
        e.shown_start = 0;
      },  // 6: as at first
  };
  for (uint64_t frame = 0; frame < std::size(frames); frame++) {
    frames[frame]();
    TheMachine().clock.frame = frame;
    FrontendOnDisplayEnd();
  }
  FrontendFinish();
  EXPECT_EQ(f.captures.digest_fd, -1);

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

// A child of this test, killed as a program is killed by a file-size limit:
// in the middle of a capture's write, after part of it is in the file.
void KilledWhileWriting(uint64_t limit, const std::function<void()>& write) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit fsize{limit, limit};
    setrlimit(RLIMIT_FSIZE, &fsize);
    signal(SIGXFSZ, SIG_DFL);
    write();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "not killed while writing: " << status;
}

TEST_F(FrontendTest, AProgramKilledWhileItWritesLeavesTheWavAndTheShotWhole) {
  char path[] = "/tmp/frontend_test_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  uint8_t header[WAV_HEADER_BYTES];
  WavHeader(WAV_RATE, 0, header);
  ASSERT_EQ(write(fd, header, sizeof header), static_cast<ssize_t>(sizeof header));
  f.captures.wav_fd = fd;
  f.captures.wav_wave = StartSquareWave(TheMachine().speaker);
  SpeakerState& s = TheMachine().speaker;
  s.log[s.log_count++] = {SECOND / 4, 1193};  // 1000 Hz from 0.25 to 0.75 seconds
  s.log[s.log_count++] = {3 * SECOND / 4, 0};
  // Killed in the tone, at sample 15000, within its display end at 0.5 s;
  // the one left writes on to 1 s.
  KilledWhileWriting(44 + 2 * 15000 + 1, [] {
    TheMachine().clock.now = SECOND / 2;
    FrontendOnDisplayEnd();
  });
  TheMachine().clock.now = SECOND;
  FrontendFinish();
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  unlink(path);
  ASSERT_EQ(bytes.size(), 44u + 2 * 44100) << "samples twice, or missing";
  auto u32 = [&](size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
  };
  EXPECT_EQ(u32(4), 36u + 2 * 44100);
  EXPECT_EQ(u32(40), 2u * 44100);
  std::vector<int16_t> v(44100);
  std::memcpy(v.data(), bytes.data() + 44, 2 * v.size());
  EXPECT_EQ(SignChanges(v, 0, 11025), 0);
  EXPECT_NEAR(SignChanges(v, 11025, 33075), 1000, 2);
  EXPECT_EQ(SignChanges(v, 33075 + 441, 44100), 0);

  // A shot cut short is taken again by the one left, under its frame's name.
  const testkit::TempDir shots;
  const std::string& dir = shots.path();
  std::snprintf(f.captures.shots_dir, sizeof f.captures.shots_dir, "%s", dir.c_str());
  f.captures.shot_every_frame = true;
  EgaSetMode(0x0D);
  for (int i = 0; i < 8000; i++) TheMachine().ega.plane[i % 4][i] = static_cast<uint8_t>(i * 37);
  KilledWhileWriting(64, [] {
    TheMachine().clock.frame = 3;
    FrontendOnDisplayEnd();
  });
  EXPECT_FALSE(std::filesystem::exists(dir + "/frame-000003.png")) << "a cut picture under the frame's name";
  FrontendAfterProgram();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, (std::vector<std::string>{"frame-000003.png"}));
  testkit::Image image;
  EXPECT_TRUE(testkit::ReadPng(dir + "/frame-000003.png", &image)) << "cut short";
  EXPECT_EQ(f.captures.shots_error, 0);
}

}  // namespace
}  // namespace pc

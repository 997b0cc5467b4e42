// The opener run headless through the launcher with the generated data:
// the presentation's screens in order and for their times, its songs in
// the WAV, the hand-off block, and the scripted ways of choosing, skipping
// and missing files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/joystick.h"
#include "opener/opener_test_support.h"
#include "opener/presentation_tables.h"
#include "platform/gameport.h"
#include "testaids/testkit/testkit.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/formats.h"
#include "tools/mkdata/music.h"

namespace opener {

namespace {

namespace fs = std::filesystem;
using test::Bytes;

constexpr double FRAMES_PER_SECOND = 60.0;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- Running the launcher ---------------------------------------------------

struct PlayedRun {
  int status = -1;  // the launcher's exit status
  bool ended = false;
  uint64_t end_frame = 0;
  int code = -1;
  Bytes handoff;
  uint16_t Word(int at) const { return static_cast<uint16_t>(handoff[at] | handoff[at + 1] << 8); }
};

// The opener started alone, with `script`; `options` add captures or drives.
PlayedRun PlayOpener(const test::TempDir& dir, const std::string& script,
                     const std::vector<std::string>& options = {}) {
  dir.Write("script.txt", script);
  fs::remove(dir / "trace.txt");
  std::vector<std::string> args = {"--headless", "--program",       "opener",  "--script", dir / "script.txt",
                                   "--trace",    dir / "trace.txt", "--until", "200"};
  args.insert(args.end(), options.begin(), options.end());
  PlayedRun run;
  const testkit::Outcome played = testkit::Play(args);
  run.status = played.code;
  EXPECT_TRUE(run.status == 0 || run.status == 124) << "play ended with " << run.status << ": " << played.output;
  for (const testkit::TraceRecord& r : testkit::ReadTrace(dir / "trace.txt")) {
    if (r.start || r.name != "opener") continue;
    run.ended = true;
    run.end_frame = r.frame;
    run.code = r.code;
    for (size_t i = 0; i + 1 < r.handoff.size(); i += 2) {
      run.handoff.push_back(static_cast<uint8_t>(std::stoi(r.handoff.substr(i, 2), nullptr, 16)));
    }
  }
  return run;
}

// The results of a run that ended by itself with the keyboard chosen.
void ExpectKeyboardBlock(const PlayedRun& run, uint16_t frame_clocks = 19885) {
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.code, 0);
  ASSERT_EQ(run.handoff.size(), 18u);
  EXPECT_EQ(run.Word(2), 0);  // joy_centre_x
  EXPECT_EQ(run.Word(4), 0);  // joy_centre_y
  EXPECT_EQ(run.Word(16), frame_clocks);
}

// A copy of the data set (and the program) without some files.
void CopyDisk(const test::TempDir& to, std::initializer_list<const char*> leave_out) {
  for (const auto& entry : fs::directory_iterator(DISK1_DIR)) {
    const std::string name = entry.path().filename().string();
    bool left_out = false;
    for (const char* l : leave_out) left_out |= name == l;
    if (!left_out) fs::copy_file(entry.path(), to.path() + "/" + name);
  }
}

constexpr const char* CHOOSE_KEYBOARD = "1.0 tap 1\n";

// The plain run: the keyboard chosen at 1 s, nothing else.
uint64_t BaselineEnd() {
  static const uint64_t end = [] {
    test::TempDir dir;
    return PlayOpener(dir, CHOOSE_KEYBOARD).end_frame;
  }();
  return end;
}

// ---- Pictures ---------------------------------------------------------------

using Pixels = std::vector<uint8_t>;  // 320 x 200 colour numbers

constexpr uint8_t EGA_RGB[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// A screenshot as colour numbers (0xFF where no colour of the palette matches).
Pixels ReadShot(const std::string& path) {
  testkit::Image image;
  if (!testkit::ReadPng(path, &image) || image.w != 320 || image.h != 200) return {};
  const std::vector<uint8_t>& rgb = image.rgb;
  // Every channel of the palette is 00h, 55h, AAh or FFh.
  uint8_t colour_of[64];
  std::fill(std::begin(colour_of), std::end(colour_of), 0xFF);
  for (uint8_t c = 0; c < 16; c++)
    colour_of[EGA_RGB[c][0] / 0x55 * 16 + EGA_RGB[c][1] / 0x55 * 4 + EGA_RGB[c][2] / 0x55] = c;
  Pixels pixels(320 * 200, 0xFF);
  for (size_t i = 0; i < pixels.size(); i++) {
    const uint8_t* p = &rgb[3 * i];
    if (p[0] % 0x55 == 0 && p[1] % 0x55 == 0 && p[2] % 0x55 == 0)
      pixels[i] = colour_of[p[0] / 0x55 * 16 + p[1] / 0x55 * 4 + p[2] / 0x55];
  }
  return pixels;
}

mkdata::Canvas DataPicture(const char* name, int planes) {
  const Bytes file = ReadFile(fs::path(DISK1_DIR) / name);
  const int kinds[] = {planes};
  return mkdata::CanvasOf(mkdata::DecodePack(file, kinds).at(0));
}

mkdata::Canvas DataScreen(const char* name) {
  const Bytes image = mkdata::DecodeCmp(ReadFile(fs::path(DISK1_DIR) / name));
  mkdata::Picture screen{40, 200, 4, Bytes(image.begin() + 4, image.end())};
  return mkdata::CanvasOf(screen);
}

Pixels PixelsOf(const mkdata::Canvas& c) {
  Pixels pixels(320 * 200);
  for (int y = 0; y < 200; y++) {
    for (int x = 0; x < 320; x++) pixels[y * 320 + x] = c.At(x, y);
  }
  return pixels;
}

// What the player is to see, as the presentation's script gives it: the
// credit screens' pictures (numbers 1 to 27) at their top-left corners in
// drawing order, the fridge layouts, and the closing frames.
struct Placed {
  int picture, x, y;
};
const std::vector<Placed> CREDIT_SCREEN_PICTURES[8] = {
    {{8, 94, 50}, {24, 20, 93}},
    {{11, 89, 37}, {13, 90, 81}, {1, 142, 116}, {24, 23, 153}},
    {{27, 94, 31}, {22, 60, 71}, {1, 150, 109}, {19, 54, 149}},
    {{5, 105, 32}, {1, 145, 72}, {4, 82, 112}, {13, 88, 152}},
    {{23, 60, 64}, {17, 94, 115}},
    {{26, 82, 47}, {6, 140, 84}, {16, 75, 126}},
    {{21, 63, 22}, {12, 65, 50}, {20, 94, 78}, {25, 57, 106}, {18, 90, 134}, {10, 64, 162}},
    {{21, 68, 17}, {14, 66, 42}, {15, 98, 67}, {3, 138, 92}, {2, 58, 117}, {9, 45, 142}, {7, 30, 167}},
};
// Fridge parts (1 to 5) at their corners, in drawing order.
const std::vector<Placed> FRIDGE_A = {{3, 144, 109}, {4, 144, 101}, {5, 0, 134}, {1, 0, 0}};
const std::vector<Placed> FRIDGE_B = {{3, 144, 109}, {4, 144, 101}, {5, 0, 134}, {2, 0, 0}};
struct Frame {
  bool layout_a;  // else layout b (frame 1: the shown scene with part 2 over it, the same picture)
  int balloon, figure, figure_x;
};
constexpr Frame CLOSING_FRAMES_SEEN[5] = {
    {false, 0, 0, 132}, {true, 1, 1, 132}, {false, 1, 2, 132}, {false, 0, 3, 144}, {true, 2, 4, 144}};
constexpr int BALLOON_AT_X = 116, BALLOON_AT_Y = 10, FIGURE_AT_Y = 32;

// A credit screen over the brick wall, or over black when the wall is missing.
Pixels CreditScreenPixels(int screen, bool brick = true) {
  mkdata::Canvas c = brick ? DataScreen(BRICK_FILE) : mkdata::Canvas(320, 200, 0);
  for (const Placed& e : CREDIT_SCREEN_PICTURES[screen]) c.Draw(DataPicture(CREDIT_FILES[e.picture - 1], 5), e.x, e.y);
  return PixelsOf(c);
}

mkdata::Canvas FridgeScene(const std::vector<Placed>& layout) {
  const Bytes file = ReadFile(fs::path(DISK1_DIR) / FRIDGE_FILE);
  const int kinds[] = {4};
  const std::vector<mkdata::Picture> parts = mkdata::DecodePack(file, kinds);
  mkdata::Canvas c(320, 200, mkdata::WHITE);
  for (const Placed& step : layout) c.Draw(mkdata::CanvasOf(parts.at(step.picture - 1)), step.x, step.y);
  return c;
}

Pixels ClosingFrameScreen(int k) {
  const Frame& frame = CLOSING_FRAMES_SEEN[k];
  mkdata::Canvas c = FridgeScene(frame.layout_a ? FRIDGE_A : FRIDGE_B);
  c.Draw(DataPicture(BALLOON_FILES[frame.balloon], 5), BALLOON_AT_X, BALLOON_AT_Y);
  const mkdata::Canvas figure = DataPicture(FIGURE_FILES[frame.figure], 1);
  for (int y = 0; y < figure.height(); y++) {
    for (int x = 0; x < figure.width(); x++) {
      const int sx = frame.figure_x + x, sy = FIGURE_AT_Y + y;
      if (figure.At(x, y) == mkdata::WHITE) c.Set(sx, sy, static_cast<uint8_t>(15 - c.At(sx, sy)));
    }
  }
  return PixelsOf(c);
}

// Runs of identical screenshots at least `min_frames` long.
struct Still {
  uint64_t first, last;
  std::string file;
  uint64_t Frames() const { return last - first + 1; }
};

std::vector<Still> Stills(const std::string& shots, uint64_t min_frames) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(shots)) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  std::vector<Still> all;
  Bytes previous;
  for (const std::string& file : files) {
    const uint64_t frame = std::stoull(fs::path(file).stem().string().substr(6));
    Bytes bytes = ReadFile(file);
    if (!all.empty() && bytes == previous) {
      all.back().last = frame;
    } else {
      all.push_back({frame, frame, file});
      previous = std::move(bytes);
    }
  }
  std::vector<Still> stills;
  for (const Still& s : all) {
    if (s.Frames() >= min_frames) stills.push_back(s);
  }
  return stills;
}

// ---- Sound ------------------------------------------------------------------

struct Sound {
  double start, end;  // seconds
};

std::vector<int16_t> ReadWav(const std::string& path) {
  const Bytes bytes = ReadFile(path);
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
  return samples;
}

// Stretches of sound: 10 ms windows with a tone, silences shorter than
// `gap` (between the notes of a tune) bridged.
std::vector<Sound> Sounds(const std::vector<int16_t>& samples, double gap) {
  constexpr int WINDOW = 441;
  std::vector<Sound> sounds;
  for (size_t w = 0; w * WINDOW < samples.size(); w++) {
    int16_t peak = 0;
    for (size_t i = w * WINDOW; i < std::min(samples.size(), (w + 1) * WINDOW); i++)
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(samples[i])));
    if (peak < 1000) continue;
    const double start = w * 0.01, end = start + 0.01;
    if (!sounds.empty() && start - sounds.back().end < gap) {
      sounds.back().end = end;
    } else {
      sounds.push_back({start, end});
    }
  }
  return sounds;
}

// The tone's frequency from the sign changes in a stretch.
double Frequency(const std::vector<int16_t>& samples, double start, double seconds) {
  const size_t from = static_cast<size_t>(start * 44100), to = static_cast<size_t>((start + seconds) * 44100);
  int changes = 0;
  for (size_t i = from + 1; i < to && i < samples.size(); i++) changes += (samples[i] >= 0) != (samples[i - 1] >= 0);
  return changes / 2.0 / seconds;
}

double FirstNoteHz(const char* song_file) {
  const std::vector<mkdata::SongNote> song =
      mkdata::DecodeSong(mkdata::DecodePacked(ReadFile(fs::path(DISK1_DIR) / song_file)));
  return 1193182.0 / song.at(0).divisor;
}

// ---- The whole presentation -----------------------------------------------------

TEST(OpenerRunTest, WholePresentationInOrderForItsTimesWithItsSongs) {
  test::TempDir dir;
  const std::string shots = dir.path() + "/shots", wav = dir.path() + "/opener.wav";
  fs::create_directory(shots);
  const PlayedRun run = PlayOpener(dir, CHOOSE_KEYBOARD, {"--shot-every-frame", "--shots", shots, "--wav", wav});
  ExpectKeyboardBlock(run);

  struct Expected {
    std::string name;
    Pixels pixels;
    uint64_t min_frames, max_frames;
  };
  std::vector<Expected> expected = {
      {"first opening picture", PixelsOf(DataScreen(FIRST_OPENING_FILE)), 300, 305},
      {"second opening picture", PixelsOf(DataScreen(SECOND_OPENING_FILE)), 300, 305},
      {"title", PixelsOf(DataScreen(TITLE_FILE)), 537, 543},
      // The brick's scroll comes out of the first screen's 7 seconds.
      {"credit screen 1", CreditScreenPixels(0), 310, 322},
  };
  for (int s = 1; s < 8; s++)
    expected.push_back({"credit screen " + std::to_string(s + 1), CreditScreenPixels(s), 358, 362});
  expected.push_back({"fridge", PixelsOf(FridgeScene(FRIDGE_A)), 294, 302});
  for (int k = 0; k < 4; k++) expected.push_back({"frame " + std::to_string(k + 1), ClosingFrameScreen(k), 418, 422});
  expected.push_back({"frame 5", ClosingFrameScreen(4), 300, 900});

  const std::vector<Still> stills = Stills(shots, 200);
  ASSERT_EQ(stills.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_TRUE(ReadShot(stills[i].file) == expected[i].pixels) << stills[i].file;
    EXPECT_GE(stills[i].Frames(), expected[i].min_frames);
    EXPECT_LE(stills[i].Frames(), expected[i].max_frames);
  }
  // Between them only scrolls (100 frames) and flips.
  EXPECT_NEAR(stills[1].first - stills[0].last, 101, 3);
  EXPECT_NEAR(stills[4].first - stills[3].last, 1, 2);

  // The title song from the end of the title's scroll to the closing scene,
  // silence while the fridge scrolls in, then the closing song to the end
  // of frame 5; no sound before, between or after.
  const std::vector<int16_t> samples = ReadWav(wav);
  const std::vector<Sound> sounds = Sounds(samples, 0.05);
  ASSERT_EQ(sounds.size(), 2u);
  const Still& title = stills[2];
  const Still& last_credit = stills[10];
  const Still& fridge = stills[11];
  const Still& frame5 = stills.back();
  EXPECT_NEAR(sounds[0].start, title.first / FRAMES_PER_SECOND, 0.1);
  EXPECT_NEAR(sounds[0].end, (last_credit.last + 1) / FRAMES_PER_SECOND, 0.1);
  EXPECT_NEAR(sounds[1].start, fridge.first / FRAMES_PER_SECOND, 0.1);
  EXPECT_NEAR(sounds[1].end, (frame5.last + 1) / FRAMES_PER_SECOND, 0.1);
  EXPECT_GT(fridge.first - last_credit.last, 95u);  // the silent scroll
  EXPECT_NEAR(Frequency(samples, sounds[0].start + 0.02, 0.08), FirstNoteHz(TITLE_SONG_FILE), 10);
  EXPECT_NEAR(Frequency(samples, sounds[1].start + 0.02, 0.08), FirstNoteHz(CLOSING_SONG_FILE), 10);
  // The end: the picture scrolls away to black.
  EXPECT_NEAR(run.end_frame - frame5.last, 101, 3);
}

TEST(OpenerRunTest, MeasuresSeventyFramesASecond) {
  test::TempDir dir;
  ExpectKeyboardBlock(PlayOpener(dir, "1.0 tap 1\nf700 tap space\n", {"--refresh", "70"}), 17044);
}

// ---- Choices, skips and missing files -------------------------------------------

// The centres the levels read from a stick at rest in the middle.
std::pair<uint16_t, uint16_t> CentredStickCounts() {
  pc::MachineScope scope;
  pc::TheMachine().pit.channel[0].running = false;
  pc::SetStick(true, 0, 0);
  ReadJoystick();
  return {joy_x, joy_y};
}

TEST(OpenerRunTest, ScriptedChoicesAndSkips) {
  const uint64_t baseline = BaselineEnd();
  ASSERT_GT(baseline, 7000u);
  // The button let go before the presentation polls it (loading takes no time here).
  constexpr const char* STICK_CHOSEN = "0.5 stick 0 0\n1.0 tap 2\n1.2 button 0 down\n1.21 button 0 up\n";
  struct Case {
    const char* name;
    std::string script;
    bool joystick;
    // The end, from the press (or from the plain run's end when press is 0).
    uint64_t press;
    int64_t min_after, max_after;
  };
  const Case cases[] = {
      {"key 1", CHOOSE_KEYBOARD, false, 0, 0, 0},
      {"other keys first", "0.6 tap a\n0.7 tap 3\n0.8 tap esc\n0.9 tap space\n1.0 tap enter\n3.0 tap 1\n", false, 0,
       120, 120},
      {"key 2, no stick", "1.0 tap 2\n", false, 0, 0, 12},
      {"key 2, stick centred and the button", STICK_CHOSEN, true, 0, 12, 18},
      // A skip ends the presentation at its next check, then the picture scrolls away (100 frames).
      {"space on the title", std::string(CHOOSE_KEYBOARD) + "f1200 tap space\n", false, 1200, 100, 104},
      {"space on credit screen 3", std::string(CHOOSE_KEYBOARD) + "f2460 tap space\n", false, 2460, 100, 104},
      {"space on the fridge", std::string(CHOOSE_KEYBOARD) + "f4700 tap space\n", false, 4700, 100, 104},
      {"space on frame 3", std::string(CHOOSE_KEYBOARD) + "f5820 tap space\n", false, 5820, 100, 104},
      {"space while frame 5 waits for the song", std::string(CHOOSE_KEYBOARD) + "f6720 tap space\n", false, 0, 0, 0},
      {"fire, keyboard chosen", std::string(CHOOSE_KEYBOARD) + "0.5 stick 0 0\n30 button 0 down\n30.3 button 0 up\n",
       false, 0, 0, 0},
      {"fire, joystick chosen", std::string(STICK_CHOSEN) + "30 button 0 down\n30.3 button 0 up\n", true, 1800, 100,
       104},
  };
  const auto [centre_x, centre_y] = CentredStickCounts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const PlayedRun run = PlayOpener(dir, c.script);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.handoff.size(), 18u);
    EXPECT_EQ(run.Word(16), 19885);
    if (c.joystick) {
      EXPECT_NEAR(run.Word(2), centre_x, 2);
      EXPECT_NEAR(run.Word(4), centre_y, 2);
    } else {
      EXPECT_EQ(run.Word(2), 0);
      EXPECT_EQ(run.Word(4), 0);
    }
    const int64_t after = static_cast<int64_t>(run.end_frame) - static_cast<int64_t>(c.press == 0 ? baseline : c.press);
    EXPECT_GE(after, c.min_after);
    EXPECT_LE(after, c.max_after);
  }
}

TEST(OpenerRunTest, SpaceOnTheFirstPictureStillScrollsInTheSecondAndTheTitle) {
  test::TempDir dir;
  const std::string shots = dir.path() + "/shots";
  fs::create_directory(shots);
  const PlayedRun run =
      PlayOpener(dir, std::string(CHOOSE_KEYBOARD) + "f240 tap space\n", {"--shot-every-frame", "--shots", shots});
  ExpectKeyboardBlock(run);
  // Each shown only between two scrolls, without its wait.
  const std::vector<Still> stills = Stills(shots, 1);
  const Pixels second = PixelsOf(DataScreen(SECOND_OPENING_FILE)), title = PixelsOf(DataScreen(TITLE_FILE));
  int seen_second = 0, seen_title = 0;
  for (const Still& s : stills) {
    if (s.first < 240) continue;
    const Pixels shot = ReadShot(s.file);
    if (shot == second) seen_second += static_cast<int>(s.Frames());
    if (shot == title) seen_title += static_cast<int>(s.Frames());
  }
  EXPECT_GE(seen_second, 1);
  EXPECT_LE(seen_second, 4);
  EXPECT_GE(seen_title, 1);
  EXPECT_LE(seen_title, 4);
  EXPECT_NEAR(static_cast<double>(run.end_frame) - 240, 305, 8);  // two scrolls in, one out
}

TEST(OpenerRunTest, MissingBrickWallDrawsEachCreditScreenOverBlack) {
  test::TempDir a;
  CopyDisk(a, {BRICK_FILE});
  const std::string shots = a.path() + "/shots";
  fs::create_directory(shots);
  const PlayedRun run =
      PlayOpener(a, CHOOSE_KEYBOARD, {"--drive", "A=" + a.path(), "--shot-every-frame", "--shots", shots});
  ExpectKeyboardBlock(run);
  // The empty buffer is drawn as the wall: no title and no earlier credits show through.
  const std::vector<Still> stills = Stills(shots, 200);
  ASSERT_GE(stills.size(), 3u + CREDIT_SCREENS);
  for (int s = 0; s < CREDIT_SCREENS; s++) {
    SCOPED_TRACE("credit screen " + std::to_string(s + 1));
    EXPECT_TRUE(ReadShot(stills[3 + s].file) == CreditScreenPixels(s, false)) << stills[3 + s].file;
  }
}

TEST(OpenerRunTest, SongMissingOnDriveAIsFoundOnDriveB) {
  test::TempDir a, b;
  CopyDisk(a, {TITLE_SONG_FILE});
  fs::copy_file(fs::path(DISK1_DIR) / TITLE_SONG_FILE, b.path() + "/" + TITLE_SONG_FILE);
  const std::string wav = a.path() + "/opener.wav";
  const PlayedRun run =
      PlayOpener(a, CHOOSE_KEYBOARD, {"--drive", "A=" + a.path(), "--drive", "B=" + b.path(), "--wav", wav});
  ExpectKeyboardBlock(run);
  EXPECT_EQ(run.end_frame, BaselineEnd());  // no key was waited for
  const std::vector<Sound> sounds = Sounds(ReadWav(wav), 0.05);
  ASSERT_EQ(sounds.size(), 2u);  // no bell: the title song and the closing song
}

TEST(OpenerRunTest, MissingPicturesRingOnceEachAndThePresentationGoesOn) {
  test::TempDir a;
  CopyDisk(a, {FIRST_OPENING_FILE, "credit05.raw", "ebaloon1.ibm", "ew2.ibm"});
  const std::string wav = a.path() + "/opener.wav";
  const PlayedRun run = PlayOpener(a, CHOOSE_KEYBOARD, {"--drive", "A=" + a.path(), "--wav", wav});
  ExpectKeyboardBlock(run);
  EXPECT_NEAR(run.end_frame, BaselineEnd() + 4 * 0.125 * FRAMES_PER_SECOND, 1);  // the bells' time only
  // The bells, one after another while the files load: four eighths of a second at the bell's pitch.
  const std::vector<int16_t> samples = ReadWav(wav);
  const std::vector<Sound> sounds = Sounds(samples, 0.05);
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_NEAR(sounds[0].end - sounds[0].start, 4 * 0.125, 0.02);
  EXPECT_NEAR(Frequency(samples, sounds[0].start + 0.02, 0.1), 1193182.0 / 1491, 10);
}

}  // namespace

}  // namespace opener

// The window under a virtual X server, as a player meets it: the
// picture's shape (windowed, whole multiples, fullscreen, larger than the
// screen) and the speaker, a machine without sound, held keys when the
// focus goes, the ends of a level from outside (a close, a destroy, the
// display's connection lost), and a gamepad (a virtual one, driven from
// the test) in the opener and in the street level. Skipped without Xvfb
// and import; those that press keys or find the window also without
// xdotool.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/launcher_test_support.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using namespace launcher_test;

bool HasCommand(const char* name) { return RunShell(std::string("command -v ") + name + " >/dev/null").code == 0; }

// Leak checks are off for play: the X and GL libraries leak at exit.
std::string Play(const std::string& args) { return "ASAN_OPTIONS=detect_leaks=0 " + Quote(PLAY_EXE) + " " + args; }

// Runs `script` (sh) under a virtual X server of the given size, its own:
// the server picks a free display itself, so tests beside each other do
// not race for one. In the script $WIN waits for the window and prints its
// id once it is on the screen (before that it cannot take the focus, and
// keys sent to it are lost), $ENDED waits for play ($1) to end (then ends
// it) and reports its exit, $P is what runs play and $XPID is the
// server's process.
Outcome UnderX(const std::string& script, const char* screen = "1024x768") {
  const std::string helpers =
      "WIN() { for i in $(seq 600); do "
      "w=$(xdotool search --onlyvisible --name '^townride$' 2>/dev/null | head -1); "
      "[ -n \"$w\" ] && { echo $w; return; }; sleep 0.1; done; }; "
      "ENDED() { for i in $(seq 1200); do kill -0 $1 2>/dev/null || break; sleep 0.1; done; "
      "kill $1 2>/dev/null; wait $1; }; ";
  TempDir x;
  const std::string number = Quote(x / "display"), log = Quote(x / "log");
  // No reset when the last client leaves ($WIN's searches): a client that
  // connects meanwhile is turned away.
  const std::string server = "Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 " +
                             Quote(std::string(screen) + "x24") + " 3>" + number + " 2>" + log + " & XPID=$!; ";
  const std::string ready = "for i in $(seq 600); do [ -s " + number +
                            " ] && break; kill -0 $XPID || break; sleep 0.1; done; [ -s " + number +
                            " ] || { echo 'Xvfb did not start:'; cat " + log + "; exit 99; }; ";
  return RunShell("(" + server + ready + "export DISPLAY=:$(cat " + number + ") XPID; sh -c " +
                  Quote(helpers + script) + "; r=$?; kill $XPID 2>/dev/null; wait $XPID; exit $r)");
}

#define NEEDS_X()                                                 \
  if (!HasCommand("Xvfb") || !HasCommand("import")) {             \
    GTEST_SKIP() << "needs Xvfb (xvfb) and import (imagemagick)"; \
  }
#define NEEDS_X_AND_XDOTOOL() \
  NEEDS_X();                  \
  if (!HasCommand("xdotool")) GTEST_SKIP() << "needs xdotool";

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
  int w() const { return x1 - x0 + 1; }
  int h() const { return y1 - y0 + 1; }
};

template <typename Test>
Box Bounds(const Image& image, Test test) {
  Box b;
  for (int y = 0; y < image.h; y++) {
    for (int x = 0; x < image.w; x++) {
      if (!test(image.At(x, y))) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b;
}

TEST(WindowTest, PictureKeepsFourByThreeAndTheSpeakerPlaysWithoutAGap) {
  NEEDS_X_AND_XDOTOOL();
  struct Case {
    const char* args;
    const char* screen;
    int picture_w, picture_h;
  };
  const Case cases[] = {
      {"--scale 2", "2048x1536", 640, 480},
      // The default size with whole multiples: none near 4:3 fits 960 x 720.
      {"--integer-scale", "2048x1536", 960, 720},
      // A large window keeps the renderer busy; the sound must not wait for it.
      {"--scale 6", "2048x1536", 1920, 1440},
      // No window manager here: the window itself takes the whole screen.
      {"--fullscreen", "2048x1536", 2048, 1536},
      // 1600 x 1200 does not fit: the largest 4:3 window that does.
      {"--scale 5", "1280x1024", 1280, 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TempDir dir;
    AddProgram(dir, TESTPROG_PICTURE, "picture");
    // The program draws at once and runs three seconds (paced to the wall
    // clock in a window); screenshots are taken meanwhile, and the fullest
    // is checked (a loaded machine may show the window late). SDL's disk
    // driver stands in for a sound card and records what the window plays.
    const std::string play = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + dir / "audio.raw" + " " +
                             Play("--program picture --drive A=" + dir.path() + " " + c.args);
    // Shots from when the window is on the screen, one after another: on a
    // loaded machine each takes a while, and the program's three seconds
    // hold only a few. Uncompressed, they take less.
    const std::string shots =
        "w=$(WIN); i=0; while kill -0 $p 2>/dev/null; do i=$((i+1)); import -window root -quality "
        "0 " +
        dir.path() + "/screen-$i.png; sleep 0.1; done";
    const Outcome run = UnderX(play + " & p=$!; " + shots + "; wait $p", c.screen);
    EXPECT_EQ(run.code, 0) << run.output;
    Image screen;
    size_t best = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      Image shot;
      if (entry.path().filename().string().rfind("screen-", 0) != 0 || !ReadPng(entry.path(), &shot)) continue;
      size_t shown = 0;
      for (int y = 0; y < shot.h; y++) {
        for (int x = 0; x < shot.w; x++) shown += IsGreen(shot.At(x, y)) || IsRed(shot.At(x, y));
      }
      if (shown > best) {
        best = shown;
        screen = shot;
      }
    }
    ASSERT_GT(best, 0u) << "no screenshot shows the picture: " << run.output;
    // The picture fills the window at 4:3; the square's 96 x 96
    // pixels are 0.3 of its width and 0.48 of its height.
    const Box picture = Bounds(screen, [](const uint8_t* p) { return IsGreen(p) || IsRed(p); });
    EXPECT_NEAR(picture.w(), c.picture_w, 2);
    EXPECT_NEAR(picture.h(), c.picture_h, 2);
    EXPECT_NEAR(static_cast<double>(picture.w()) / picture.h(), 4.0 / 3.0, 0.04);
    const Box square = Bounds(screen, IsRed);
    EXPECT_NEAR(square.w(), 0.3 * picture.w(), 2);
    EXPECT_NEAR(square.h(), 0.48 * picture.h(), 3);
    EXPECT_NEAR(square.x0 - picture.x0, 0.125 * picture.w(), 2);
    EXPECT_NEAR(square.y0 - picture.y0, 0.25 * picture.h(), 3);

    // Half a second of 1000 Hz, clean, then silence. (The disk driver keeps
    // time loosely, so the length is only roughly that.)
    const std::string raw = ReadText(dir / "audio.raw");
    std::vector<int16_t> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.data(), 2 * samples.size());
    size_t first = samples.size(), last = 0;
    int peak = 0;
    for (size_t i = 0; i < samples.size(); i++) {
      if (samples[i] == 0) continue;
      first = std::min(first, i);
      last = i;
      peak = std::max(peak, std::abs(int{samples[i]}));
    }
    ASSERT_LT(first, last) << "no sound recorded";
    EXPECT_NEAR((last - first) / 44100.0, 0.5, 0.1);
    EXPECT_LE(peak, 8192 * 12 / 10);  // the band-limited edge overshoots
    EXPECT_LT(std::abs(int{samples[first]}), 8192 / 8) << "the tone starts with a click";
    int changes = 0, last_sign = 0;
    size_t quiet = 0, longest_quiet = 0;
    for (size_t i = first; i <= last; i++) {
      const int sign = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
      if (sign != 0 && last_sign != 0 && sign != last_sign) changes++;
      if (sign != 0) last_sign = sign;
      quiet = std::abs(int{samples[i]}) < peak / 4 ? quiet + 1 : 0;
      longest_quiet = std::max(longest_quiet, quiet);
    }
    EXPECT_NEAR(changes / 2.0 / ((last - first) / 44100.0), 1000, 10);
    // Past the 1 ms fade in and out, a square wave is never near 0 for
    // more than its edge: a gap of 0.5 ms would be a click.
    EXPECT_LT(longest_quiet, 50u) << "a gap of " << longest_quiet << " samples";
  }
}

TEST(WindowTest, NoSoundCardGivesOneLineAndThePictureStillPlays) {
  NEEDS_X();
  TempDir dir;
  AddProgram(dir, TESTPROG_PICTURE, "picture");
  // ALSA with a card that is not there, as on a machine without sound.
  const Outcome run = UnderX("SDL_AUDIODRIVER=alsa ALSA_CARD=9 " +
                             Play("--program picture --drive A=" + dir.path() + " --trace " + dir / "trace.txt"));
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output.rfind("play: no sound: ", 0), 0u) << run.output;
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
  EXPECT_NE(ReadText(dir / "trace.txt").find(" end picture code=0 "), std::string::npos);
}

// Starts the street level (keyboard, 60 Hz) with every capture.
std::string StreetLevel(const TempDir& dir) {
  return Play("--program streets --drive A=" DISK1_DIR " --handoff 00000000000000000000000000000000AD4D --trace " +
              dir / "trace.txt" + " --wav " + dir / "out.wav" + " --shots " + dir / "shots");
}

TEST(WindowTest, EveryEndFromOutsideMidLevelFinishesTheCapturesAndSaysWhatHappened) {
  NEEDS_X_AND_XDOTOOL();
  struct Case {
    const char* how;
    std::string command;
    int code;
    const char* says;  // after the line about the missing sound card
  };
  const Case cases[] = {
      {"close", Quote(XWINDOW_EXE) + " close townride", 0, ""},
      {"destroy", Quote(XWINDOW_EXE) + " destroy townride", 0, ""},
      // The window's client killed (xdotool windowkill), the X server gone.
      {"client killed", "xdotool windowkill $w", 2, "play: the connection to the display was lost\n"},
      {"server gone", "kill $XPID", 2, "play: the connection to the display was lost\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    // Without a sound card nothing else wakes the window. The end comes
    // three seconds into the level, when the WAV holds that much
    // (44 + 3 x 88200 bytes).
    const Outcome run = UnderX("SDL_AUDIODRIVER=alsa ALSA_CARD=9 " + StreetLevel(dir) + " & p=$!; w=$(WIN); " +
                               "for i in $(seq 1200); do [ $(stat -c %s " + Quote(dir / "out.wav") +
                               " 2>/dev/null || echo 0) -ge 264644 ] && break; sleep 0.1; done; "
                               "t=$(date +%s%N); " +
                               c.command +
                               "; ENDED $p; r=$?; "
                               "echo $((($(date +%s%N) - t) / 1000000)) > " +
                               Quote(dir / "ms") + "; exit $r");
    EXPECT_EQ(run.code, c.code) << run.output;
    const size_t first_line = run.output.find('\n');
    ASSERT_EQ(run.output.rfind("play: no sound: ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.substr(first_line + 1), c.says) << run.output;
    // At once, not when some wait of the window's library runs out (3 s).
    EXPECT_LE(std::atoi(ReadText(dir / "ms").c_str()), 1500) << ReadText(dir / "ms");

    const std::string trace = ReadText(dir / "trace.txt");
    EXPECT_EQ(trace.rfind("0 start streets\n", 0), 0u) << trace;
    const size_t end = trace.find(" end streets code=");
    ASSERT_NE(end, std::string::npos) << trace;
    const std::string wav = ReadText(dir / "out.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_EQ(U32(wav, 40), wav.size() - 44);
    EXPECT_GT((wav.size() - 44) / 2 / 44100.0, 3.0);  // it ran into the level
    // The shot at exit is of the frame the level ended in.
    char shot[32];
    std::snprintf(shot, sizeof shot, "shots/frame-%06d.png", std::atoi(trace.c_str() + trace.rfind('\n', end) + 1));
    Image image;
    EXPECT_TRUE(ReadPng(dir / shot, &image)) << shot << " in " << trace;
  }
}

TEST(WindowTest, KeysHeldWhenTheFocusGoesAreReleased) {
  NEEDS_X_AND_XDOTOOL();
  // The program ends on Esc with the scan code of a key still down (A is 1Eh).
  struct Case {
    const char* name;
    const char* meanwhile;
    int code;
  };
  const Case cases[] = {
      {"focus kept: A is still held", "", 0x1E},
      // Root takes the focus; A comes up where the window cannot see it.
      {"focus lost: A was let go",
       "xdotool windowfocus --sync $(xwininfo -root | awk '/Window id/ {print $4}'); "
       "sleep 0.5; xdotool keyup a; sleep 0.3; xdotool windowfocus --sync $w; ",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    AddProgram(dir, TESTPROG_HELD, "held");
    // Keys go in once the program runs: it takes its first key then (a
    // key taken before it set its handler would never be in its table).
    const Outcome run = UnderX("SDL_AUDIODRIVER=dummy " +
                               Play("--program held --drive A=" + dir.path() + " --trace " + dir / "trace.txt") +
                               " & p=$!; w=$(WIN); xdotool windowfocus --sync $w; for i in $(seq 600); do grep -q "
                               "'start held' " +
                               Quote(dir / "trace.txt") +
                               " && break; sleep 0.1; done; sleep 0.5; "
                               "xdotool keydown a; sleep 0.5; " +
                               c.meanwhile +
                               "sleep 0.5; xdotool key Escape; "
                               "ENDED $p; r=$?; xdotool keyup a; exit $r");
    EXPECT_EQ(run.code, c.code) << run.output;
  }
}

// Shell helpers that follow the program's own clock by its shots (one a
// frame, in `shot_dir`): LAST is the newest shot, NOW its frame, and AT N
// waits until the program is at frame N (or play, $p, has ended). A
// loaded machine runs the program late; steps taken at its frames, not at
// the wall clock's, still come when it is ready for them.
std::string FrameHelpers(const std::string& shot_dir) {
  return "LAST() { ls " + shot_dir +
         " 2>/dev/null | tail -1; }; "
         "NOW() { n=$(LAST | tr -dc 0-9 | sed 's/^0*//'); echo ${n:-0}; }; "
         "AT() { for i in $(seq 2400); do [ $(NOW) -ge $1 ] && return; kill -0 $p 2>/dev/null || "
         "return; sleep 0.05; done; }; ";
}

// The hand-off block of the opener run headless with a stick at rest and
// the joystick chosen: the centres a pad at rest gives.
std::string OpenerBlockForAStickAtRest(const TempDir& dir) {
  const std::string script = dir / "opener.txt";
  std::ofstream(script) << "0.5 stick 0 0\n1.0 tap 2\n1.2 button 0 down\n1.21 button 0 up\n"
                           "3 button 0 down\n3.3 button 0 up\n";
  const Outcome run = RunShell(Play("--headless --program opener --drive A=" DISK1_DIR " --until 60 --script " +
                                    script + " --trace " + dir / "opener-trace.txt"));
  const std::string trace = ReadText(dir / "opener-trace.txt");
  const size_t at = trace.find(" end opener code=0 handoff=");
  if (run.code != 0 || at == std::string::npos) return "";
  return trace.substr(at + 27, 36);
}

// A 16-bit word of a hand-off block in hex.
int Word(const std::string& block, int offset) {
  return std::stoi(block.substr(2 * offset + 2, 2) + block.substr(2 * offset, 2), nullptr, 16);
}

TEST(WindowTest, GamepadChoosesTheJoystickAndCentresItInTheOpener) {
  NEEDS_X_AND_XDOTOOL();
  TempDir dir;
  const std::string pad = dir / "pad";
  ASSERT_EQ(mkfifo(pad.c_str(), 0600), 0);
  // Key 2 chooses the joystick; the pad is held half left while its fire
  // button ends the centring, and a second press skips the presentation.
  // The window takes the pad's lines in order: the stick is half left
  // before anything else happens.
  // A press after play has ended finds no reader: not a reason to stop.
  const std::string send = "trap '' PIPE; exec 3>" + Quote(pad) + "; echo plug >&3; echo 'axis 0 -16384' >&3; ";
  const Outcome run = UnderX("SDL_AUDIODRIVER=dummy PLAY_TEST_PAD=" + Quote(pad) + " " +
                             Play("--program opener --drive A=" DISK1_DIR " --trace " + dir / "trace.txt" +
                                  " --shot-every-frame --shots " + dir / "shots") +
                             " & p=$!; " + send + FrameHelpers(Quote(dir / "shots")) +
                             // At the headless run's times or later (key 2 at 1 s, the button at
                             // 1.2 s and 3 s): the stick stays put while it is measured; the
                             // button, held for a while, ends the centring even when the opener
                             // comes to it late; a press skips the presentation, again until the
                             // opener ends, should the first come before it.
                             "w=$(WIN); xdotool windowfocus --sync $w; AT 90; xdotool key 2; AT $(($(NOW) + 60)); "
                             "echo 'button 0 1' >&3; AT $(($(NOW) + 90)); echo 'button 0 0' >&3; "
                             "for i in $(seq 100); do kill -0 $p 2>/dev/null || break; AT $(($(NOW) + 60)); "
                             "echo 'button 0 1' >&3; AT $(($(NOW) + 18)); echo 'button 0 0' >&3; done; ENDED $p");
  EXPECT_EQ(run.code, 0) << run.output;
  const std::string trace = ReadText(dir / "trace.txt");
  const size_t at = trace.find(" end opener code=0 handoff=");
  ASSERT_NE(at, std::string::npos) << trace;
  const std::string block = trace.substr(at + 27, 36);
  const std::string at_rest = OpenerBlockForAStickAtRest(dir);
  ASSERT_EQ(at_rest.size(), 36u);
  // The joystick was chosen (centres not 0); the pad's half-left reached
  // the port: the horizontal count is well below that of a stick at rest
  // (each axis times 24 us + 11 us per kilohm: 299 us half left, 574 at
  // rest), the vertical one is that of a stick at rest.
  const int centre_x = Word(block, 2), centre_y = Word(block, 4);
  ASSERT_GT(centre_x, 0) << trace;
  EXPECT_LT(centre_x, 0.7 * Word(at_rest, 2)) << trace << " at rest: " << at_rest;
  EXPECT_NEAR(centre_y, Word(at_rest, 4), 0.05 * Word(at_rest, 4)) << trace << " at rest: " << at_rest;
}

// The top row of the rider's face (EGA light red, FF5555) in the street
// level's picture, or -1.
int RiderFaceTop(const Image& shot) {
  for (int y = 100; y < 170; y++) {
    for (int x = 120; x < 150; x++) {
      const uint8_t* p = shot.At(x, y);
      if (p[0] == 0xFF && p[1] == 0x55 && p[2] == 0x55) return y;
    }
  }
  return -1;
}

TEST(WindowTest, GamepadSteersTheStreetLevelAndWorksAgainAfterBeingPluggedBackIn) {
  NEEDS_X_AND_XDOTOOL();
  TempDir dir;
  const std::string block = OpenerBlockForAStickAtRest(dir);
  ASSERT_EQ(block.size(), 36u);

  // The street level in the window, steered by the pad: up to the far
  // lane, then the pad out and in again, then down to the near lane; Esc.
  const std::string pad = dir / "pad";
  ASSERT_EQ(mkfifo(pad.c_str(), 0600), 0);
  const std::string shot_dir = Quote(dir / "shots");
  const Outcome run = UnderX("SDL_AUDIODRIVER=dummy PLAY_TEST_PAD=" + Quote(pad) + " " +
                             Play("--program streets --drive A=" DISK1_DIR " --handoff " + block +
                                  " --shot-every-frame --shots " + dir / "shots" + " --trace " + dir / "trace.txt") +
                             " & p=$!; exec 3>" + Quote(pad) +
                             "; echo plug >&3; w=$(WIN); xdotool windowfocus --sync $w; " + FrameHelpers(shot_dir) +
                             // Whether the rider's face is in rows $1 to $1 + 7 of the newest
                             // shot. The steps follow the picture, not the wall clock or fixed
                             // frames: the street moves on at its own pace, a lane change waits
                             // for room beside the traffic, and a loaded machine passes the steps
                             // late.
                             "FACE() { f=$(LAST); [ -n \"$f\" ] && convert " + shot_dir +
                             "/$f -crop 30x8+120+$1 txt:- 2>/dev/null | "
                             "grep -qi ff5555; }; "
                             "UNTIL() { for i in $(seq 1200); do FACE $1 && return; sleep 0.05; done; }; "
                             "AFTER() { AT $(($(NOW) + $1)); }; "
                             // The face is in rows 140 to 147 in the near lane and 122 to 129 in the
                             // far one; it reaches them before a lane change ends.
                             "UNTIL 140; echo 'axis 1 -32768' >&3; UNTIL 122; echo 'axis 1 0' >&3; "
                             "AFTER 20; echo unplug >&3; AFTER 40; echo plug >&3; AFTER 20; "
                             "echo 'axis 1 32767' >&3; UNTIL 140; echo 'axis 1 0' >&3; AFTER 30; "
                             // Held until play ends: Esc counts whenever the street looks at it.
                             "xdotool keydown Escape; ENDED $p; r=$?; xdotool keyup Escape; exit $r");
  // Esc ends the level: the pad's absence held nothing up.
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_NE(ReadText(dir / "trace.txt").find(" end streets code=1 "), std::string::npos);

  // The lanes are at rider y 156 (near) and 139 (far): the face moves 17 rows.
  std::vector<std::string> shots;
  for (const auto& entry : fs::directory_iterator(dir / "shots")) shots.push_back(entry.path());
  std::sort(shots.begin(), shots.end());
  std::vector<int> tops;
  for (const std::string& path : shots) {
    Image shot;
    if (!ReadPng(path, &shot) || shot.w != 320 || shot.h != 200) continue;
    const int top = RiderFaceTop(shot);
    if (top >= 0 && (tops.empty() || tops.back() != top)) tops.push_back(top);
  }
  // Near, far, near again: the steps of a lane change lie between.
  auto find = [&](size_t from, auto test) {
    for (size_t i = from; i < tops.size(); i++) {
      if (test(tops[i])) return i;
    }
    return tops.size();
  };
  std::string seen;
  for (int t : tops) seen += std::to_string(t) + " ";
  const size_t near = find(0, [](int) { return true; });
  ASSERT_LT(near, tops.size()) << "no rider seen";
  const int near_top = tops[near];
  const size_t far = find(near, [&](int t) { return t == near_top - 17; });
  ASSERT_LT(far, tops.size()) << "never in the far lane: " << seen;
  const size_t back = find(far, [&](int t) { return t == near_top; });
  EXPECT_LT(back, tops.size()) << "never back in the near lane: " << seen;
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

TEST(WindowTest, ARunStoppedInATonesMiddleEndsItsSoundWithAFade) {
  NEEDS_X();
  launcher_test::TempDir dir;
  launcher_test::AddProgram(dir, TESTPROG_PICTURE, "picture");
  // The picture program sounds 1000 Hz for its first half second; the run
  // stops in it. The sound device must not stop in the middle of a cycle.
  const Outcome run = UnderX("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + dir / "audio.raw" + " " +
                             Play("--program picture --drive A=" + dir.path() + " --until 0.4"));
  EXPECT_EQ(run.code, 124) << run.output;
  const std::string raw = launcher_test::ReadText(dir / "audio.raw");
  std::vector<int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), 2 * samples.size());
  std::vector<int> sounding;  // the magnitudes of the samples that are not 0
  for (int16_t s : samples) {
    if (s != 0) sounding.push_back(std::abs(int{s}));
  }
  ASSERT_GT(sounding.size(), 4410u) << "less than 0.1 s of sound recorded";
  const int peak = *std::max_element(sounding.begin(), sounding.end());
  EXPECT_GT(peak, 8192 * 9 / 10);
  // The last samples that sound are the end of a fade, not the tone.
  const int tail = *std::max_element(sounding.end() - 6, sounding.end());
  EXPECT_LT(tail, peak / 3) << "the sound stops at " << sounding.back();
}

}  // namespace
}  // namespace pc

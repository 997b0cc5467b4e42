// The launcher as a user runs it: its option errors, its options from
// arguments and the environment, and a headless run with every capture.
// The window's tests are in window_test.cpp.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/launcher_test_support.h"
#include "launcher/play_options.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using namespace launcher_test;

// PLAY_EXE is a macro that must expand to the path of the launcher's executable. The tests that go
// through a shell use this, because they need a command line of their own; the others call
// RunPlay.
std::string PlayPath() { return PLAY_EXE; }

// play with `args`, its words split at spaces (no shell between; the
// tests' paths hold none), and variables to set or ("NAME=") remove.
Outcome RunPlay(const std::string& args, const std::vector<std::string>& env = {}) {
  // Reading with >> skips runs of spaces, so the trailing space in prefixes such as `drive` does
  // no harm. For the same reason an empty argument cannot be passed this way.
  std::vector<std::string> words;
  std::istringstream in(args);
  for (std::string word; in >> word;) words.push_back(word);
  return testkit::Play(words, env);
}

// Takes a plain directory, so a program can be put on a second drive or at a path outside a
// TempDir's root. copy_file throws when the target exists, so a test can add a given name to a
// drive once. The copy gets mode 0700, which includes the right to execute it.
void AddProgramAt(const std::string& drive, const char* built, const std::string& name) {
  const std::string to = drive + "/" + name + ".exe";
  fs::copy_file(built, to);
  fs::permissions(to, fs::perms::owner_all);
}

TEST(PlayTest, BadOptionsGiveOneLineAndANonzeroExit) {
  TempDir dir;
  dir.Write("bad.txt", "0 down esc\n1 jump\n");
  dir.Write("kept.txt", "what was there\n");
  const std::string drive = "--headless --drive A=" + dir.path() + " ";
  // An existing file that the capture cases below name as their output. Its text is compared at
  // the end, to show that a refused run did not even truncate it.
  const std::string kept = dir / "kept.txt";
  // Runs that would go on without the check.
  AddProgram(dir, TESTPROG_PICTURE, "picture");
  // lounge is on both drives, so b:lounge, b/lounge and lounge.exe could each lead to a real
  // program. A refusal then comes from the form of the name and not from a missing file.
  AddProgram(dir, TESTPROG_PICTURE, "lounge");
  fs::create_directory(dir / "b");
  AddProgramAt(dir / "b", TESTPROG_PICTURE, "lounge");
  // Here / binds tighter than +, so dir / "b" is joined before the strings are. With --until 0.1,
  // a run that is wrongly accepted ends soon and with 124, which the check for exit 2 catches.
  const std::string runs = drive + "--drive B=" + dir / "b" + " --until 0.1 ";
  fs::create_symlink(kept, dir / "link.txt");
  struct Case {
    std::string args;
    const char* says;
  };
  // Of the two hand-off cases, the first is too short and the second has the right 36 characters
  // but ends in g, so length and digits are tested apart. new.txt does not exist yet when it is
  // named twice, so that clash can be found from the paths alone; link.txt needs the symbolic link
  // followed.
  const Case cases[] = {
      {drive + "--frobnicate", "unknown option '--frobnicate'"},
      {drive + "-x", "unknown option '-x'"},
      {drive + "extra", "unexpected argument 'extra'"},
      {"--headless --drive A=" + dir / "nowhere", "no such directory"},
      {"--headless --drive C=" + dir.path(), "drive must be A=DIR or B=DIR"},
      {drive + "--refresh 50", "refresh must be 60 or 70"},
      {drive + "--refresh", "--refresh needs a value"},
      {drive + "--handoff 0011", "handoff must be 36 hex digits"},
      {drive + "--handoff 00112233445566778899aabbccddeeff001g", "handoff must be 36 hex digits"},
      {drive + "--script " + dir / "missing.txt", "cannot read"},
      {drive + "--script " + dir / "bad.txt", "line 2: unknown action 'jump'"},
      {drive + "--until soon", "until must be seconds"},
      {drive + "--shot-at f10", "need --shots"},
      {drive + "--scale 0", "scale must be"},
      {drive + "--speed fast", "speed must be"},
      {drive + "--program nothere", "nothere.exe: not on drive A"},
      // The program is NAME.exe on drive A, nothing else.
      {runs + "--program b:lounge", "program must be a NAME without drive, directory or extension"},
      {runs + "--program lounge.exe", "program must be a NAME without drive, directory or extension"},
      {runs + "--program b/lounge", "program must be a NAME without drive, directory or extension"},
      {runs + "--program b\\lounge", "program must be a NAME without drive, directory or extension"},
      // Two captures in one file would garble each other, however named.
      {runs + "--program picture --wav " + kept + " --trace " + kept, "--wav and --trace name one file"},
      {runs + "--program picture --trace " + dir / "new.txt" + " --frame-digests " + dir / "./new.txt",
       "--trace and --frame-digests name one file"},
      {runs + "--program picture --trace " + kept + " --frame-digests " + dir / "link.txt",
       "--trace and --frame-digests name one file"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunPlay(c.args);
    EXPECT_EQ(run.code, 2) << c.args << " gave: " << run.output;
    // rfind with position 0 can match only at the start, so this is a "starts with" test. The
    // tests below use it in the same way.
    EXPECT_EQ(run.output.rfind("play: ", 0), 0u) << c.args << " gave: " << run.output;
    // The first newline must be the last character, which means exactly one line. For empty output
    // both sides are npos and this check passes, so the prefix check above is what rejects
    // silence.
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << c.args << " gave: " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << " gave: " << run.output;
  }

  // A refused run wrote nothing.
  EXPECT_EQ(ReadText(kept), "what was there\n");
  // Two cases name new.txt for two captures at once; the clash must be found before either one
  // opens its file.
  EXPECT_FALSE(fs::exists(dir / "new.txt"));

  // No display: no window (SDL would draw nowhere) and a pointer to
  // --headless, in one line even where the Wayland library has a word to
  // say of its own (no XDG_RUNTIME_DIR).
  const Outcome run = RunPlay("--program picture --drive A=" + dir.path(),
                              {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "XDG_RUNTIME_DIR="});
  EXPECT_EQ(run.code, 2) << run.output;
  EXPECT_EQ(run.output, "play: cannot open a window: no display (or use --headless)\n");
}

TEST(PlayTest, ErrorLinesShowTheBadTextShortAndEscaped) {
  TempDir dir;
  // A key name of a million characters, to show that the message is cut and does not grow with the
  // input.
  dir.Write("long-key.txt", "0 down " + std::string(1000000, 'k') + "\n");
  // The length 17 is given because the text holds a zero byte, where a plain C string would end.
  // The literal is split after \x7f because the E of ELF is a hex digit and would be read as part
  // of the escape.
  dir.Write("binary.txt", std::string("\x7f"
                                      "ELF\x02\x01\x1b[2J\x00\x01 tap\n",
                                      17));
  const std::string drive = "--headless --drive A=" + dir.path() + " ";
  // The limit is 60 characters of the bad text, followed by "...". In the unknown option case the
  // two dashes count as well, which leaves room for 58 sevens.
  const std::string long_value(100000, '7');
  const struct {
    std::string args, says;
  } cases[] = {
      {drive + "--script " + dir / "long-key.txt", "line 1: unknown key '" + std::string(60, 'k') + "...'"},
      {drive + "--script " + dir / "binary.txt", "line 1: bad time '\\x7FELF\\x02\\x01\\x1B[2J\\x00\\x01'"},
      {drive + "--refresh " + long_value, "refresh must be 60 or 70, not '" + std::string(60, '7') + "...'"},
      {drive + "--" + long_value, "unknown option '--" + std::string(58, '7') + "...'"},
      {drive + "--program " + long_value, std::string(60, '7') + "...: not on drive A"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunPlay(c.args);
    // The output is cut to 300 characters in the failure messages, so that a launcher that echoes
    // its input does not flood the test log.
    EXPECT_EQ(run.code, 2) << run.output.substr(0, 300);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output.substr(0, 300);
    EXPECT_LT(run.output.size(), 300u);
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1);
    // Without the final newline, no control character may be left, so a script cannot send escape
    // sequences to the terminal. The cast keeps bytes from 0x80 up from counting as negative where
    // char is signed.
    for (char ch : run.output.substr(0, run.output.size() - 1)) EXPECT_GE(static_cast<unsigned char>(ch), 0x20);
  }
}

TEST(PlayTest, AFirstProgramThatCrashesGivesOneLineWithTheSignal) {
  TempDir dir;
  AddProgram(dir, TESTPROG_CRASH, "crash");
  // It aborts: 128 + SIGABRT (6).
  const Outcome run = RunPlay("--headless --program crash --drive A=" + dir.path() + " --trace " + dir / "trace.txt");
  EXPECT_EQ(run.code, 134) << run.output;
  EXPECT_EQ(run.output.rfind("play: program crash.exe ended by signal 6 (SIGABRT", 0), 0u) << run.output;
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
  // The trace gives 256 + the signal.
  EXPECT_NE(ReadText(dir / "trace.txt").find(" end crash code=262 "), std::string::npos) << ReadText(dir / "trace.txt");
}

TEST(PlayTest, HelpSaysWhatTheTraceHolds) {
  const Outcome run = RunPlay("--help");
  EXPECT_EQ(run.code, 0);
  // The help must not promise DOS calls in the trace; the next check asks for what it does list.
  EXPECT_EQ(run.output.find("DOS calls"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("program starts and ends (a killed one: code=256+signal)"), std::string::npos)
      << run.output;
}

TEST(PlayTest, EnvironmentSetsTheWindowAndSpeedAndOptionsWin) {
  TempDir dir;
  std::map<std::string, std::string> env = {
      {"PLAY_SCALE", "2"}, {"PLAY_FULLSCREEN", "1"}, {"PLAY_INTEGER_SCALE", "yes"},
      {"PLAY_SPEED", "4"}, {"PLAY_REFRESH", "70"},   {"PLAY_DRIVE_B", dir.path()},
  };
  // Captures env by reference, so the changes made to the map below show in later calls. The
  // pointer it returns belongs to the map's string and holds until that entry is changed or
  // removed.
  auto lookup = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  PlayOptions o;
  std::string error;
  ASSERT_TRUE(ParsePlayOptions({}, lookup, &o, &error)) << error;
  EXPECT_EQ(o.scale, 2);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_TRUE(o.integer_scale);
  EXPECT_EQ(o.speed, 4.0);
  EXPECT_EQ(o.refresh, 70);
  EXPECT_EQ(o.drive[1], dir.path());
  // No variable in the map names a program, so the default must survive.
  EXPECT_EQ(o.program, "runner");

  ASSERT_TRUE(ParsePlayOptions({"--scale", "5", "--refresh", "60", "--program", "lounge"}, lookup, &o, &error))
      << error;
  EXPECT_EQ(o.scale, 5);
  EXPECT_EQ(o.refresh, 60);
  EXPECT_EQ(o.program, "lounge");

  env["PLAY_SCALE"] = "huge";
  EXPECT_FALSE(ParsePlayOptions({}, lookup, &o, &error));
  // The message starts with the variable's name and not with --scale, so that users can see where
  // the bad value came from.
  EXPECT_EQ(error.rfind("PLAY_SCALE: ", 0), 0u) << error;

  // A bad variable that the command line overrides stops nothing.
  env = {{"PLAY_SCALE", "0"},
         {"PLAY_FULLSCREEN", "maybe"},
         {"PLAY_INTEGER_SCALE", "2"},
         {"PLAY_SPEED", "fast"},
         {"PLAY_REFRESH", "50"},
         {"PLAY_DRIVE_A", dir / "nowhere"},
         {"PLAY_DRIVE_B", dir / "nowhere"}};
  // Each of the seven bad variables has its option here, so a parser that checks variables before
  // it knows they are overridden fails. The drive letter is given once in lower case, which must
  // work too.
  ASSERT_TRUE(ParsePlayOptions({"--scale", "3", "--fullscreen", "--integer-scale", "--speed", "2", "--refresh", "70",
                                "--drive", "a=" + dir.path(), "--drive", "B=" + dir.path()},
                               lookup, &o, &error))
      << error;
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.speed, 2.0);
  EXPECT_EQ(o.refresh, 70);
  EXPECT_EQ(o.drive[0], dir.path());
  EXPECT_EQ(o.drive[1], dir.path());
  // Overriding one drive leaves the other's variable in force.
  EXPECT_FALSE(ParsePlayOptions(
      {"--drive", "A=" + dir.path()},
      [&](const char* name) -> const char* {
        // Answers for drive B alone. The other bad variables stay hidden, so an error can come
        // from nothing but PLAY_DRIVE_B.
        return std::string(name) == "PLAY_DRIVE_B" ? env["PLAY_DRIVE_B"].c_str() : nullptr;
      },
      &o, &error));
  EXPECT_EQ(error.rfind("PLAY_DRIVE_B: ", 0), 0u) << error;

  // As a user runs it.
  AddProgram(dir, TESTPROG_PICTURE, "picture");
  const Outcome run =
      RunPlay("--headless --scale 3 --program picture --until 0.1 --drive A=" + dir.path(), {"PLAY_SCALE=0"});
  // 124 is the exit code of a run stopped by --until, so the launcher got past the bad PLAY_SCALE
  // and really ran.
  EXPECT_EQ(run.code, 124) << run.output;
}

TEST(PlayTest, HandOffAndRepeatedShotsAreKept) {
  PlayOptions o;
  std::string error;
  ASSERT_TRUE(ParsePlayOptions(
      {"--handoff", "00010203040506070809aAbBcCdDeEfF1011", "--shot-at", "1.5", "--shot-at", "f90", "--shots", "out"},
      [](const char*) -> const char* { return nullptr; }, &o, &error))
      << error;
  ASSERT_TRUE(o.handoff_set);
  const uint8_t want[HANDOFF_SIZE] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                      0x09, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x10, 0x11};
  // Two digits make one byte, in the order written and in either case: "aA" gives 0xAA at index
  // 10, and the last four digits "1011" give 0x10 and 0x11.
  for (int i = 0; i < HANDOFF_SIZE; i++) EXPECT_EQ(o.handoff[i], want[i]) << i;
  // A repeated --shot-at adds to the list and does not replace it, and the times stay text: f90 is
  // not turned into seconds here.
  EXPECT_EQ(o.shot_at, (std::vector<std::string>{"1.5", "f90"}));
}

// The picture is a red block on green whose corner pixels are (40, 50) and (135, 145). The pixels
// one to the right and one below the last corner must be green again, so a picture shifted or
// stretched by one pixel fails. A failed ASSERT leaves this helper but not the calling test.
void ExpectPicture(const std::string& path) {
  Image image;
  ASSERT_TRUE(ReadPng(path, &image)) << path;
  ASSERT_EQ(image.w, 320);
  ASSERT_EQ(image.h, 200);
  EXPECT_TRUE(IsGreen(image.At(0, 0))) << path;
  EXPECT_TRUE(IsGreen(image.At(319, 199))) << path;
  EXPECT_TRUE(IsRed(image.At(40, 50))) << path;
  EXPECT_TRUE(IsRed(image.At(135, 145))) << path;
  EXPECT_TRUE(IsGreen(image.At(136, 145))) << path;
  EXPECT_TRUE(IsGreen(image.At(135, 146))) << path;
}

// Sign changes of the WAV's samples in [from, to) seconds.
int SignChanges(const std::string& wav, double from, double to) {
  // The header takes 44 bytes and each sample two, at 44100 a second. The cast comes before the
  // doubling, so the offset falls on a whole sample: 0.01 s is sample 441, at byte 44 + 882 = 926.
  const size_t first = 44 + 2 * static_cast<size_t>(from * 44100);
  const size_t last = std::min(wav.size(), 44 + 2 * static_cast<size_t>(to * 44100));
  int changes = 0, last_sign = 0;
  for (size_t i = first; i + 1 < last; i += 2) {
    // Samples are little-endian. Both bytes are made unsigned first, or a low byte of 0x80 or more
    // would be sign-extended and overwrite the high one.
    const int16_t v = static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | static_cast<uint8_t>(wav[i + 1]) << 8);
    const int sign = v > 0 ? 1 : v < 0 ? -1 : 0;
    if (sign != 0 && last_sign != 0 && sign != last_sign) changes++;
    // Zero samples leave the last sign as it was, so +, 0, - counts as one change and pure silence
    // as none.
    if (sign != 0) last_sign = sign;
  }
  return changes;
}

TEST(PlayTest, HeadlessRunTakesScriptedKeysAndCapturesPicturesSoundAndTrace) {
  TempDir dir;
  AddProgram(dir, TESTPROG_PICTURE, "picture");
  // Esc at frame 60 (one second): the program ends with its scan code.
  dir.Write("keys.txt", "# leave\nf60 tap esc\n");
  const Outcome run =
      RunPlay("--headless --program picture --drive A=" + dir.path() + " --script " + dir / "keys.txt" + " --shots " +
              dir / "shots" + " --shot-at 0.25 --wav " + dir / "out.wav" + " --trace " + dir / "trace.txt");
  // Esc has scan code 1, and the launcher passes on the program's exit code.
  EXPECT_EQ(run.code, 1) << run.output;

  // The frame that contains 0.25 s, and the one at exit.
  ExpectPicture(dir / "shots/frame-000015.png");
  std::vector<std::string> shots;
  for (const auto& entry : fs::directory_iterator(dir / "shots")) shots.push_back(entry.path().filename());
  // A directory is listed in no fixed order. The frame numbers are padded with zeros, so sorting
  // by name is sorting by time and shots[1] is the one at exit.
  std::sort(shots.begin(), shots.end());
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0], "frame-000015.png");
  ExpectPicture(dir / ("shots/" + shots[1]));

  const std::string trace = ReadText(dir / "trace.txt");
  const std::string end = "end picture code=1 handoff=";
  EXPECT_EQ(trace.rfind("0 start picture\n", 0), 0u) << trace;
  const size_t at = trace.find(end);
  ASSERT_NE(at, std::string::npos) << trace;
  // `at` is the e of "end", at - 1 the space and at - 2 the last digit of the frame number.
  // Searching back from there finds the newline that closes the line before, and one past it the
  // number begins; atoi stops at the space.
  const int end_frame = std::atoi(trace.c_str() + trace.rfind('\n', at - 2) + 1);
  EXPECT_GE(end_frame, 60) << trace;
  // The key goes down at frame 60, and the program gets up to two more frames to notice it and
  // end.
  EXPECT_LE(end_frame, 62) << trace;
  // The four zeros written out fit a two-digit frame, which the range just checked gives. The shot
  // at exit must carry the same number as the end line in the trace.
  EXPECT_EQ(shots[1], "frame-0000" + std::to_string(end_frame) + ".png");

  // 1000 Hz for the first half second, then silence to the end (1 s).
  const std::string wav = ReadText(dir / "out.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(U32(wav, 40), wav.size() - 44);
  // The sound must last as long as the machine ran. The tolerance of 0.02 s is a little more than
  // one frame (1/60 s).
  EXPECT_NEAR((wav.size() - 44) / 2 / 44100.0, end_frame / 60.0, 0.02);
  // A 1000 Hz tone changes sign twice a cycle, so 0.48 s gives 0.48 * 2000 = 960 changes. The
  // windows stay clear of the tone's start and end, where a few samples more or less would matter.
  EXPECT_NEAR(SignChanges(wav, 0.01, 0.49), 960, 4);
  EXPECT_EQ(SignChanges(wav, 0.52, 0.99), 0);
}

TEST(PlayTest, FrameDigestsListTheFramesWhosePictureChangedTheSameOnEveryRun) {
  TempDir dir;
  AddProgram(dir, TESTPROG_PICTURE, "picture");
  std::string files[2];
  for (int run = 0; run < 2; run++) {
    const std::string file = dir / ("digests" + std::to_string(run) + ".txt");
    const Outcome outcome =
        RunPlay("--headless --program picture --drive A=" + dir.path() + " --until 2 --frame-digests " + file);
    EXPECT_EQ(outcome.code, 124) << outcome.output;
    files[run] = ReadText(file);
  }
  // Whole files are compared, so both the frames listed and their digests must repeat exactly.
  EXPECT_EQ(files[0], files[1]);
  // The picture is drawn at once and then stays: no frame of the second second is listed.
  std::istringstream lines(files[0]);
  // Starts below zero so that frame 0 passes the strictly rising check.
  long last = -1;
  int count = 0;
  for (std::string frame, digest; lines >> frame >> digest; count++) {
    if (count == 0) {
      EXPECT_EQ(frame, "0");
    }
    EXPECT_GT(std::stol(frame), last);
    EXPECT_EQ(digest.size(), 16u) << digest;
    last = std::stol(frame);
  }
  EXPECT_GE(count, 1);
  // The run goes on to two seconds, about 120 frames, so a launcher that listed unchanged frames
  // would get past 59.
  EXPECT_LT(last, 60);
}

TEST(PlayTest, UntilStopsTheRunWithANonzeroExitAndStillCaptures) {
  TempDir dir;
  AddProgram(dir, TESTPROG_PICTURE, "picture");
  const Outcome run = RunPlay("--headless --program picture --drive A=" + dir.path() + " --until 0.75 --shots " +
                              dir / "shots" + " --wav " + dir / "out.wav");
  EXPECT_EQ(run.code, 124) << run.output;
  // No --shot-at is given, so this is the shot taken when the run ends: 0.75 s * 60 = frame 45.
  ExpectPicture(dir / "shots/frame-000045.png");
  const std::string wav = ReadText(dir / "out.wav");
  // 0.75 s is 33075 samples; the tolerance allows about 44 of them either way.
  EXPECT_NEAR((wav.size() - 44) / 2 / 44100.0, 0.75, 0.001);
  EXPECT_EQ(U32(wav, 40), wav.size() - 44);
}

TEST(PlayTest, HandOffIsInDisplayMemoryBeforeTheFirstProgram) {
  // The child program leaves the hand-off block alone; its end line shows it.
  TempDir dir;
  AddProgram(dir, TESTPROG_CHILD, "child");
  // 18 bytes in lower case, the form in which the trace prints them, so the same string serves as
  // option and as expected text.
  const std::string block = "0102030405060708090a0b0c0d0e0f10aaff";
  const Outcome run = RunPlay("--headless --program child --drive A=" + dir.path() + " --handoff " + block +
                              " --trace " + dir / "trace.txt");
  EXPECT_EQ(run.code, 42) << run.output;
  EXPECT_NE(ReadText(dir / "trace.txt").find("end child code=42 handoff=" + block), std::string::npos)
      << ReadText(dir / "trace.txt");
}

// A run that failed as a whole: exit 2 and one line that says why.
void ExpectRefused(const Outcome& run, const std::string& says, const std::string& what) {
  EXPECT_EQ(run.code, 2) << what << " gave: " << run.output;
  EXPECT_EQ(run.output.rfind("play: ", 0), 0u) << what << " gave: " << run.output;
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << what << " gave: " << run.output;
  EXPECT_NE(run.output.find(says), std::string::npos) << what << " gave: " << run.output;
}

TEST(PlayTest, AScriptThatIsNoRegularFileOrTooLargeIsRefused) {
  TempDir dir;
  AddProgram(dir, TESTPROG_PICTURE, "picture");
  fs::create_directory(dir / "folder");
  // Far more than the 8192 events a script holds could take, with comments.
  std::string huge;
  while (huge.size() < (4u << 20)) huge.append("# ").append(126, 'x').append("\n");
  // About 4 MiB of comments without one event, so the refusal must come from the size and not from
  // the count of events.
  dir.Write("huge.txt", huge);
  const std::string run = "--headless --program picture --until 0.1 --drive A=" + dir.path() + " --script ";
  const struct {
    std::string script;
    const char* says;
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {dir / "folder", "not a regular file"},
      {dir / "huge.txt", "too large"},
  };
  // /dev/zero has no end, so a launcher that read it before checking the file's type would not
  // come back.
  for (const auto& c : cases) ExpectRefused(RunPlay(run + c.script), c.says, c.script);
  // A script of the most events there can be, each with a comment, is taken.
  std::string full;
  // (after the run's end: the picture program ends on a key)
  for (int i = 0; i < 8192; i++) full.append(i % 2 ? "f101 up a  # " : "f100 down a  # ").append(80, 'k').append("\n");
  // The lines are 96 and 94 bytes long in turn, 778240 bytes in all, so the size limit must leave
  // room for that. Frames 100 and 101 lie far beyond the run's end at frame 6.
  dir.Write("full.txt", full);
  const Outcome taken = RunPlay(run + dir / "full.txt");
  EXPECT_EQ(taken.code, 124) << taken.output;
}

TEST(PlayTest, ACaptureThatCannotBeWrittenIsReportedOnceWithExitTwo) {
  TempDir dir;
  AddProgram(dir, TESTPROG_PICTURE, "picture");
  const std::string run = "--headless --program picture --until 0.5 --drive A=" + dir.path();
  // /dev/full can be opened, but writes to it fail as on a full disk. The error thus shows up
  // while writing or closing, not when the file is opened.
  ExpectRefused(RunPlay(run + " --trace /dev/full"), "cannot write the trace /dev/full", "trace");
  ExpectRefused(RunPlay(run + " --wav /dev/full"), "wav /dev/full", "wav");
  ExpectRefused(RunPlay(run + " --frame-digests /dev/full"), "cannot write the frame digests /dev/full",
                "frame digests");

  // Every shot's file name is taken by a directory: many shots fail, one line.
  fs::create_directory(dir / "shots");
  // --until 0.5 ends the run near frame 30, so 101 directories block the name of each shot it
  // could take.
  for (int frame = 0; frame <= 100; frame++) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", frame);
    fs::create_directory(dir / ("shots/" + std::string(name)));
  }
  ExpectRefused(RunPlay(run + " --shot-every-frame --shots " + dir / "shots"), "cannot write the shots into", "shots");
}

TEST(PlayTest, AWavCutShortByAFullDiskKeepsAHeaderThatMatchesItsSamples) {
  TempDir dir;
  AddProgram(dir, TESTPROG_HANG, "hang");
  // A file size limit stands in for a full disk (the machine's mapping
  // needs less): 60 seconds of WAV, 5292044 bytes, do not fit in 3000001.
  const Outcome run =
      RunShell("trap '' XFSZ; exec prlimit --fsize=3000001 " + Quote(PlayPath()) +
               " --headless --program hang --until 60 --drive A=" + dir.path() + " --wav " + dir / "out.wav");
  // The shell ignores SIGXFSZ before the exec, and an ignored signal stays ignored across exec. A
  // write beyond the limit then fails with an error, as on a full disk, and sends no signal.
  ExpectRefused(run, "cannot write the WAV file", "a full disk");
  const std::string wav = ReadText(dir / "out.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_LE(wav.size(), 3000001u);
  // The limit is odd and the header's 44 bytes are even, so a file filled to the last byte allowed
  // would end in half a sample. At most 3000000 bytes can remain.
  EXPECT_EQ(wav.size() % 2, 0u) << "a sample cut in half";
  EXPECT_EQ(U32(wav, 4), wav.size() - 8);
  EXPECT_EQ(U32(wav, 40), wav.size() - 44);
}

TEST(PlayTest, AProgramThatCannotStartLeavesNoStartLine) {
  TempDir dir;
  const char junk[] = "\x13\x97\xfe\x01 random bytes, no program \x80\x00\x42";
  // sizeof counts the zero byte inside the junk, and the - 1 drops the one that ends the literal.
  dir.Write("junk.exe", std::string(junk, sizeof junk - 1));
  // The file may be executed, so the start fails because of its contents and not its permissions.
  fs::permissions(dir / "junk.exe", fs::perms::owner_all);
  ExpectRefused(RunPlay("--headless --program junk --drive A=" + dir.path() + " --trace " + dir / "trace.txt"),
                "junk.exe: cannot be started", "junk");
  EXPECT_EQ(ReadText(dir / "trace.txt"), "");
}

TEST(PlayTest, ADrivePathMustLeaveRoomForTheLongestFileName) {
  // A drive's files are found by "PATH/NAME.EXT", in 512 bytes with its
  // end: the path may be at most 512 - 1 - 1 - 12 = 498 characters.
  TempDir base;
  // Symbolic links in the temporary directory's path are resolved first, so the length built here
  // is that of the real path.
  const std::string root = fs::canonical(base.path());
  auto PathOfLength = [&](size_t length) {
    std::string path = root;
    while (path.size() < length) {
      // Up to 201 characters are filled by one last "/ddd". Before that, a part takes at most 200
      // letters and leaves at least two characters, enough for "/d". With 202 left it takes 199
      // letters; taking 200 would leave one character, a bare slash with no name. The root must be
      // shorter than the length wanted, which the callers check through the size.
      const size_t left = length - path.size();
      path.append("/").append(left <= 201 ? left - 1 : std::min<size_t>(200, left - 3), 'd');
    }
    fs::create_directories(path);
    return path;
  };
  const std::string longest = PathOfLength(498);
  ASSERT_EQ(longest.size(), 498u);
  // pictures.exe has 12 characters, the longest name there can be: 498 + 1 + 12 and the end byte
  // fill the 512 exactly.
  AddProgramAt(longest, TESTPROG_PICTURE, "pictures");
  const Outcome taken = RunPlay("--headless --program pictures --until 0.1 --drive A=" + longest);
  EXPECT_EQ(taken.code, 124) << taken.output;

  // 499 is the first length that is too long; at 511 the path alone, with its end byte, fills the
  // 512.
  for (size_t length : {499u, 505u, 511u}) {
    const std::string path = PathOfLength(length);
    ASSERT_EQ(path.size(), length);
    // The program is really there, so a missing file cannot be the reason for the refusal.
    AddProgramAt(path, TESTPROG_PICTURE, "pictures");
    ExpectRefused(RunPlay("--headless --program pictures --until 0.1 --drive A=" + path), "path too long",
                  std::to_string(length));
    ExpectRefused(RunPlay("--headless --program pictures --until 0.1 --drive A=" + longest + " --drive B=" + path),
                  "drive B: path too long", "B " + std::to_string(length));
  }
}
// A WAV file whose header counts the samples it holds, whole.
void ExpectWholeWav(const std::string& path, const std::string& what) {
  const std::string wav = ReadText(path);
  // Must come before the header is read: in a shorter file the field at 40 would be out of range
  // and size - 44 would wrap around. A file with a header and no samples passes.
  ASSERT_GE(wav.size(), 44u) << what;
  EXPECT_EQ(wav.size() % 2, 0u) << what << ": a sample cut in half";
  EXPECT_EQ(U32(wav, 4), wav.size() - 8) << what;
  EXPECT_EQ(U32(wav, 40), wav.size() - 44) << what;
}

// Every file of a shots directory is a whole picture under a frame's name.
void ExpectWholeShots(const std::string& dir, const std::string& what) {
  int shots = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // A leftover under another name, such as a temporary file, fails here, and a half-written
    // picture fails at ReadPng.
    EXPECT_TRUE(name.rfind("frame-", 0) == 0 && entry.path().extension() == ".png") << what << ": " << name;
    Image image;
    EXPECT_TRUE(ReadPng(entry.path().string(), &image)) << what << ": " << name << " is cut short";
    shots++;
  }
  // Without this an empty directory would pass, as the loop would check nothing.
  EXPECT_GT(shots, 0) << what;
}

// `play` started in a process group of its own, its output into a file.
struct Started {
  // Also the number of the process group, so kill with -pid reaches the group. WaitExit must
  // collect it.
  pid_t pid;
  std::string output_path;
};

Started StartPlay(const TempDir& dir, const std::string& args) {
  const std::string output = dir / "output.txt";
  // The exec replaces the shell by play, so the pid from fork is play's own and signals reach it
  // directly. args is left unquoted for the shell to split. The string is built before the fork,
  // which leaves the child little to do but exec.
  const std::string command = "exec " + Quote(PlayPath()) + " " + args + " >" + Quote(output) + " 2>&1";
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // If the shell cannot be started, the child must leave at once: returning would run the rest
    // of the tests a second time. _exit also skips the parent's exit handlers and buffered output.
    _exit(127);
  }
  // Both sides set the group, because either may run first. Once this returns the group exists, so
  // a signal to it cannot come too early. If the child has already called exec, this call fails
  // and changes nothing, as the child has done it itself.
  setpgid(pid, pid);
  return {pid, output};
}

int WaitExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Follows the shell's convention, so 143 can mean that play returned 143 or that SIGTERM killed
  // it; the checks of output and captures tell these apart.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Polls until `ready` holds, or a generous bound has passed.
template <typename Ready>
bool WaitUntil(Ready ready) {
  // A steady clock, so that setting the system time neither cuts the wait short nor stretches it.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

pid_t OnlyChild(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  // Stays 0 when the process is gone or has no child yet; the callers take 0 as "not yet" and ask
  // again. Of several children the first listed would be returned.
  pid_t child = 0;
  in >> child;
  return child;
}

// The trace's lines with the frame numbers and hand-off blocks left out.
std::vector<std::string> TraceEvents(const std::string& trace) {
  std::vector<std::string> events;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    // "60 end hang code=124 handoff=..." becomes "end hang code=124". A start line has no
    // hand-off, so find gives npos, and substr cuts the huge count down to the end of the line.
    const size_t from = line.find(' ') + 1;
    events.push_back(line.substr(from, line.find(" handoff=") - from));
  }
  return events;
}

TEST(PlayTest, EveryEndOfARunFinishesTheCapturesAndEveryStartGetsItsEnd) {
  // The processes form a chain: play's child is the starter, which runs nest, and the starter's
  // child is the level, which runs hang. GROUP means all of play's process group at once.
  enum Target { PLAY, GROUP, STARTER, LEVEL };
  struct Case {
    const char* what;
    int signal;
    Target target;
    int exit;
    const char* says;                    // the line, or null: none asked
    // 124 means that play stopped the program itself; above 256 it is a signal: 265 is SIGKILL (9)
    // and 271 is SIGTERM (15).
    std::vector<std::string> hang_ends;  // hang's end line's code: any of these
    const char* nest_ends;
  };
  // When play is told to stop, it exits with 128 + the signal and names it in its line. When the
  // starter dies, its level is killed with it. When only the level dies, nest goes on and returns
  // 7, which becomes play's exit code, and nothing is printed.
  const Case cases[] = {
      {"SIGHUP to play", SIGHUP, PLAY, 129, "play: stopped by signal 1 ", {"124"}, "124"},
      {"SIGQUIT to play", SIGQUIT, PLAY, 131, "play: stopped by signal 3 ", {"124"}, "124"},
      {"SIGTERM to play", SIGTERM, PLAY, 143, "play: stopped by signal 15 ", {"124"}, "124"},
      {"a closed terminal", SIGHUP, GROUP, 129, "play: stopped by signal 1 ", {"124"}, "124"},
      {"Ctrl-C", SIGINT, GROUP, 130, "play: stopped by signal 2 ", {"124"}, "124"},
      {"Ctrl-\\", SIGQUIT, GROUP, 131, "play: stopped by signal 3 ", {"124"}, "124"},
      // The level dies of the signal or, if the starter died first, with it.
      {"SIGTERM to the group", SIGTERM, GROUP, 143, "play: stopped by signal 15 ", {"271", "265"}, "271"},
      {"SIGKILL to the starter", SIGKILL, STARTER, 137, nullptr, {"265"}, "265"},
      {"SIGTERM to the starter", SIGTERM, STARTER, 143, nullptr, {"265"}, "271"},
      {"SIGTERM to the level", SIGTERM, LEVEL, 7, "", {"271"}, "7"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    AddProgram(dir, TESTPROG_NEST, "nest");
    AddProgram(dir, TESTPROG_HANG, "hang");
    const std::string trace_path = dir / "trace.txt";
    const Started play =
        StartPlay(dir, "--headless --program nest --until 600 --drive A=" + dir.path() + " --trace " + trace_path +
                           " --wav " + dir / "out.wav" + " --shot-every-frame --shots " + dir / "shots");
    // Once hang's start line is there, both programs have started, so the signal meets the full
    // chain. This needs the trace to reach the file while the run is going on.
    ASSERT_TRUE(WaitUntil([&] { return ReadText(trace_path).find("start hang") != std::string::npos; })) << c.what;
    pid_t to = play.pid;
    if (c.target == GROUP) to = -play.pid;
    if (c.target == STARTER || c.target == LEVEL) {
      // Polls until there is a real pid. A 0 must not get through to kill, where it would mean the
      // test's own process group.
      ASSERT_TRUE(WaitUntil([&] { return (to = OnlyChild(play.pid)) > 0; })) << c.what;
    }
    if (c.target == LEVEL) {
      // A copy is needed because the lambda writes to `to` on each poll: after one empty answer,
      // OnlyChild(to) would be asking about process 0.
      const pid_t starter = to;
      ASSERT_TRUE(WaitUntil([&] { return (to = OnlyChild(starter)) > 0; })) << c.what;
    }
    ASSERT_EQ(kill(to, c.signal), 0) << c.what;
    // The captures are read only after this, as they are finished when play has ended and not
    // before.
    EXPECT_EQ(WaitExit(play.pid), c.exit) << c.what;

    const std::string output = ReadText(play.output_path);
    // Three cases: a text asks for one line that starts with it, an empty text asks for no output
    // at all, and null leaves the output unchecked.
    if (c.says && *c.says) {
      EXPECT_EQ(output.rfind(c.says, 0), 0u) << c.what << " gave: " << output;
      EXPECT_EQ(output.find('\n'), output.size() - 1) << c.what << " gave: " << output;
    } else if (c.says) {
      EXPECT_EQ(output, "") << c.what;
    }
    ExpectWholeWav(dir / "out.wav", c.what);
    ExpectWholeShots(dir / "shots", c.what);
    const std::string trace = ReadText(trace_path);
    const std::vector<std::string> events = TraceEvents(trace);
    EXPECT_EQ(events.size(), 4u) << c.what << ":\n" << trace;
    // The checks below index four events. A wrong count has been reported above, so this goes on
    // to the next case instead of reading past the end.
    if (events.size() != 4) continue;
    EXPECT_EQ(events[0], "start nest") << c.what;
    EXPECT_EQ(events[1], "start hang") << c.what;
    EXPECT_TRUE(std::any_of(c.hang_ends.begin(), c.hang_ends.end(),
                            [&](const std::string& code) { return events[2] == "end hang code=" + code; }))
        << c.what << ": " << events[2];
    // The inner program's end line comes before the outer one's, even when both were stopped
    // together.
    EXPECT_EQ(events[3], std::string("end nest code=") + c.nest_ends) << c.what;
  }
}

TEST(PlayTest, AFileSizeLimitIsReportedInOneLineAndTheWavKeepsWhatFitted) {
  TempDir dir;
  AddProgram(dir, TESTPROG_HANG, "hang");
  // Starts with a space because it is put straight after the quoted program path. Unlike the full
  // disk test, the commands below do not ignore SIGXFSZ, whose default action would kill play
  // before it could report anything.
  const std::string run = " --headless --program hang --until 60 --drive A=" + dir.path() + " --wav " +
                          dir / "out.wav" + " --trace " + dir / "trace.txt";
  // The machine's mapping is larger than 1 MiB.
  ExpectRefused(RunShell("exec prlimit --fsize=1048576 " + Quote(PlayPath()) + run),
                "play: cannot make the machine: File too large", "a 1 MiB limit");
  // 60 seconds of WAV, 5292044 bytes, do not fit in 3000001.
  ExpectRefused(RunShell("exec prlimit --fsize=3000001 " + Quote(PlayPath()) + run), "cannot write the WAV file",
                "a 3000001-byte limit");
  ExpectWholeWav(dir / "out.wav", "a 3000001-byte limit");
  // The limit must cost only what did not fit: a launcher that emptied the file or gave up early
  // would still have a matching header, but not this size.
  EXPECT_GT(ReadText(dir / "out.wav").size(), 2000000u);
  const std::vector<std::string> events = TraceEvents(ReadText(dir / "trace.txt"));
  // The failed write ends the run as a stop by play does, with code 124, and the trace still gets
  // its end line.
  EXPECT_EQ(events, (std::vector<std::string>{"start hang", "end hang code=124"}));
}

}  // namespace
}  // namespace pc

// The lounge program run headless through the launcher with the sample
// data: how each way of ending leaves the exit code and the hand-off block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/handoff.h"
#include "common/test_support.h"
#include "testaids/testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using test::Bytes;

// A copy of disk 2 that a test may change.
class Drive {
 public:
  Drive() {
    for (const auto& entry : fs::directory_iterator(DISK2_DIR)) {
      fs::copy_file(entry.path(), fs::path(dir_.path()) / entry.path().filename());
    }
  }
  std::string path() const { return dir_.path(); }
  void Remove(const std::string& name) const { fs::remove(fs::path(dir_.path()) / name); }
  void Write(const std::string& name, const Bytes& bytes) const { dir_.Write(name, bytes); }

 private:
  test::TempDir dir_;
};

struct Outcome {
  int code = -1;
  std::string handoff;  // 36 hex digits
  double seconds = 0;   // virtual time at the end
};

std::string Hex(uint8_t strikes) {
  char text[40];
  std::snprintf(text, sizeof text, "%02X%034d", strikes, 0);
  return text;
}

uint8_t HandOffByte(const Outcome& o, uint16_t offset) {
  return static_cast<uint8_t>(std::stoi(o.handoff.substr(2 * offset, 2), nullptr, 16));
}
uint8_t StrikesIn(const Outcome& o) { return HandOffByte(o, STRIKE_COUNT_AT); }
uint8_t ResultIn(const Outcome& o) { return HandOffByte(o, LOUNGE_RESULT_AT); }

// The runs show 60 frames a second, said on the command line.
constexpr int REFRESH_HZ = 60;

// Runs the lounge with the block preset to `strikes` and the script, and
// reads the program's end from the trace.
Outcome RunLounge(const Drive& drive, uint8_t strikes, const std::string& script_file = "", double until = 400) {
  const std::string trace = drive.path() + "/trace.txt";
  std::vector<std::string> args = {"--headless",
                                   "--program",
                                   "lounge",
                                   "--drive",
                                   "A=" + drive.path(),
                                   "--refresh",
                                   std::to_string(REFRESH_HZ),
                                   "--trace",
                                   trace,
                                   "--handoff",
                                   Hex(strikes),
                                   "--until",
                                   std::to_string(until)};
  if (!script_file.empty()) args.insert(args.end(), {"--script", script_file});
  const testkit::Outcome run = testkit::Play(args);
  EXPECT_TRUE(run.code == 0 || run.code == 1 || run.code == 124)
      << "play ended with " << run.code << ": " << run.output;
  Outcome o;
  for (const testkit::TraceRecord& r : testkit::ReadTrace(trace)) {
    if (r.start) continue;
    o.code = r.code;
    o.handoff = r.handoff;
    o.seconds = static_cast<double>(r.frame) / REFRESH_HZ;
  }
  return o;
}

std::string WriteScript(const Drive& drive, const std::string& text) {
  const std::string path = drive.path() + "/keys.txt";
  std::ofstream(path) << text;
  return path;
}

// A song of `notes` notes of one second each, as the loader reads it.
Bytes SongOfSeconds(int notes) {
  Bytes data;
  for (int i = 0; i < notes; i++) {
    test::PutLe16(data, static_cast<uint16_t>(3000 + 100 * i));
    test::PutLe16(data, 254);  // 255 ticks sounding, one silent
  }
  test::PutLe16(data, 0xFFFF);
  test::PutLe16(data, 0);
  return test::PackedFileBytes(data, 0xF1);
}

TEST(LoungeRunTest, EscEndsWithCodeOneAndHandsTheStrikesBack) {
  Drive drive;
  const Outcome o = RunLounge(drive, 2, WriteScript(drive, "3 tap esc\n"));
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(StrikesIn(o), 2);
  EXPECT_EQ(ResultIn(o), 0);
  EXPECT_LT(o.seconds, 10);
}

// A song file that does not open ends the program at once with code 0,
// and the block holds only what the start-up clear left.
TEST(LoungeRunTest, AMissingSongEndsWithCodeZeroAndNoBlockWritten) {
  for (const char* song : {"ink.sng", "ulose.sng"}) {
    Drive drive;
    drive.Remove(song);
    const Outcome o = RunLounge(drive, 3);
    EXPECT_EQ(o.code, 0) << song;
    EXPECT_EQ(o.handoff, std::string(36, '0')) << song;
    EXPECT_LT(o.seconds, 1) << song;
  }
}

// With no one playing, the level ends at the first end of its song after
// frame 400 (about 34 s): a throw-out, one more strike, the time-up
// ending and the exit. The sample song runs longer than that, so it gives
// the level's time.
TEST(LoungeRunTest, TheSongRunningOutCostsOneStrike) {
  struct Case {
    const char* name;
    int song_seconds;  // 0: the sample song
    double first_end;  // the song's first end after frame 400
  };
  for (const Case& c : {Case{"a 5 s song", 5, 35}, Case{"a 50 s song", 50, 50}, Case{"the sample song", 0, 0}}) {
    Drive drive;
    if (c.song_seconds > 0) drive.Write("ink.sng", SongOfSeconds(c.song_seconds));
    const Outcome o = RunLounge(drive, 1);
    EXPECT_EQ(o.code, 0) << c.name;
    EXPECT_EQ(StrikesIn(o), 2) << c.name;
    EXPECT_EQ(ResultIn(o), 0) << c.name;
    // The throw-out scene and the time-up ending take about half a minute.
    if (c.first_end > 0) {
      EXPECT_GT(o.seconds, c.first_end + 20) << c.name;
      EXPECT_LT(o.seconds, c.first_end + 40) << c.name;
    } else {
      EXPECT_GT(o.seconds, 100) << c.name;
    }
  }
}

// Sent down to table 5 the hero circles it until the bouncer, back on his
// patrol, grabs him: the fifth strike ends the game.
TEST(LoungeRunTest, BeingThrownOutCostsAStrike) {
  Drive drive;
  const Outcome o = RunLounge(drive, 4, WriteScript(drive, "6 down down\n12 up down\n"));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(StrikesIn(o), 5);
  EXPECT_EQ(ResultIn(o), 0);
  EXPECT_LT(o.seconds, 100);  // well before the song's end
}

// The test player clears the tables; the same keys through the launcher
// win the level.
TEST(LoungeRunTest, ClearingTheTablesWins) {
  Drive drive;
  const std::string script = drive.path() + "/bot.txt";
  const testkit::Outcome bot = testkit::RunCommand({LOUNGE_BOT_EXE, drive.path(), "0", script});
  ASSERT_EQ(bot.code, 0) << bot.output;
  const Outcome o = RunLounge(drive, 0, script);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(ResultIn(o), 1);
  EXPECT_LT(StrikesIn(o), 5);
}

}  // namespace

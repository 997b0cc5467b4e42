// The runner, run headless against stand-in programs (testaids/stand_in/)
// on drives in a temporary directory, with keys at chosen virtual times.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/handoff.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/cpu.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "testaids/testkit/testkit.h"

namespace runner {

namespace {

namespace fs = std::filesystem;

constexpr uint8_t SCAN_ESC = 0x01, SCAN_ENTER = 0x1C, SCAN_J = 0x24, SCAN_Y = 0x15, SCAN_N = 0x31;
constexpr uint8_t SCAN_LEFT_SHIFT = 0x2A;

// What a stand-in found when it started (one line of its log).
struct Start {
  std::string name;
  long ms = 0;
  unsigned drive = 0, mode = 0, gc0 = 0, gc1 = 0, gc3 = 0, gc5 = 0, gc8 = 0, seq2 = 0;
  unsigned crtc13 = 0, crtc0c = 0, crtc0d = 0, row = 0, col = 0;
  uint8_t block[HANDOFF_SIZE] = {};
  unsigned Word(int at) const { return block[at] | block[at + 1] << 8; }
  unsigned strike() const { return block[STRIKE_COUNT_AT]; }
  unsigned joy_x() const { return Word(JOY_CENTRE_X_AT); }
  unsigned joy_y() const { return Word(JOY_CENTRE_Y_AT); }
  unsigned route() const { return Word(ROUTE_START_AT); }
  unsigned lounge() const { return block[LOUNGE_RESULT_AT]; }
  unsigned bonus() const { return block[RACE_BONUS_AT]; }
  unsigned frame_clocks() const { return Word(FRAME_CLOCKS_AT); }
};

// The 18 bytes a stand-in writes, as its plan line wants them.
std::string Block(unsigned strike, unsigned bonus = 0, unsigned lounge = 0, unsigned joy_x = 0, unsigned joy_y = 0,
                  unsigned frame_clocks = 0, unsigned route = 0) {
  uint8_t b[HANDOFF_SIZE] = {};
  auto word = [&b](uint16_t at, unsigned value) {
    b[at] = static_cast<uint8_t>(value), b[at + 1] = static_cast<uint8_t>(value >> 8);
  };
  b[STRIKE_COUNT_AT] = static_cast<uint8_t>(strike);
  word(JOY_CENTRE_X_AT, joy_x);
  word(JOY_CENTRE_Y_AT, joy_y);
  word(ROUTE_START_AT, route);
  b[LOUNGE_RESULT_AT] = static_cast<uint8_t>(lounge);
  b[RACE_BONUS_AT] = static_cast<uint8_t>(bonus);
  word(FRAME_CLOCKS_AT, frame_clocks);
  char hex[2 * HANDOFF_SIZE + 1];
  for (int i = 0; i < HANDOFF_SIZE; ++i) std::snprintf(hex + 2 * i, 3, "%02x", b[i]);
  return hex;
}

// A plan line: exit code, virtual milliseconds to run, the block written.
std::string Step(const std::string& code, const std::string& block = "-", int ms = 50) {
  return code + " " + std::to_string(ms) + " " + block;
}

// How the test's machine is made.
struct MachineSetup {
  double until_seconds = 30;
  bool drive_b = true;
  bool drive_c = false;
  uint8_t start_drive = 0;
  bool paced = false;  // virtual time follows the wall clock
};

class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() {
    for (const char* d : {"a", "b", "c"}) fs::create_directory(root_ / d);
    fs::copy_file(RUNNER_EXE, root_ / "a" / "runner.exe");
    setenv("RUNNER_TEST_DIR", root_.c_str(), 1);
  }
  ~RunnerTest() override { scope_.reset(); }

  // Puts a stand-in on drive `drive` ('a', 'b', 'c') as NAME.exe.
  void Install(char drive, const char* name) {
    fs::copy_file(STAND_IN_EXE, root_ / std::string(1, drive) / (std::string(name) + ".exe"));
  }
  void InstallAll() {
    for (const char* name : {"opener", "streets", "lounge", "foundry"}) Install('a', name);
  }
  void Plan(const std::vector<std::string>& lines) {
    std::ofstream plan(root_ / "plan.txt");
    for (const std::string& line : lines) plan << line << "\n";
  }
  // A key pressed at `seconds` of virtual time and released soon after.
  void Press(double seconds, uint8_t scan, bool shift = false) {
    const uint64_t t = pc::SecondsToSub(seconds);
    const uint64_t step = pc::SecondsToSub(0.01);
    if (shift) events_.push_back({t, pc::ScriptAction::KeyDown, SCAN_LEFT_SHIFT, false, 0, 0});
    events_.push_back({t + step, pc::ScriptAction::KeyDown, scan, false, 0, 0});
    events_.push_back({t + 3 * step, pc::ScriptAction::KeyUp, scan, false, 0, 0});
    if (shift) events_.push_back({t + 4 * step, pc::ScriptAction::KeyUp, SCAN_LEFT_SHIFT, false, 0, 0});
  }

  // Makes the machine with the script of keys; it stays for the checks.
  void MakeMachine(const MachineSetup& m) {
    pc::Config config;
    std::snprintf(config.drive_path[0], pc::PATH_BYTES, "%s", (root_ / "a").c_str());
    if (m.drive_b) std::snprintf(config.drive_path[1], pc::PATH_BYTES, "%s", (root_ / "b").c_str());
    if (m.drive_c) std::snprintf(config.drive_path[2], pc::PATH_BYTES, "%s", (root_ / "c").c_str());
    config.start_drive = m.start_drive;
    config.paced = m.paced;
    scope_ = std::make_unique<pc::MachineScope>(config);
    pc::FrontendState& f = pc::TheMachine().frontend;
    std::stable_sort(events_.begin(), events_.end(),
                     [](const pc::ScriptEvent& x, const pc::ScriptEvent& y) { return x.time < y.time; });
    std::copy(events_.begin(), events_.end(), f.script.events);
    f.script.count = static_cast<uint32_t>(events_.size());
    f.until = pc::SecondsToSub(m.until_seconds);
    for (auto& plane : pc::TheMachine().ega.plane) std::fill_n(plane + HANDOFF_OFFSET, HANDOFF_SIZE, preset_);
  }

  // Starts the runner on that machine and returns its exit code.
  int RunRunner(const MachineSetup& m = MachineSetup{}) {
    MakeMachine(m);
    return pc::LaunchProgram("runner");
  }
  int RunRunner(double until_seconds) {
    MachineSetup m;
    m.until_seconds = until_seconds;
    return RunRunner(m);
  }

  std::vector<Start> Log() const {
    std::vector<Start> starts;
    std::ifstream log(root_ / "log.txt");
    for (std::string line; std::getline(log, line);) {
      std::istringstream in(line);
      Start s;
      std::string block;
      in >> s.name >> std::dec >> s.ms >> std::hex >> s.drive >> s.mode >> s.gc0 >> s.gc1 >> s.gc3 >> s.gc5 >> s.gc8 >>
          s.seq2 >> s.crtc13 >> s.crtc0c >> s.crtc0d >> s.row >> s.col >> block;
      for (int i = 0; i < 18 && block.size() == 36; ++i) {
        s.block[i] = static_cast<uint8_t>(std::stoul(block.substr(2 * i, 2), nullptr, 16));
      }
      starts.push_back(s);
    }
    return starts;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Start& s : Log()) names.push_back(s.name);
    return names;
  }

  // True when `text` stands on page 0 from text cell (row, column), white on black.
  static bool ShowsText(int row, int column, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      for (int y = 0; y < 8; ++y) {
        const int at = row * 320 + y * 40 + column + static_cast<int>(i);
        for (int k = 0; k < 4; ++k) {
          if (pc::TheMachine().ega.plane[k][at] != pc::FONT_8X8[static_cast<uint8_t>(text[i])][y]) return false;
        }
      }
    }
    return true;
  }
  static bool RowBlank(int row) {
    for (int k = 0; k < 4; ++k) {
      for (int at = row * 320; at < (row + 1) * 320; ++at) {
        if (pc::TheMachine().ega.plane[k][at] != 0) return false;
      }
    }
    return true;
  }

  testkit::TempDir dir_;
  fs::path root_ = dir_.path();
  std::vector<pc::ScriptEvent> events_;
  uint8_t preset_ = 0;  // what the block holds before the runner starts
  std::unique_ptr<pc::MachineScope> scope_;
};

using NameList = std::vector<std::string>;

TEST_F(RunnerTest, TwoGamesInOrderWithTheFieldsOfEachLevel) {
  InstallAll();
  Plan({
      // The opener's three results, and junk in the fields that are not its own.
      Step("0", Block(9, 3, 7, 0x1234, 0x0567, 17044, 0x0100)),
      Step("0", Block(2, 1)),     // first drive: two strikes, bonus
      Step("0", Block(3, 0, 1)),  // lounge won
      Step("0", Block(4, 1)),     // second drive: bonus
      Step("1"),                  // foundry quit with Esc
      Step("0", Block(1, 2)),     // a race_bonus other than 1 is no bonus
      Step("0", Block(1, 0, 0)),
      Step("0", Block(1, 0)),
      Step("0"),
  });
  Press(1.0, SCAN_Y);
  Press(2.0, SCAN_N);
  EXPECT_EQ(RunRunner(), 0);
  const std::vector<Start> log = Log();
  ASSERT_EQ(Names(),
            (NameList{"opener", "streets", "lounge", "streets", "foundry", "streets", "lounge", "streets", "foundry"}));
  struct Fields {
    unsigned strike, route, lounge, bonus;
  };
  const Fields expected[] = {
      {0, 0, 0, 0}, {2, 0, 0, 0}, {3, 35, 0, 0}, {4, 0, 1, 2}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 35, 0, 0}, {1, 0, 0, 0},
  };
  for (size_t i = 1; i < log.size(); ++i) {
    const Start& s = log[i];
    const Fields& e = expected[i - 1];
    SCOPED_TRACE("start " + std::to_string(i) + " " + s.name);
    EXPECT_EQ(s.strike(), e.strike);
    EXPECT_EQ(s.route(), e.route);
    EXPECT_EQ(s.lounge(), e.lounge);
    EXPECT_EQ(s.bonus(), e.bonus);
    EXPECT_EQ(s.joy_x(), 0x1234u);
    EXPECT_EQ(s.joy_y(), 0x0567u);
    EXPECT_EQ(s.frame_clocks(), 17044u);
    EXPECT_EQ(s.drive, 0u);
    // The display as the runner resets it, whatever the level before left.
    EXPECT_EQ(s.mode, 0x0Du);
    EXPECT_EQ(s.gc0, 0x0Fu);
    EXPECT_EQ(s.gc1, 0x00u);
    EXPECT_EQ(s.gc3, 0x00u);
    EXPECT_EQ(s.gc5, 0x00u);
    EXPECT_EQ(s.gc8, 0xFFu);
    EXPECT_EQ(s.seq2, 0x0Fu);
    EXPECT_EQ(s.crtc13, 0x14u);
    EXPECT_EQ(s.crtc0c, 0x00u);
    EXPECT_EQ(s.crtc0d, 0x00u);
    EXPECT_EQ(s.row, 0u);
    EXPECT_EQ(s.col, 0u);
  }
  // The second game waited for the Y.
  EXPECT_GE(log[5].ms, 1000);
  EXPECT_LT(log[5].ms, 1100);
  // N leaves text mode.
  EXPECT_EQ(pc::TheMachine().ega.video_mode, 0x03);
}

TEST_F(RunnerTest, ExitCodesAndStrikesDecideWhenAGameEnds) {
  struct Case {
    const char* what;
    std::vector<std::string> plan;  // after the opener
    NameList started;               // after the opener
    int last_strike;                // what the last level started read (-1: not checked)
  };
  const Case cases[] = {
      {"Esc in the first drive", {Step("1", Block(0, 1))}, {"streets"}, -1},
      {"another nonzero code", {Step("2", Block(0))}, {"streets"}, -1},
      {"a crash in the first drive", {Step("abort")}, {"streets"}, -1},
      {"five strikes in the first drive", {Step("0", Block(5))}, {"streets"}, -1},
      {"80h strikes count as negative", {Step("0", Block(0x80)), Step("1")}, {"streets", "lounge"}, 0x80},
      {"four strikes go on", {Step("0", Block(4)), Step("1")}, {"streets", "lounge"}, 4},
      {"Esc in the lounge", {Step("0", Block(1)), Step("1", Block(0))}, {"streets", "lounge"}, 1},
      {"five strikes in the lounge", {Step("0", Block(1)), Step("0", Block(5))}, {"streets", "lounge"}, 1},
      {"FFh strikes after the lounge go on",
       {Step("0", Block(1)), Step("0", Block(0xFF)), Step("1")},
       {"streets", "lounge", "streets"},
       0xFF},
      {"a lounge that wrote nothing carries the runner's values on",
       {Step("0", Block(2)), Step("0"), Step("1")},
       {"streets", "lounge", "streets"},
       2},
      {"a lounge that only cleared carries zero on",
       {Step("0", Block(2)), Step("0", Block(0)), Step("1")},
       {"streets", "lounge", "streets"},
       0},
      {"Esc in the second drive",
       {Step("0", Block(1)), Step("0", Block(1)), Step("1", Block(1))},
       {"streets", "lounge", "streets"},
       -1},
      {"six strikes in the second drive",
       {Step("0", Block(1)), Step("0", Block(1)), Step("0", Block(6))},
       {"streets", "lounge", "streets"},
       -1},
      {"the foundry's code 0",
       {Step("0", Block(1)), Step("0", Block(2)), Step("0", Block(3)), Step("0")},
       {"streets", "lounge", "streets", "foundry"},
       3},
      {"the foundry's code 1",
       {Step("0", Block(1)), Step("0", Block(2)), Step("0", Block(3)), Step("1")},
       {"streets", "lounge", "streets", "foundry"},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(root_ / "log.txt");
    fs::remove_all(root_ / "a");
    fs::create_directory(root_ / "a");
    fs::copy_file(RUNNER_EXE, root_ / "a" / "runner.exe");
    InstallAll();
    std::vector<std::string> plan = {Step("0")};
    plan.insert(plan.end(), c.plan.begin(), c.plan.end());
    Plan(plan);
    events_.clear();
    Press(1.0, SCAN_N);
    EXPECT_EQ(RunRunner(), 0);
    NameList expected = {"opener"};
    expected.insert(expected.end(), c.started.begin(), c.started.end());
    EXPECT_EQ(Names(), expected);
    if (c.last_strike >= 0 && !Log().empty()) {
      EXPECT_EQ(Log().back().strike(), unsigned(c.last_strike));
    }
    scope_.reset();
  }
}

TEST_F(RunnerTest, OnlyYAndNAnswerThePlayAgainQuestion) {
  InstallAll();
  // The first street runs until 0.5 s; the N typed while it runs is not an answer.
  Plan({Step("0"), Step("1", "-", 500), Step("1"), Step("1")});
  Press(0.2, SCAN_N);
  Press(1.0, SCAN_ENTER);
  Press(1.2, SCAN_ESC);
  Press(1.4, SCAN_J);
  Press(1.6, SCAN_Y, true);  // Shift+Y
  Press(2.0, SCAN_Y);        // y
  Press(3.0, SCAN_N, true);  // Shift+N
  EXPECT_EQ(RunRunner(), 0);
  const std::vector<Start> log = Log();
  ASSERT_EQ(Names(), (NameList{"opener", "streets", "streets", "streets"}));
  EXPECT_GE(log[2].ms, 1600);
  EXPECT_LT(log[2].ms, 1700);
  EXPECT_GE(log[3].ms, 2000);
  EXPECT_LT(log[3].ms, 2100);
  EXPECT_EQ(pc::TheMachine().ega.video_mode, 0x03);
}

TEST_F(RunnerTest, ThePlayAgainQuestionStandsOnRowsTenAndTwelve) {
  InstallAll();
  Plan({Step("0"), Step("1")});
  EXPECT_EQ(RunRunner(0.5), pc::STOPPED_EXIT_CODE);
  EXPECT_TRUE(ShowsText(10, 6, "Would You Like To Play Again?"));
  EXPECT_TRUE(ShowsText(12, 6, "         (Y)es (N)o          "));
  EXPECT_TRUE(ShowsText(12, 15, "(Y)es"));
  EXPECT_TRUE(RowBlank(9));
  EXPECT_TRUE(RowBlank(11));
  EXPECT_TRUE(RowBlank(13));
}

TEST_F(RunnerTest, AMissingStreetLevelAsksForDisk1AfterEveryKey) {
  Install('a', "opener");
  Install('b', "streets");  // not where the runner looks for it
  Plan({Step("0")});
  Press(1.0, SCAN_Y);
  Press(2.0, SCAN_ENTER);
  Press(3.0, SCAN_ESC);
  EXPECT_EQ(RunRunner(3.5), pc::STOPPED_EXIT_CODE);
  EXPECT_EQ(Names(), (NameList{"opener"}));
  EXPECT_TRUE(ShowsText(0, 0, "Please Insert Disk 1 in Drive A:"));
  EXPECT_TRUE(RowBlank(1));
  EXPECT_TRUE(RowBlank(2));
  EXPECT_TRUE(ShowsText(3, 0, "Press Any Key to Continue"));
  EXPECT_FALSE(pc::BiosKeyWaiting());  // every key was taken by a prompt
  EXPECT_EQ(pc::TheMachine().dos.current_drive, 0);
}

TEST_F(RunnerTest, WithoutDriveBAMissingLoungeAsksForDisk2AtOnce) {
  for (const char* name : {"opener", "streets", "foundry"}) Install('a', name);
  Plan({Step("0"), Step("0", Block(1))});
  MachineSetup m;
  m.until_seconds = 0.5;
  m.drive_b = false;
  EXPECT_EQ(RunRunner(m), pc::STOPPED_EXIT_CODE);
  EXPECT_EQ(Names(), (NameList{"opener", "streets"}));
  EXPECT_TRUE(ShowsText(0, 0, "Please Insert Disk 2 in Drive A:"));
  EXPECT_TRUE(ShowsText(3, 0, "Press Any Key to Continue"));
  EXPECT_EQ(pc::TheMachine().dos.current_drive, 0);
}

TEST_F(RunnerTest, WithDriveBTheDisk2PromptComesAfterTryingIt) {
  for (const char* name : {"opener", "streets", "foundry"}) Install('a', name);
  Plan({Step("0"), Step("0", Block(1))});
  Press(1.0, SCAN_ENTER);
  EXPECT_EQ(RunRunner(1.5), pc::STOPPED_EXIT_CODE);
  EXPECT_EQ(Names(), (NameList{"opener", "streets"}));
  EXPECT_TRUE(ShowsText(0, 0, "Please Insert Disk 2 in Drive A:"));
  EXPECT_EQ(pc::TheMachine().dos.current_drive, 1);  // drive B was tried before this prompt
  EXPECT_FALSE(pc::BiosKeyWaiting());
}

// A key typed before a disk prompt does not answer it. The street level
// leaves drive B current (as a song reader that looked there may), so
// the lounge, on drive A only, is missed on B and asked for; after the
// prompt's key it starts from the start drive.
TEST_F(RunnerTest, AKeyTypedBeforeADiskPromptDoesNotAnswerIt) {
  for (const char* name : {"opener", "streets", "lounge"}) Install('a', name);
  Plan({Step("0"), Step("0", Block(1), 500) + " select=1", Step("1")});
  Press(0.3, SCAN_ENTER);  // while the street level runs
  Press(2.0, SCAN_ENTER);
  EXPECT_EQ(RunRunner(3.0), pc::STOPPED_EXIT_CODE);
  const std::vector<Start> log = Log();
  ASSERT_EQ(Names(), (NameList{"opener", "streets", "lounge"}));
  EXPECT_GE(log[2].ms, 2000);
  EXPECT_LT(log[2].ms, 2100);
  EXPECT_EQ(log[2].drive, 0u);
}

TEST_F(RunnerTest, TheLoungeFromDriveBThenDriveAAgain) {
  for (const char* name : {"opener", "streets", "foundry"}) Install('a', name);
  Install('b', "lounge");
  Plan({Step("0", Block(0, 0, 0, 7, 8, 19885)), Step("0", Block(1, 1)), Step("0", Block(2, 0, 1)), Step("0", Block(3)),
        Step("0")});
  Press(1.0, SCAN_N);
  EXPECT_EQ(RunRunner(), 0);
  const std::vector<Start> log = Log();
  ASSERT_EQ(Names(), (NameList{"opener", "streets", "lounge", "streets", "foundry"}));
  EXPECT_EQ(log[2].drive, 1u);
  // The block written again for the retry: the lounge's fields exactly.
  EXPECT_EQ(log[2].strike(), 1u);
  EXPECT_EQ(log[2].joy_x(), 7u);
  EXPECT_EQ(log[2].frame_clocks(), 19885u);
  EXPECT_EQ(log[2].route(), 0u);
  EXPECT_EQ(log[2].bonus(), 0u);
  EXPECT_EQ(log[2].gc0, 0x0Fu);
  EXPECT_EQ(log[3].drive, 0u);
  EXPECT_EQ(log[3].strike(), 2u);
  EXPECT_EQ(log[3].route(), 35u);
  EXPECT_EQ(log[4].drive, 0u);
  EXPECT_EQ(log[4].lounge(), 1u);
  EXPECT_EQ(log[4].bonus(), 1u);
  EXPECT_EQ(pc::TheMachine().dos.current_drive, 0);
}

TEST_F(RunnerTest, TheFoundryFromDriveBLeavesDriveBCurrent) {
  for (const char* name : {"opener", "streets", "lounge"}) Install('a', name);
  Install('b', "foundry");
  Plan({Step("0"), Step("0", Block(1, 1)), Step("0", Block(2, 0, 1)), Step("0", Block(3, 1)), Step("0"),
        Step("0", Block(0)), Step("0", Block(0)), Step("0", Block(0)), Step("0")});
  Press(1.0, SCAN_Y);
  Press(2.0, SCAN_N);
  EXPECT_EQ(RunRunner(), 0);
  const std::vector<Start> log = Log();
  ASSERT_EQ(Names(),
            (NameList{"opener", "streets", "lounge", "streets", "foundry", "streets", "lounge", "streets", "foundry"}));
  EXPECT_EQ(log[4].drive, 1u);
  EXPECT_EQ(log[4].strike(), 3u);
  EXPECT_EQ(log[4].lounge(), 1u);
  EXPECT_EQ(log[4].bonus(), 2u);
  EXPECT_EQ(log[5].drive, 0u);  // a new game selects the start drive again
  EXPECT_EQ(log[8].drive, 1u);
  EXPECT_EQ(log[8].bonus(), 0u);
  EXPECT_EQ(pc::TheMachine().dos.current_drive, 1);  // and quitting leaves drive B
}

TEST_F(RunnerTest, TheSecondDriveIsTheOneAfterTheStartDrive) {
  // Started from B: the lounge is looked for on C, not on B.
  for (const char* name : {"opener", "streets", "foundry"}) Install('b', name);
  fs::copy_file(RUNNER_EXE, root_ / "b" / "runner.exe");
  Install('c', "lounge");
  Plan({Step("0"), Step("0", Block(1)), Step("0", Block(1)), Step("1")});
  Press(1.0, SCAN_N);
  MachineSetup m;
  m.drive_c = true;
  m.start_drive = 1;
  EXPECT_EQ(RunRunner(m), 0);
  const std::vector<Start> log = Log();
  ASSERT_EQ(Names(), (NameList{"opener", "streets", "lounge", "streets"}));
  EXPECT_EQ(log[1].drive, 1u);
  EXPECT_EQ(log[2].drive, 2u);
  EXPECT_EQ(log[3].drive, 1u);
}

TEST_F(RunnerTest, WithoutAnOpenerTheKeyboardAnd60HzAreKept) {
  for (const char* name : {"streets", "lounge", "foundry"}) Install('a', name);
  preset_ = 0x5A;  // whatever the display memory held
  Plan({Step("1")});
  Press(1.0, SCAN_N);
  EXPECT_EQ(RunRunner(), 0);
  const std::vector<Start> log = Log();
  ASSERT_EQ(Names(), (NameList{"streets"}));
  EXPECT_EQ(log[0].joy_x(), 0u);
  EXPECT_EQ(log[0].joy_y(), 0u);
  EXPECT_EQ(log[0].frame_clocks(), 19885u);
}

TEST_F(RunnerTest, ARetryAfterTheDisk1PromptWritesTheFieldsOfTheDriveThatFailed) {
  InstallAll();
  Plan({Step("0", Block(0, 0, 0, 3, 4, 17044)), Step("0", Block(1)),
        Step("0", Block(2, 0, 1)) + " hide=streets",  // the lounge's disk is in drive A now
        Step("1")});
  Press(1.0, SCAN_ENTER);  // the street level is still missing: the prompt again
  Press(3.0, SCAN_ENTER);  // by now it is back
  Press(4.0, SCAN_N);
  MachineSetup m;
  m.paced = true;  // so that the disk can be changed while the prompt waits
  MakeMachine(m);
  int code = -1;
  std::thread runner([&] { code = pc::LaunchProgram("runner"); });
  while (__atomic_load_n(&pc::TheMachine().clock.now, __ATOMIC_RELAXED) < pc::SecondsToSub(2.0)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  fs::rename(root_ / "a" / "streets.hid", root_ / "a" / "streets.exe");
  runner.join();
  EXPECT_EQ(code, 0);
  const std::vector<Start> log = Log();
  ASSERT_EQ(Names(), (NameList{"opener", "streets", "lounge", "streets"}));
  const Start& retry = log[3];
  EXPECT_GE(retry.ms, 3000);
  EXPECT_LT(retry.ms, 3100);
  EXPECT_EQ(retry.drive, 0u);
  EXPECT_EQ(retry.strike(), 2u);
  EXPECT_EQ(retry.route(), 35u);
  EXPECT_EQ(retry.joy_x(), 3u);
  EXPECT_EQ(retry.joy_y(), 4u);
  EXPECT_EQ(retry.frame_clocks(), 17044u);
  EXPECT_EQ(retry.lounge(), 0u);
  EXPECT_EQ(retry.gc8, 0xFFu);
}

}  // namespace

}  // namespace runner

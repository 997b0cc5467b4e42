// The game as a player starts it: the runner, its opener and the levels,
// driven by a script of key presses and checked through the trace of
// program starts and ends (with the hand-off block at each end).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TraceLine {
  long frame;
  std::string kind;  // start or end
  std::string name;
  int code = -1;
  std::string handoff;
};

struct PlayRun {
  int exit_code;
  std::vector<TraceLine> trace;
};

// Runs play headless on the build's disks with `script`, for at most
// `until` seconds of virtual time.
PlayRun PlayGame(const std::string& script, double until) {
  const fs::path dir = fs::temp_directory_path() /
                       ("game_test_" + std::to_string(::getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << script;
  const std::string command = std::string(PLAY_EXE) + " --headless --drive A=" DISK1_DIR +
                              " --drive B=" DISK2_DIR + " --script " +
                              (dir / "script.txt").string() + " --trace " +
                              (dir / "trace.txt").string() + " --until " +
                              std::to_string(until) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  PlayRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
  std::ifstream trace(dir / "trace.txt");
  for (std::string line; std::getline(trace, line);) {
    std::istringstream in(line);
    TraceLine t;
    in >> t.frame >> t.kind >> t.name;
    for (std::string field; in >> field;) {
      if (field.rfind("code=", 0) == 0) t.code = std::stoi(field.substr(5));
      if (field.rfind("handoff=", 0) == 0) t.handoff = field.substr(8);
    }
    run.trace.push_back(t);
  }
  fs::remove_all(dir);
  return run;
}

// The hand-off byte at `offset` of a trace line's block.
int HandOffByte(const TraceLine& t, int offset) {
  return std::stoi(t.handoff.substr(2 * offset, 2), nullptr, 16);
}

std::string Sequence(const PlayRun& run) {
  std::string s;
  for (const TraceLine& t : run.trace) s += t.kind + " " + t.name + "; ";
  return s;
}

TEST(GameTest, EscapeFromTheFirstDriveLeadsToThePlayAgainQuestion) {
  // Keyboard, skip the presentation, quit the first drive, decline.
  const PlayRun run = PlayGame(
      "1.5 tap 1\n"
      "4 tap space\n"
      "20 tap esc\n"
      "40 tap n\n",
      60);
  EXPECT_EQ(run.exit_code, 0) << Sequence(run);
  ASSERT_EQ(Sequence(run),
            "start runner; start opener; end opener; start streets; end streets; end runner; ");
  const TraceLine& opener = run.trace[2];
  EXPECT_EQ(opener.code, 0);
  EXPECT_EQ(HandOffByte(opener, 16) | HandOffByte(opener, 17) << 8, 19885);  // frame_clocks
  EXPECT_EQ(HandOffByte(opener, 2) | HandOffByte(opener, 3) << 8, 0);        // keyboard
  EXPECT_EQ(run.trace[4].code, 1);  // Esc
  EXPECT_EQ(run.trace[5].code, 0);
}

}  // namespace

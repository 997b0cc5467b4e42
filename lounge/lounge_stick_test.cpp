// The lounge played with the joystick through the launcher: a stick that
// is pulled out in the middle of the level costs the game no time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/test_support.h"

namespace {

// The frame at which the lounge ended, from the launcher's trace.
int EndFrame(const std::string& script) {
  test::TempDir dir;
  const std::string script_path = dir.path() + "/keys.txt";
  const std::string trace_path = dir.path() + "/trace.txt";
  std::ofstream(script_path) << script;
  // The joystick chosen: centres 1154 and 577, a centred stick's counts.
  const std::string command = std::string(PLAY_EXE) +
                              " --headless --program lounge --drive A=" + DISK2_DIR +
                              " --handoff 000082044102000000000000000000000000 --script " +
                              script_path + " --trace " + trace_path + " --until 400 > /dev/null 2>&1";
  if (std::system(command.c_str()) == -1) return -1;
  std::ifstream trace(trace_path);
  for (std::string line; std::getline(trace, line);) {
    std::istringstream words(line);
    int frame = -1;
    std::string what;
    words >> frame >> what;
    if (what == "end") return frame;
  }
  return -1;
}

// The level ends when its song has run its time: the same frame whether
// the stick stays or goes.
TEST(LoungeStick, AStickPulledOutMidLevelCostsNoTime) {
  const int plugged = EndFrame("0 stick 0 0\n");
  ASSERT_GT(plugged, 0);
  EXPECT_EQ(EndFrame("0 stick 0 0\n3 unplug\n"), plugged);
  EXPECT_EQ(EndFrame("0 stick 0 0\n3 unplug\n60 stick 0 0\n"), plugged);
}

}  // namespace

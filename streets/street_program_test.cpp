// The street program run whole by the launcher, headless, on the
// generated data: the exit code and the hand-off block it leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/test_support.h"

namespace {

struct Outcome {
  int code = -1;
  std::string handoff;  // 36 hex digits
  int Byte(int offset) const { return std::stoi(handoff.substr(2 * offset, 2), nullptr, 16); }
};

// Hand-off bytes for a start: strikes, route_start, frame_clocks 19885.
std::string StartBlock(int strikes, int route_start) {
  char hex[64];
  std::snprintf(hex, sizeof hex, "%02X0000000000%02X%02X0000000000000000AD4D", strikes & 0xFF,
                route_start & 0xFF, (route_start >> 8) & 0xFF);
  return hex;
}

Outcome Play(const std::string& block, const std::string& script, const std::string& until,
             const std::string& extra = "") {
  ::test::TempDir dir;
  const std::string script_path = dir.path() + "/script.txt";
  const std::string trace_path = dir.path() + "/trace.txt";
  std::ofstream(script_path) << script;
  const std::string command = std::string(PLAY_PATH) + " --headless --program streets --drive A=" +
                              DISK1_PATH + " --handoff " + block + " --script " + script_path +
                              " --trace " + trace_path + " --until " + until + " " + extra +
                              " > /dev/null 2>&1";
  std::system(command.c_str());
  Outcome outcome;
  std::ifstream trace(trace_path);
  std::string line;
  while (std::getline(trace, line)) {
    const size_t end = line.find(" end streets code=");
    if (end == std::string::npos) continue;
    std::istringstream fields(line.substr(end + 18));
    fields >> outcome.code;
    const size_t hex = line.find("handoff=");
    if (hex != std::string::npos) outcome.handoff = line.substr(hex + 8, 36);
  }
  return outcome;
}

TEST(StreetProgram, EscQuitsWithCodeOneLeavingOnlyTheStrikes) {
  const Outcome o = Play(StartBlock(3, 0), "f900 down esc\n", "60");
  ASSERT_EQ(o.code, 1);
  ASSERT_EQ(o.handoff.size(), 36u);
  EXPECT_EQ(o.Byte(0), 3);
  for (int i = 1; i < 18; i++) EXPECT_EQ(o.Byte(i), 0) << "byte " << i;
}

TEST(StreetProgram, EscHeldThroughTheIntroEndsAtTheFirstFrame) {
  const Outcome o = Play(StartBlock(0, 0), "f10 down esc\n", "60");
  EXPECT_EQ(o.code, 1);
}

}  // namespace

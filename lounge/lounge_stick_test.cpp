// The lounge played with the joystick through the launcher: a stick that
// is pulled out in the middle of the level costs the game no time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/test_support.h"
#include "testaids/testkit/testkit.h"

namespace {

// The frame at which the lounge ended, from the launcher's trace.
int EndFrame(const std::string& script) {
  test::TempDir dir;
  dir.Write("keys.txt", script);
  // The joystick chosen: centres 1154 and 577, a centred stick's counts.
  const testkit::Outcome run =
      testkit::Play({"--headless", "--program", "lounge", "--drive", std::string("A=") + DISK2_DIR, "--handoff",
                     "000082044102000000000000000000000000", "--script", dir / "keys.txt", "--trace", dir / "trace.txt",
                     "--until", "400"});
  EXPECT_EQ(run.code, 0) << run.output;
  for (const testkit::TraceRecord& r : testkit::ReadTrace(dir / "trace.txt")) {
    if (!r.start) return static_cast<int>(r.frame);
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

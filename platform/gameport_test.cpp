// The game port: axis times from the stick's position, one-shots that a
// write does not retrigger while they run, no stick, the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gameport.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

Config FreePorts() {
  Config c;
  c.port_cost = 0;
  return c;
}

void RunTo(uint64_t t) {
  while (Now() < t) {
    ScheduleAt(t);
    Idle();
  }
}

uint64_t Micros(double us) { return SecondsToSub(us / 1e6); }

class GamePortTest : public ::testing::Test {
 protected:
  GamePortTest() { DisableInterrupts(); }
  MachineScope scope{FreePorts()};
};

TEST_F(GamePortTest, AxisTimeFollowsThePosition) {
  struct Case {
    double x, y;
    double x_us, y_us;  // 24 us + 11 us per kilohm, 0 to 100 kilohm
  };
  const Case cases[] = {
      {-1, 1, 24, 1124}, {0, 0, 574, 574},  {0.5, -0.5, 849, 299},
      {1, -1, 1124, 24}, {3, -2, 1124, 24},  // beyond the travel: its ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    SetStick(true, c.x, c.y);
    RunTo(Now() + Micros(2000));  // the last one-shots have ended
    EXPECT_EQ(In8(GAME_PORT) & 0x03, 0);
    Out8(GAME_PORT, 0xFF);
    const uint64_t start = Now();
    std::vector<double> probes = {c.x_us - 0.1, c.x_us + 0.1, c.y_us - 0.1, c.y_us + 0.1};
    std::sort(probes.begin(), probes.end());
    for (double us : probes) {
      SCOPED_TRACE(us);
      RunTo(start + Micros(us));
      const int expected = (us < c.x_us ? 1 : 0) | (us < c.y_us ? 2 : 0);
      EXPECT_EQ(In8(GAME_PORT) & 0x03, expected);
    }
  }
}

TEST_F(GamePortTest, WriteRestartsOnlyTheOneShotsThatHaveEnded) {
  SetStick(true, -1, 1);  // x ends after 24 us, y after 1124 us
  Out8(GAME_PORT, 0xFF);
  const uint64_t start = Now();
  RunTo(start + Micros(30));
  EXPECT_EQ(In8(GAME_PORT) & 0x03, 0x02);
  // The second write of the joystick reading: x starts again, y runs on.
  Out8(GAME_PORT, 0xFF);
  EXPECT_EQ(In8(GAME_PORT) & 0x03, 0x03);
  RunTo(start + Micros(30 + 24.1));
  EXPECT_EQ(In8(GAME_PORT) & 0x03, 0x02);
  RunTo(start + Micros(1123.9));
  EXPECT_EQ(In8(GAME_PORT) & 0x02, 0x02);
  RunTo(start + Micros(1124.1));
  EXPECT_EQ(In8(GAME_PORT) & 0x02, 0x00);
}

TEST_F(GamePortTest, WithoutAStickTheBitsNeverDrop) {
  EXPECT_EQ(In8(GAME_PORT), 0xF0);  // nothing started yet, no button
  Out8(GAME_PORT, 0xFF);
  RunTo(Now() + SecondsToSub(1.0));
  EXPECT_EQ(In8(GAME_PORT), 0xFF);
  // Attached now: its one-shots time from here; stick B's never end.
  SetStick(true, -1, -1);
  const uint64_t plugged = Now();
  RunTo(plugged + Micros(24.1));
  EXPECT_EQ(In8(GAME_PORT), 0xFC);
  // Detached while running: they stop ending.
  Out8(GAME_PORT, 0xFF);
  SetStick(false, 0, 0);
  RunTo(Now() + Micros(5000));
  EXPECT_EQ(In8(GAME_PORT), 0xFF);
}

TEST_F(GamePortTest, ButtonsReadZeroWhilePressed) {
  struct Case {
    int button;
    bool down;
    uint8_t bits;  // bits 4..7 afterwards
  };
  const Case steps[] = {
      {0, true, 0xE0},  {1, true, 0xC0},  {0, false, 0xD0}, {3, true, 0x50},
      {1, false, 0x70}, {3, false, 0xF0}, {4, true, 0xF0},
  };
  for (const Case& s : steps) {
    SCOPED_TRACE(testing::Message() << s.button << (s.down ? " down" : " up"));
    SetButton(s.button, s.down);
    EXPECT_EQ(In8(GAME_PORT) & 0xF0, s.bits);
  }
}

}  // namespace
}  // namespace pc

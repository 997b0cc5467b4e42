// The frame calibration: the formula, and the measurement on the machine
// at both refresh rates.
#include "opener/calibration.h"

#include <gtest/gtest.h>

#include "common/handlers.h"
#include "opener/opener_test_support.h"

namespace opener {

namespace {

TEST(FrameClocksFormulaTest, RoundsToTheNearestClockMinusOne) {
  struct Case {
    uint16_t wraps;
    uint16_t count;
    uint16_t want;
  };
  const Case cases[] = {
      {9, 18996, 19885},             // 60 frames a second: 636364 clocks in 32 frames
      {8, 44370, 17044},             // 70
      {0, 0x8000, 1023},             // half a wrap
      {3, 0xFFF0, 3 * 2048 + 2047},  // C + 16 wraps past FFFFh: the low part is 2047
      {3, 0xFFFF, 3 * 2048 + 2047},
      {31, 0x000F, 0xFFFF},  // the highest: no carry out of 16 bits
  };
  for (const Case& c : cases) EXPECT_EQ(FrameClocksFrom(c.wraps, c.count), c.want) << c.wraps << " " << c.count;
}

class MeasureFrameClocksTest : public ::testing::TestWithParam<std::pair<int, uint16_t>> {};

TEST_P(MeasureFrameClocksTest, MeasuresTheRefreshAndPutsTheSystemBack) {
  test::ResetOpener();
  pc::Config config;
  config.refresh_hz = static_cast<uint8_t>(GetParam().first);
  pc::MachineScope scope(config);
  const pc::Isr system_tick = pc::GetVector(0x1C);
  const uint64_t frame = pc::TheMachine().clock.frame;
  MeasureFrameClocks();
  EXPECT_EQ(opener.frame_clocks, GetParam().second);
  EXPECT_LE(pc::TheMachine().clock.frame - frame, 36u);  // 32 frames, and the wait for a first retrace
  EXPECT_EQ(pc::GetVector(0x1C), system_tick);
  // Channel 0 keeps mode 2 and takes FFFFh at its next reload.
  const pc::PitChannel& timer = pc::TheMachine().pit.channel[0];
  EXPECT_EQ(timer.mode, 2);
  EXPECT_EQ(timer.next_count == 0 ? timer.count : timer.next_count, 0xFFFFu);
  EXPECT_TRUE(pc::InterruptsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Refresh, MeasureFrameClocksTest,
                         ::testing::Values(std::pair<int, uint16_t>{60, 19885}, std::pair<int, uint16_t>{70, 17044}));

}  // namespace

}  // namespace opener

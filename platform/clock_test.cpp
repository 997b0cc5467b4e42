// The clock: Idle runs time to the next event, and frames follow the
// refresh rate.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  MachineScope scope;
};

TEST_F(ClockTest, IdleRunsTimeToTheNextEvent) {
  Service();  // what is due at power-on
  const uint64_t before = Now();
  const uint64_t next = TheMachine().clock.next_event;
  ASSERT_GT(next, before);
  Idle();
  EXPECT_EQ(Now(), next);
}

TEST_F(ClockTest, FrameEdgesFollowTheRefresh) {
  const uint64_t period = FramePeriod();
  EXPECT_EQ(period, SUBCLOCKS_PER_SECOND / 60);
  while (Now() < 10 * period + 1) Idle();
  EXPECT_EQ(TheMachine().clock.frame, 10u);
}

}  // namespace
}  // namespace pc

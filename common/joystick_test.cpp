// ReadJoystick: the direction flags at the edges of the dead zone, the
// order of the two axes, and the bound for a stick that never answers.
#include "common/joystick.h"

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "platform/gameport.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    test::ResetLibrary();
    // No timer interrupts: nothing may stretch a count.
    pc::TheMachine().pit.channel[0].running = false;
  }
  pc::MachineScope scope;
};

TEST_F(JoystickTest, FlagsAtTheEdgesOfTheDeadZone) {
  pc::SetStick(true, 0.3, -0.2);
  joy_centre_x = joy_centre_y = 1;
  // Readings a frame apart, as the levels take them: the second trigger of
  // one reading restarts an axis whose one-shot must end before the next.
  const auto read_a_frame_later = [] {
    pc::Charge(pc::SecondsToSub(1.0 / 60));
    ReadJoystick();
  };
  read_a_frame_later();
  const uint16_t x = joy_x;
  const uint16_t y = joy_y;
  read_a_frame_later();
  ASSERT_EQ(joy_x, x);  // the same position gives the same counts
  ASSERT_EQ(joy_y, y);

  constexpr int T = 20;
  struct Case {
    int centre_x_offset, centre_y_offset;  // centre = count + offset
    uint8_t left, right, up, down;
  };
  const Case cases[] = {
      {-T, -T, 0, 1, 0, 1},          // count exactly at centre + threshold
      {+T, +T, 1, 0, 1, 0},          // exactly at centre - threshold
      {-T + 1, -T + 1, 0, 0, 0, 0},  // just inside
      {+T - 1, +T - 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {-T, +T, 0, 1, 1, 0},
  };
  joy_threshold_x = joy_threshold_y = T;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre_x_offset << ", " << c.centre_y_offset);
    joy_centre_x = static_cast<uint16_t>(x + c.centre_x_offset);
    joy_centre_y = static_cast<uint16_t>(y + c.centre_y_offset);
    read_a_frame_later();
    EXPECT_EQ(joy_flags[JOY_LEFT], c.left);
    EXPECT_EQ(joy_flags[JOY_RIGHT], c.right);
    EXPECT_EQ(joy_flags[JOY_UP], c.up);
    EXPECT_EQ(joy_flags[JOY_DOWN], c.down);
    EXPECT_TRUE(pc::InterruptsEnabled());
  }
}

TEST_F(JoystickTest, CountsFollowThePositionAndTheSecondAxisEndsLater) {
  struct Case {
    double x, y;
  };
  const Case cases[] = {{0, 0}, {-1, -1}, {1, 1}, {0.6, -0.6}, {-0.6, 0.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    pc::SetStick(true, c.x, c.y);
    pc::Charge(pc::SecondsToSub(1.0 / 60));
    ReadJoystick();
    EXPECT_LT(joy_x, 0x8000);
    EXPECT_LT(joy_y, 0x8000);
    if (c.x == c.y) {
      // Both end in one poll: vertical counts as first, horizontal gets more.
      EXPECT_GE(joy_x, joy_y + 1);
    } else if (c.x < c.y) {
      EXPECT_GE(joy_y, joy_x + 1);
    } else {
      EXPECT_GE(joy_x, joy_y + 1);
    }
  }
}

TEST_F(JoystickTest, AStickThatNeverAnswersReadsAsCentred) {
  joy_centre_x = 1234;
  joy_centre_y = 2345;
  joy_threshold_x = joy_threshold_y = 10;
  joy_flags[JOY_RIGHT] = 1;
  pc::SetStick(false, 0, 0);
  const uint64_t t0 = pc::Now();
  ReadJoystick();
  EXPECT_EQ(joy_x, 1234);
  EXPECT_EQ(joy_y, 2345);
  for (uint8_t flag : joy_flags) EXPECT_EQ(flag, 0);
  EXPECT_TRUE(pc::InterruptsEnabled());
  EXPECT_LT(pc::Now() - t0, pc::SecondsToSub(0.25));
}

// The bound is time, whatever the machine's speed and the timer's mode: a
// stick at its far corner (the longest one-shot, 24 us + 100 kilohm x
// 11 us = 1124 us) still reads, and an unplugged one costs a little more
// than that, less than a stick at that corner (two one-shots).
TEST(JoystickTimeTest, TheBoundIsALittleMoreThanTheLongestOneShotAtAnySpeed) {
  constexpr double LONGEST_ONE_SHOT = 1124e-6;
  for (const double speed : {0.5, 1.0, 4.0, 10.0, 50.0}) {
    for (const uint8_t control : {uint8_t{0x34}, uint8_t{0x36}}) {  // modes 2 and 3
      SCOPED_TRACE(testing::Message() << "speed " << speed << ", control " << int{control});
      pc::Config config;
      config.port_cost = static_cast<uint32_t>(config.port_cost / speed);
      config.video_cost = static_cast<uint32_t>(config.video_cost / speed);
      pc::MachineScope scope(config);
      test::ResetLibrary();
      pc::Out8(0x43, control);
      pc::Out8(0x40, 0x35);
      pc::Out8(0x40, 0x12);
      if (speed <= 10) {  // beyond, the counts no longer fit 16 bits
        pc::SetStick(true, 0, 0);
        ReadJoystick();
        joy_centre_x = joy_x;
        joy_centre_y = joy_y;
        joy_threshold_x = static_cast<int16_t>(joy_x / 4);
        joy_threshold_y = static_cast<int16_t>(joy_y / 4);
        pc::SetStick(true, 1, 1);
        pc::Charge(pc::SecondsToSub(1.0 / 60));
        ReadJoystick();
        EXPECT_EQ(joy_flags[JOY_RIGHT], 1);
        EXPECT_EQ(joy_flags[JOY_DOWN], 1);
      }
      pc::SetStick(false, 0, 0);
      pc::Charge(pc::SecondsToSub(1.0 / 60));
      const uint64_t t0 = pc::Now();
      ReadJoystick();
      const double took = static_cast<double>(pc::Now() - t0) / pc::SUBCLOCKS_PER_SECOND;
      EXPECT_GT(took, LONGEST_ONE_SHOT);
      EXPECT_LT(took, 1.25 * LONGEST_ONE_SHOT);
      EXPECT_TRUE(pc::InterruptsEnabled());
    }
  }
}

}  // namespace

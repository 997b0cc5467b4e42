// The interrupt controller: delivery at safe points, the flag,
// priorities, lost requests and EOI.
#include <gtest/gtest.h>

#include "platform/cpu.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

int g_timer_calls;
int g_key_calls;
bool g_flag_inside;
bool g_send_eoi;

void CountingTimer() {
  g_timer_calls++;
  g_flag_inside = InterruptsEnabled();
  if (g_send_eoi) Out8(PIC_COMMAND_PORT, PIC_EOI);
}

void CountingKeyboard() {
  g_key_calls++;
  Out8(PIC_COMMAND_PORT, PIC_EOI);
}

class PicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_timer_calls = g_key_calls = 0;
    g_flag_inside = true;
    g_send_eoi = true;
    SetVector(8, CountingTimer);
    SetVector(9, CountingKeyboard);
    // Keep channel 0 out of the way: these tests raise requests by hand.
    TheMachine().pit.channel[0].running = false;
  }
  MachineScope scope;
};

TEST_F(PicTest, RequestTakenAtNextAccessWithFlagClearedInside) {
  RaiseIrq(0);
  EXPECT_EQ(g_timer_calls, 0);
  In8(0x201);
  EXPECT_EQ(g_timer_calls, 1);
  EXPECT_FALSE(g_flag_inside);
  EXPECT_TRUE(InterruptsEnabled());
}

TEST_F(PicTest, RequestsWhileDisabledCollapseIntoOne) {
  DisableInterrupts();
  RaiseIrq(0);
  RaiseIrq(0);
  RaiseIrq(0);
  In8(0x201);
  EXPECT_EQ(g_timer_calls, 0);
  EnableInterrupts();
  EXPECT_EQ(g_timer_calls, 1);
  EXPECT_EQ(TheMachine().pic.lost[0], 2u);
}

TEST_F(PicTest, TimerBeforeKeyboardAndKeyboardWaitsForEoi) {
  DisableInterrupts();
  RaiseIrq(1);
  RaiseIrq(0);
  g_send_eoi = false;
  EnableInterrupts();
  EXPECT_EQ(g_timer_calls, 1);
  EXPECT_EQ(g_key_calls, 0);  // the timer is still in service
  Out8(PIC_COMMAND_PORT, PIC_EOI);
  In8(0x201);
  EXPECT_EQ(g_key_calls, 1);
}

}  // namespace
}  // namespace pc

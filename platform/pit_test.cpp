// The timer: counts over time in modes 2 and 3, latched and unlatched
// read-back, a new count taken at the reload, the restart by a control
// word, the interrupt rate and the ticks lost while interrupts are off.
#include <gtest/gtest.h>

#include <vector>

#include "platform/cpu.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

constexpr uint64_t CLK = SUBCLOCKS_PER_CLOCK;

// Port accesses cost nothing here, so a read shows the counter at the
// very time the test names.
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

uint16_t ReadCount(uint16_t port) {
  const uint8_t low = In8(port);
  return static_cast<uint16_t>(low | In8(port) << 8);
}

void WriteCount(uint16_t port, uint16_t count) {
  Out8(port, count & 0xFF);
  Out8(port, count >> 8);
}

// Programs a channel at a clock edge; returns the time its count starts.
uint64_t Start(uint8_t control, uint16_t count) {
  RunTo((Now() / CLK + 1) * CLK);
  const uint16_t port = (control >> 6) == 2 ? 0x42 : 0x40;
  Out8(0x43, control);
  WriteCount(port, count);
  return Now() + CLK;
}

std::vector<uint64_t> g_irq_times;
void RecordTick() {
  g_irq_times.push_back(Now());
  Out8(0x20, 0x20);
}

TEST(PitTest, CountsDownInModesTwoAndThree) {
  struct Case {
    const char* name;
    uint8_t control;
    uint16_t count;
    std::vector<std::pair<uint32_t, uint16_t>> reads;  // clocks after the start, value
  };
  const Case cases[] = {
      {"mode 2", 0x34, 1000, {{0, 1000}, {1, 999}, {999, 1}, {1000, 1000}, {1001, 999}, {2500, 500}}},
      {"mode 3 even", 0x36, 1000, {{0, 1000}, {1, 998}, {499, 2}, {500, 1000}, {999, 2}, {1000, 1000}}},
      {"mode 3 odd", 0x36, 999, {{0, 998}, {1, 996}, {499, 0}, {500, 998}, {998, 2}, {999, 998}}},
      {"count 0 is 65536", 0x34, 0, {{0, 0}, {1, 65535}, {65535, 1}, {65536, 0}}},
      {"mode 3, 65536", 0x36, 0, {{0, 0}, {1, 65534}, {32768, 0}}},
      {"channel 2", 0xB4, 300, {{0, 300}, {299, 1}, {300, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineScope scope(FreePorts());
    DisableInterrupts();
    Out8(0x61, 0x01);  // channel 2's gate
    const uint64_t start = Start(c.control, c.count);
    const uint16_t port = (c.control >> 6) == 2 ? 0x42 : 0x40;
    for (const auto& [clocks, value] : c.reads) {
      SCOPED_TRACE(clocks);
      RunTo(start + clocks * CLK);
      EXPECT_EQ(ReadCount(port), value);
      // Anywhere inside the clock reads the same.
      RunTo(start + clocks * CLK + CLK - 1);
      EXPECT_EQ(ReadCount(port), value);
    }
  }
}

TEST(PitTest, LatchHoldsTheCountUntilBothBytesAreRead) {
  MachineScope scope(FreePorts());
  DisableInterrupts();
  const uint64_t start = Start(0x34, 40000);
  RunTo(start + 1234 * CLK);
  Out8(0x43, 0x04);
  RunTo(start + 2000 * CLK);
  Out8(0x43, 0x04);  // a second latch before the read changes nothing
  EXPECT_EQ(In8(0x40), (40000 - 1234) & 0xFF);
  RunTo(start + 3000 * CLK);
  EXPECT_EQ(In8(0x40), (40000 - 1234) >> 8);
  // Unlatched again: the running count, byte by byte.
  EXPECT_EQ(ReadCount(0x40), 40000 - 3000);
  RunTo(start + 3001 * CLK);
  Out8(0x43, 0x04);
  EXPECT_EQ(ReadCount(0x40), 40000 - 3001);
}

TEST(PitTest, CountWrittenWithoutControlWordTakesEffectAtTheReload) {
  MachineScope scope(FreePorts());
  DisableInterrupts();
  const uint64_t start = Start(0x34, 1000);
  RunTo(start + 300 * CLK);
  WriteCount(0x40, 500);
  EXPECT_EQ(ReadCount(0x40), 700);  // the running period goes on
  EXPECT_EQ(PitNextEvent(), start + 1000 * CLK);
  RunTo(start + 1000 * CLK);
  EXPECT_EQ(ReadCount(0x40), 500);
  EXPECT_EQ(PitNextEvent(), start + 1500 * CLK);
  EXPECT_EQ(TheMachine().pit.channel[0].mode, 2);  // kept without a control word
}

TEST(PitTest, ControlWordStopsTheChannelUntilItsCountIsWritten) {
  MachineScope scope(FreePorts());
  DisableInterrupts();
  const uint64_t start = Start(0x34, 1000);
  RunTo(start + 100 * CLK);
  Out8(0x40, 0x12);  // a low byte the control word discards
  Out8(0x43, 0x34);
  EXPECT_EQ(PitNextEvent(), NEVER);
  RunTo(start + 200 * CLK);
  EXPECT_EQ(ReadCount(0x40), 900);  // held where it stopped
  Out8(0x40, 2000 & 0xFF);
  EXPECT_EQ(PitNextEvent(), NEVER);  // half a count does not start it
  RunTo(start + 300 * CLK + CLK / 2);
  Out8(0x40, 2000 >> 8);
  // Loaded on the next clock edge.
  const uint64_t restart = start + 301 * CLK;
  EXPECT_EQ(PitNextEvent(), restart + 2000 * CLK);
  RunTo(restart + 5 * CLK);
  EXPECT_EQ(ReadCount(0x40), 1995);
}

TEST(PitTest, ChannelZeroInterruptsOncePerPeriod) {
  struct Case {
    const char* name;
    bool control;  // false: only the count, as the library's handlers do
    uint8_t mode_word;
    uint16_t count;
    int seconds;
    uint32_t ticks;
  };
  const Case cases[] = {
      {"power-on rate", false, 0, 0, 2, 36},  // 18.2 a second
      {"256 a second, mode 3 kept", false, 0, 4661, 1, 255},
      {"256 a second, mode 2", true, 0x34, 4661, 1, 255},
      {"mode 3 odd count", true, 0x36, 4661, 1, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineScope scope;
    static int user_ticks;
    user_ticks = 0;
    SetVector(0x1C, [] { user_ticks++; });
    if (c.control) Out8(0x43, c.mode_word);
    if (c.count) WriteCount(0x40, c.count);
    // A count written alone waits for the power-on period to end.
    RunTo(PitNextEvent());
    const uint32_t before = TheMachine().bios.timer_ticks;
    const int user_before = user_ticks;
    RunTo(Now() + SecondsToSub(c.seconds) - CLK);
    EXPECT_EQ(TheMachine().bios.timer_ticks - before, c.ticks);
    EXPECT_EQ(user_ticks - user_before, static_cast<int>(c.ticks));
    EXPECT_EQ(TheMachine().pic.in_service, 0);  // the BIOS handler sent its EOI
  }
}

TEST(PitTest, TicksWhileInterruptsAreOffCollapseIntoOne) {
  MachineScope scope(FreePorts());
  g_irq_times.clear();
  SetVector(8, RecordTick);
  const uint64_t start = Start(0x34, 1000);
  const uint64_t period = 1000 * CLK;
  DisableInterrupts();
  RunTo(start + 5 * period + period / 2);  // five terminal counts
  EXPECT_TRUE(g_irq_times.empty());
  EnableInterrupts();
  ASSERT_EQ(g_irq_times.size(), 1u);
  EXPECT_EQ(TheMachine().pic.lost[0], 4u);
  // The timer kept its pace: the next tick comes on its own time.
  RunTo(start + 7 * period);
  ASSERT_EQ(g_irq_times.size(), 3u);
  EXPECT_EQ(g_irq_times[1], start + 6 * period);
  EXPECT_EQ(g_irq_times[2], start + 7 * period);
}

}  // namespace
}  // namespace pc

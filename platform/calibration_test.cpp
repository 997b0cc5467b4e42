// The frame period measured against the timer, the way the opener does
// it: only ports, vectors and the BIOS, as a program sees the machine.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/machine.h"
#include "platform/platform.h"

namespace {

volatile uint16_t g_wraps;

void CountWrap() { g_wraps = static_cast<uint16_t>(g_wraps + 1); }

void WaitRetrace(bool on) {
  while (((pc::In8(0x3DA) & 0x08) != 0) != on) {
  }
}

void StartTimer() {
  pc::Out8(0x43, 0x34);
  pc::Out8(0x40, 0x00);
  pc::Out8(0x40, 0x00);
}

uint16_t MeasureFrameClocks() {
  pc::BiosSetMode(0x0D);
  pc::DisableInterrupts();
  const pc::Isr saved = pc::GetVector(0x1C);
  pc::SetVector(0x1C, CountWrap);
  StartTimer();
  g_wraps = 0;
  pc::EnableInterrupts();

  WaitRetrace(true);
  WaitRetrace(false);
  WaitRetrace(true);
  StartTimer();
  g_wraps = 0;
  for (int i = 0; i < 32; i++) {
    WaitRetrace(false);
    WaitRetrace(true);
  }
  pc::Out8(0x43, 0x04);
  const uint8_t low = pc::In8(0x40);
  const uint16_t count = static_cast<uint16_t>(low | pc::In8(0x40) << 8);
  const uint16_t low_part = static_cast<uint16_t>(2047 - (static_cast<uint16_t>(count + 16) >> 5));
  const uint16_t frame_clocks = static_cast<uint16_t>((g_wraps * 2048) | low_part);

  pc::DisableInterrupts();
  pc::SetVector(0x1C, saved);
  pc::Out8(0x40, 0xFF);
  pc::Out8(0x40, 0xFF);
  pc::EnableInterrupts();
  return frame_clocks;
}

TEST(CalibrationTest, MeasuresTheFramePeriod) {
  struct Case {
    uint8_t refresh_hz;
    uint32_t port_cost;  // sub-clocks a port access
    uint16_t frame_clocks;
  };
  const Case cases[] = {
      {60, pc::Config{}.port_cost, 19885},
      {70, pc::Config{}.port_cost, 17044},
      // A faster machine polls finer and measures the same.
      {60, 4200 / 4, 19885},
      {70, 4200 / 4, 17044},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.refresh_hz} << " Hz, port cost " << c.port_cost);
    pc::Config config;
    config.refresh_hz = c.refresh_hz;
    config.port_cost = c.port_cost;
    pc::MachineScope scope(config);
    EXPECT_EQ(MeasureFrameClocks(), c.frame_clocks);
  }
}

}  // namespace

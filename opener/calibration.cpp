#include "opener/calibration.h"

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/pc_ports.h"
#include "opener/opener_state.h"
#include "platform/platform.h"

namespace opener {

namespace {

constexpr uint8_t CHANNEL0_LATCH = 0x04;
constexpr uint8_t USER_TICK_VECTOR = 0x1C;

// Count 0000h: 65536 clocks a wrap.
void StartChannel0() {
  pc::Out8(PIT_CONTROL_PORT, PIT_CHANNEL0_MODE2);
  pc::Out8(PIT_CHANNEL0_PORT, 0x00);
  pc::Out8(PIT_CHANNEL0_PORT, 0x00);
}

bool NearWrap(uint16_t count) { return count < WRAP_MARGIN || count > static_cast<uint16_t>(0xFFFF - WRAP_MARGIN); }

}  // namespace

uint16_t FrameClocksFrom(uint16_t wraps, uint16_t count) {
  const uint16_t low = static_cast<uint16_t>(2047 - (static_cast<uint16_t>(count + 16) >> 5));
  return static_cast<uint16_t>(wraps * 2048) | low;
}

void CountPitWrap() {
  // No end-of-interrupt: the system's timer handler that calls the user tick sends it.
  tick_count = static_cast<uint16_t>(tick_count + 1);
}

void InstallCalibrationHook() {
  pc::DisableInterrupts();
  saved_int1c = pc::GetVector(USER_TICK_VECTOR);
  pc::SetVector(USER_TICK_VECTOR, CountPitWrap);
  StartChannel0();
  tick_count = 0;
  pc::EnableInterrupts();
}

void RemoveCalibrationHook() {
  pc::DisableInterrupts();
  pc::SetVector(USER_TICK_VECTOR, saved_int1c);
  // No control word: the channel stays in mode 2.
  pc::Out8(PIT_CHANNEL0_PORT, 0xFF);
  pc::Out8(PIT_CHANNEL0_PORT, 0xFF);
  pc::EnableInterrupts();
}

void MeasureFrameClocks() {
  pc::BiosSetMode(MODE_0D);
  InstallCalibrationHook();
  uint16_t wraps = 0;
  uint16_t count = 0;
  for (int attempt = 0; attempt < CALIBRATION_TRIES; attempt++) {
    // Start at the beginning of a retrace.
    WaitRetraceStart();
    WaitRetraceEnd();
    WaitRetraceStart();
    StartChannel0();
    tick_count = 0;
    for (int frame = 0; frame < CALIBRATION_FRAMES; frame++) {
      WaitRetraceEnd();
      WaitRetraceStart();
    }
    // The count and the wraps are taken together: no wrap is served between them.
    pc::DisableInterrupts();
    pc::Out8(PIT_CONTROL_PORT, CHANNEL0_LATCH);
    const uint8_t low = pc::In8(PIT_CHANNEL0_PORT);
    const uint8_t high = pc::In8(PIT_CHANNEL0_PORT);
    wraps = tick_count;
    pc::EnableInterrupts();
    count = static_cast<uint16_t>(low | high << 8);
    if (!NearWrap(count)) break;
  }
  opener.frame_clocks = FrameClocksFrom(wraps, count);
  RemoveCalibrationHook();
}

}  // namespace opener

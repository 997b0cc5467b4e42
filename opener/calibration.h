// The frame calibration: the display's frame period measured against
// timer channel 0, which counts the wraps of a 65536 count on the user tick.
#pragma once

#include <cstdint>

namespace opener {

constexpr int CALIBRATION_FRAMES = 32;
// A count latched this close to a wrap may miss a wrap that is still
// waiting to be served: the frames are measured again.
constexpr uint16_t WRAP_MARGIN = 64;
constexpr int CALIBRATION_TRIES = 3;

// Mode 0Dh, then opener.frame_clocks: clocks per frame, to the nearest, minus one.
void MeasureFrameClocks();
void InstallCalibrationHook();
void CountPitWrap();
void RemoveCalibrationHook();
// The formula on a wrap count and a latched count, in 16-bit arithmetic.
uint16_t FrameClocksFrom(uint16_t wraps, uint16_t count);

}  // namespace opener

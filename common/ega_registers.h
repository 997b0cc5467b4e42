// EGA register writes used by the drawing routines. Each index/data pair
// goes out as one 16-bit OUT: index in the low byte, data in the high byte.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint16_t ATTR_PORT = 0x3C0;  // attribute controller: index, then data
constexpr uint16_t SEQ_PORT = 0x3C4;
constexpr uint16_t GC_PORT = 0x3CE;
constexpr uint16_t CRTC_PORT = 0x3D4;
constexpr uint16_t CRTC_DATA_PORT = CRTC_PORT + 1;
constexpr uint16_t INPUT_STATUS_PORT = 0x3DA;

constexpr uint8_t MODE_0D = 0x0D;  // BIOS video mode: 320 x 200, 16 colours, planar

constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t GC_SET_RESET = 0x00;
constexpr uint8_t GC_ENABLE_SET_RESET = 0x01;
constexpr uint8_t GC_FUNCTION = 0x03;
constexpr uint8_t GC_READ_MAP = 0x04;
constexpr uint8_t GC_MODE = 0x05;
constexpr uint8_t GC_BIT_MASK = 0x08;
constexpr uint8_t CRTC_START_HIGH = 0x0C;
constexpr uint8_t CRTC_START_LOW = 0x0D;
constexpr uint8_t CRTC_OFFSET = 0x13;
constexpr uint8_t ATTR_PANNING_PAS_ON = 0x33;  // index 13h, the panning, with bit 5 (palette address source) kept on

constexpr uint8_t ALL_PLANES = 0x0F;  // map mask, enable set/reset
constexpr uint8_t LINE_WORDS = 0x14;  // CRTC offset of mode 0Dh: 40 bytes a line

constexpr uint8_t GC_FUNCTION_REPLACE = 0x00;
constexpr uint8_t GC_FUNCTION_AND = 0x08;
constexpr uint8_t GC_FUNCTION_OR = 0x10;
constexpr uint8_t GC_FUNCTION_XOR = 0x18;

constexpr uint8_t VERTICAL_RETRACE = 0x08;  // input status 1, bit 3

inline void SetSequencer(uint8_t index, uint8_t value) {
  pc::Out16(SEQ_PORT, static_cast<uint16_t>(index | value << 8));
}
inline void SetGraphics(uint8_t index, uint8_t value) { pc::Out16(GC_PORT, static_cast<uint16_t>(index | value << 8)); }
inline void SetMapMask(uint8_t planes) { SetSequencer(SEQ_MAP_MASK, planes); }

// CRTC start address, high byte first.
inline void SetStartAddress(uint16_t start) {
  pc::Out16(CRTC_PORT, static_cast<uint16_t>(CRTC_START_HIGH | (start & 0xFF00)));
  pc::Out16(CRTC_PORT, static_cast<uint16_t>(CRTC_START_LOW | (start & 0x00FF) << 8));
}

inline bool InVerticalRetrace() { return (pc::In8(INPUT_STATUS_PORT) & VERTICAL_RETRACE) != 0; }
// Reads input status 1 until a vertical retrace is (true) or is not (false) in progress.
inline void PollUntilRetrace(bool in_retrace) {
  pc::In8Until(INPUT_STATUS_PORT, VERTICAL_RETRACE, in_retrace ? VERTICAL_RETRACE : 0);
}
inline void WaitRetraceStart() { PollUntilRetrace(true); }
inline void WaitRetraceEnd() { PollUntilRetrace(false); }

// The EGA in mode 0Dh: four 64 KB planes with latches, the sequencer,
// graphics controller, CRTC and attribute controller, and input status 1.
//
// Frame timing (a frame begins when its vertical retrace begins):
//   retrace start  the CRTC start address is latched for the frame;
//   display start  the horizontal pixel panning is latched for the frame;
//   display end    the frame's picture is final (captures are taken here).
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t PLANE_SIZE = 65536;

struct EgaState {
  uint8_t plane[4][PLANE_SIZE];
  uint8_t latch[4];
  uint8_t seq_index;
  uint8_t seq[8];          // [2] map mask
  uint8_t gc_index;
  uint8_t gc[9];           // [0] set/reset [1] enable s/r [3] rotate/function [4] read map [5] mode [8] bit mask
  uint8_t crtc_index;
  uint8_t crtc[32];        // [0Ch,0Dh] start address [13h] offset [0Eh,0Fh] cursor
  uint8_t attr_index;      // with the palette-address-source bit (20h)
  bool attr_flipflop;      // false: next write to 3C0h is an index
  uint8_t attr[21];        // [0..15] palette [10h] mode [11h] overscan [12h] plane enable [13h] panning
  uint8_t video_mode;      // 0Dh, or 03h after the runner's last mode set
  // Latched per frame.
  uint16_t shown_start;
  uint8_t shown_pan;
  uint8_t shown_offset;
};

// Port handlers (3C0h, 3C4h/3C5h, 3CEh/3CFh, 3D4h/3D5h, 3DAh).
bool EgaPortWrite(uint16_t port, uint8_t value);  // false: not an EGA port
bool EgaPortRead(uint16_t port, uint8_t* value);

// The CPU's accesses to A000:offset.
uint8_t EgaRead(uint16_t offset);
void EgaWrite(uint16_t offset, uint8_t value);

// Mode set as the BIOS does it: memory, latches and registers to the
// mode's defaults.
void EgaSetMode(uint8_t mode);

// Frame timing, as offsets in sub-clocks from the frame's start.
uint64_t FramePeriod();        // sub-clocks per frame at the configured refresh
uint64_t RetraceLength();
uint64_t DisplayStartOffset();
uint64_t DisplayEndOffset();
// Called by the clock at each frame edge.
void EgaOnRetraceStart();
void EgaOnDisplayStart();

// The shown picture as palette colour numbers (0..15), 320 x 200, from the
// latched start address, offset and panning; and the 16-colour palette
// as RGB (the attribute controller's registers through the EGA's colours).
void ScanOut(uint8_t pixels[200][320]);
void ScanOutRgb(uint8_t rgb[200][320][3]);

}  // namespace pc

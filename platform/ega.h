// The EGA in mode 0Dh: four 64 KB planes with latches, the sequencer,
// graphics controller, CRTC and attribute controller, and input status 1.
//
// Frame timing. A frame is FramePeriod() sub-clocks long and begins when
// its vertical retrace begins (frame n starts at n x FramePeriod()). It is
// laid out as 262 lines of equal length (the same layout at 60 and 70 Hz):
//   lines   0-3    vertical retrace (3DAh bit 3 = 1)
//   lines   4-36   top blanking
//   lines  37-236  display of the 200 picture lines
//   lines 237-261  bottom blanking
// Line n begins at the first sub-clock t of the frame with t x 262 >= n x
// FramePeriod(). Within a displayed line the first 40/57 are the picture
// and the rest horizontal blanking; 3DAh bit 0 is 1 whenever no picture is
// being sent (horizontal blanking, blanking lines and retrace).
//
// What is taken when:
//   retrace start  the CRTC start address (0Ch/0Dh) and offset (13h) are
//                  latched for the frame: a start written at any moment of
//                  a frame, retrace included, shows from the next frame;
//   display start  the horizontal pixel panning (attribute 13h) is latched:
//                  panning written during the retrace or top blanking shows
//                  in this frame, written later from the next one;
//   display end    the frame's picture is final (captures are taken here).
// The palette is not latched: it applies from the moment it is written.
#pragma once

#include <cstdint>

namespace pc {

constexpr uint32_t PLANE_SIZE = 65536;

// Ports. The sequencer, graphics controller and CRTC take an index, then
// the data at the next port; the attribute controller takes both at 3C0h,
// index and data in turn (a read of 3DAh makes the next write an index).
constexpr uint16_t ATTR_PORT = 0x3C0;
constexpr uint16_t SEQ_INDEX_PORT = 0x3C4;
constexpr uint16_t SEQ_DATA_PORT = 0x3C5;
constexpr uint16_t GC_INDEX_PORT = 0x3CE;
constexpr uint16_t GC_DATA_PORT = 0x3CF;
constexpr uint16_t CRTC_INDEX_PORT = 0x3D4;
constexpr uint16_t CRTC_DATA_PORT = 0x3D5;
constexpr uint16_t INPUT_STATUS1_PORT = 0x3DA;

// Input status 1:
//   bit 3  vertical retrace in progress
//   bit 0  no picture being sent (any blanking, or the retrace)
constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;
constexpr uint8_t STATUS_NO_PICTURE = 0x01;

// Register indices.
constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t GC_SET_RESET = 0x00;
constexpr uint8_t GC_ENABLE_SET_RESET = 0x01;
constexpr uint8_t GC_COLOUR_COMPARE = 0x02;
constexpr uint8_t GC_ROTATE = 0x03;  // bits 4-3 the function, 2-0 the rotate count
constexpr uint8_t GC_READ_MAP = 0x04;
constexpr uint8_t GC_MODE = 0x05;  // bit 3 read mode 1, bits 1-0 the write mode
constexpr uint8_t GC_MISC = 0x06;
constexpr uint8_t GC_COLOUR_DONT_CARE = 0x07;
constexpr uint8_t GC_BIT_MASK = 0x08;
constexpr uint8_t CRTC_START_HIGH = 0x0C;
constexpr uint8_t CRTC_START_LOW = 0x0D;
constexpr uint8_t CRTC_OFFSET = 0x13;
constexpr uint8_t ATTR_MODE = 0x10;
constexpr uint8_t ATTR_PLANE_ENABLE = 0x12;
constexpr uint8_t ATTR_PANNING = 0x13;
// An attribute index write: bits 4-0 the register, bit 5 the palette
// address source (set: the palette drives the display; clear while the
// palette registers are written).
constexpr uint8_t ATTR_INDEX_BITS = 0x1F;
constexpr uint8_t ATTR_PAS = 0x20;
constexpr uint8_t GC_MODE_READ_MODE1 = 0x08;

constexpr int FRAME_LINES = 262;
constexpr int RETRACE_LINES = 4;
constexpr int DISPLAY_FIRST_LINE = 37;
constexpr int DISPLAY_LINES = 200;
constexpr int LINE_CHARS = 57;     // character clocks per line
constexpr int DISPLAY_CHARS = 40;  // of which the picture

// How a CPU write to display memory is carried out, chosen whenever a
// register that affects it changes.
enum class EgaWritePath : uint8_t {
  General = 0,  // any combination (also the all-zero power-on state)
  // Write mode 0, no rotation, bit mask FFh, no set/reset on the enabled planes:
  Store,     // the byte is stored in every enabled plane
  StoreOne,  // the same with one plane enabled (the plane-by-plane copies)
  And,
  Or,
  Xor,      // every enabled plane gets its latch combined with the byte
  Fill,     // replace with set/reset on every enabled plane: its colour bit
  Latches,  // write mode 1: the latches are stored in every enabled plane
};

struct EgaState {
  uint8_t plane[4][PLANE_SIZE];
  uint8_t latch[4];
  uint8_t seq_index;
  uint8_t seq[8];  // [2] map mask
  uint8_t gc_index;
  uint8_t gc[9];  // [0] set/reset [1] enable s/r [2] colour compare [3] rotate/function
                  // [4] read map [5] mode [7] colour don't care [8] bit mask
  uint8_t crtc_index;
  uint8_t crtc[32];    // [0Ch,0Dh] start address [13h] offset [0Eh,0Fh] cursor
  uint8_t attr_index;  // with the palette-address-source bit (20h)
  bool attr_flipflop;  // false: next write to 3C0h is an index
  uint8_t attr[20];    // [0..15] palette [10h] mode [11h] overscan [12h] plane enable [13h] panning
  uint8_t video_mode;  // 0Dh, or 03h after the runner's last mode set
  // Latched per frame.
  uint16_t shown_start;
  uint8_t shown_pan;
  uint8_t shown_offset;
  // Derived from the registers by the last register write.
  EgaWritePath write_path;
  uint8_t write_planes;  // map mask AND 0Fh
  uint8_t write_plane;   // StoreOne: the plane
};

// Port handlers (3C0h, 3C4h/3C5h, 3CEh/3CFh, 3D4h/3D5h, 3DAh). The
// sequencer, graphics controller, CRTC and attribute registers are write
// only, as on the EGA: only 3DAh is read.
bool EgaPortWrite(uint16_t port, uint8_t value);  // false: not an EGA port
bool EgaPortRead(uint16_t port, uint8_t* value);
// The time before which reads of `port` keep giving the bits in `mask`
// they give now (now itself when that is not known).
uint64_t EgaPortSteadyUntil(uint16_t port, uint8_t mask);

// The CPU's accesses to A000:offset.
uint8_t EgaRead(uint16_t offset);
void EgaWrite(uint16_t offset, uint8_t value);
// The same as count EgaWrite calls at offset, offset + 1, ... (wrapping at
// 64 KB) with source[i], with value, or with the byte EgaRead returns at
// from + i (read first, then written to to + i), in one go.
void EgaWriteBlock(uint16_t offset, const uint8_t* source, uint32_t count);
void EgaFillBlock(uint16_t offset, uint8_t value, uint32_t count);
void EgaMoveBlock(uint16_t to, uint16_t from, uint32_t count);

// Mode set as the BIOS does it: 0Dh clears memory and latches and sets
// the registers to the mode's defaults; 03h records text mode (the picture
// is then blank). Other modes are not supported and change nothing.
void EgaSetMode(uint8_t mode);

// Frame timing, as offsets in sub-clocks from the frame's start.
uint64_t FramePeriod();  // sub-clocks per frame at the configured refresh
uint64_t RetraceLength();
uint64_t DisplayStartOffset();
uint64_t DisplayEndOffset();
// Called by the clock at each frame edge.
void EgaOnRetraceStart();
void EgaOnDisplayStart();

// The shown picture as palette colour numbers (0..15), 320 x 200, from the
// latched start address, offset and panning (addresses wrap at 64 KB).
void ScanOut(uint8_t pixels[200][320]);
// The 16 palette registers as the monitor shows them (black while the
// picture is blank: text mode, or the attribute index written without the
// palette-address-source bit).
void ShownPaletteRgb(uint8_t rgb[16][3]);
// The shown picture in RGB: ScanOut through ShownPaletteRgb.
void ScanOutRgb(uint8_t rgb[200][320][3]);
// A palette register's value as an RGB colour. Mode 0Dh drives a 200-line
// colour monitor: bits 0-2 are blue, green, red and bit 4 is intensity
// (bits 3 and 5 are not used); colour 6 (dark yellow) shows brown.
void EgaColourRgb(uint8_t value, uint8_t rgb[3]);

}  // namespace pc

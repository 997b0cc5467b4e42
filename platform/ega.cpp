// The EGA: registers, planar memory with latches, the CPU's read and
// write paths and the frame timing. The scan-out is in scanout.cpp.
#include "platform/ega.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/machine.h"

namespace pc {

namespace {

static_assert(std::endian::native == std::endian::little, "plane k is byte k of a word");

// The BIOS's default palette of the 16-colour modes.
constexpr uint8_t DEFAULT_PALETTE[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                         0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};

// The four planes' bytes of one address side by side in a word, plane k
// in byte k, so that the logic works on all planes at once.
uint32_t Load4(const uint8_t bytes[4]) {
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

constexpr uint32_t EachPlane(uint8_t byte) { return byte * 0x01010101u; }

// PLANE_BITS[b]: FFh in byte k of the word for each bit k of b.
constexpr std::array<uint32_t, 16> MakePlaneBits() {
  std::array<uint32_t, 16> table{};
  for (int b = 0; b < 16; ++b)
    for (int k = 0; k < 4; ++k)
      if (b >> k & 1) table[b] |= 0xFFu << (8 * k);
  return table;
}
constexpr std::array<uint32_t, 16> PLANE_BITS = MakePlaneBits();

// Chooses the write path, so that the common cases cost a store per plane.
void UpdateWritePath(EgaState& e) {
  const uint8_t planes = e.seq[SEQ_MAP_MASK] & 0x0F;
  const uint8_t write_mode = e.gc[GC_MODE] & 3;
  const uint8_t esr = e.gc[GC_ENABLE_SET_RESET] & planes;
  const uint8_t function = (e.gc[GC_ROTATE] >> 3) & 3;
  const bool plain = write_mode == 0 && (e.gc[GC_ROTATE] & 7) == 0 && e.gc[GC_BIT_MASK] == 0xFF;

  EgaWritePath path = EgaWritePath::General;
  if (write_mode == 1) {
    path = EgaWritePath::Latches;
  } else if (plain && esr == 0) {
    constexpr EgaWritePath BY_FUNCTION[4] = {EgaWritePath::Store, EgaWritePath::And, EgaWritePath::Or,
                                             EgaWritePath::Xor};
    path = BY_FUNCTION[function];
  } else if (plain && esr == planes && function == 0) {
    path = EgaWritePath::Fill;
  }
  e.write_plane = 0;
  if (path == EgaWritePath::Store && planes != 0 && (planes & (planes - 1)) == 0) {
    path = EgaWritePath::StoreOne;
    while (!(planes >> e.write_plane & 1)) ++e.write_plane;
  }
  e.write_planes = planes;
  e.write_path = path;
}

// Write modes 0 and 2 (3 does not exist on the EGA and is taken as 0):
// data from the CPU byte, set/reset or the colour bits, combined with the
// latch by the function, then merged with the latch under the bit mask.
// Write mode 1 stores the latches. The result holds plane k in byte k.
uint32_t WriteResult(const EgaState& e, uint8_t value) {
  const uint32_t latch = Load4(e.latch);
  const uint8_t write_mode = e.gc[GC_MODE] & 3;
  if (write_mode == 1) return latch;
  uint32_t data;
  if (write_mode == 2) {
    data = PLANE_BITS[value & 0x0F];
  } else {
    const uint8_t count = e.gc[GC_ROTATE] & 7;
    const uint8_t rotated = static_cast<uint8_t>((value >> count) | (value << ((8 - count) & 7)));
    const uint32_t from_set_reset = PLANE_BITS[e.gc[GC_ENABLE_SET_RESET] & 0x0F];
    data = (EachPlane(rotated) & ~from_set_reset) | (PLANE_BITS[e.gc[GC_SET_RESET] & 0x0F] & from_set_reset);
  }
  switch ((e.gc[GC_ROTATE] >> 3) & 3) {
    case 1: data &= latch; break;
    case 2: data |= latch; break;
    case 3: data ^= latch; break;
    default: break;
  }
  const uint32_t bit_mask = EachPlane(e.gc[GC_BIT_MASK]);
  return (data & bit_mask) | (latch & ~bit_mask);
}

inline void StorePlanes(EgaState& e, uint16_t offset, uint32_t word) {
  const uint8_t planes = e.write_planes;
  if (planes & 1) e.plane[0][offset] = static_cast<uint8_t>(word);
  if (planes & 2) e.plane[1][offset] = static_cast<uint8_t>(word >> 8);
  if (planes & 4) e.plane[2][offset] = static_cast<uint8_t>(word >> 16);
  if (planes & 8) e.plane[3][offset] = static_cast<uint8_t>(word >> 24);
}

// The four planes' bytes that a write of `value` stores (plane k in byte
// k; only the enabled planes take theirs).
inline uint32_t WrittenPlanes(const EgaState& e, uint8_t value) {
  switch (e.write_path) {
    case EgaWritePath::StoreOne:
    case EgaWritePath::Store: return EachPlane(value);
    case EgaWritePath::Fill: return PLANE_BITS[e.gc[GC_SET_RESET] & 0x0F];
    case EgaWritePath::Latches: return Load4(e.latch);
    case EgaWritePath::And: return Load4(e.latch) & EachPlane(value);
    case EgaWritePath::Or: return Load4(e.latch) | EachPlane(value);
    case EgaWritePath::Xor: return Load4(e.latch) ^ EachPlane(value);
    case EgaWritePath::General: break;
  }
  return WriteResult(e, value);
}

// count bytes into one plane from offset on, wrapping at 64 KB.
void CopyIntoPlane(uint8_t* plane, uint16_t offset, const uint8_t* source, uint32_t count) {
  const uint32_t first = std::min(count, PLANE_SIZE - offset);
  std::memcpy(plane + offset, source, first);
  std::memcpy(plane, source + first, count - first);
}

// The same planes' bytes into count addresses from offset on.
void FillPlanes(EgaState& e, uint16_t offset, uint32_t planes, uint32_t count) {
  const uint32_t first = std::min(count, PLANE_SIZE - offset);
  for (int k = 0; k < 4; k++) {
    if (!(e.write_planes >> k & 1)) continue;
    const uint8_t byte = static_cast<uint8_t>(planes >> (8 * k));
    std::memset(e.plane[k] + offset, byte, first);
    std::memset(e.plane[k], byte, count - first);
  }
}

uint8_t InputStatus1() {
  const uint64_t period = FramePeriod();
  // Position in the frame in units of 1/262 of a sub-clock: line and the
  // point within the line without rounding.
  const uint64_t scaled = (Now() % period) * FRAME_LINES;
  const uint64_t line = scaled / period;
  const uint64_t in_line = scaled % period;
  const bool retrace = line < RETRACE_LINES;
  const bool picture = line >= DISPLAY_FIRST_LINE && line < DISPLAY_FIRST_LINE + DISPLAY_LINES &&
                       in_line * LINE_CHARS < period * DISPLAY_CHARS;
  return static_cast<uint8_t>((retrace ? STATUS_VERTICAL_RETRACE : 0) | (picture ? 0 : STATUS_NO_PICTURE));
}

void WriteAttribute(EgaState& e, uint8_t value) {
  if (!e.attr_flipflop) {
    e.attr_index = value & 0x3F;
  } else {
    const uint8_t index = e.attr_index & ATTR_INDEX_BITS;
    if (index < 16)
      e.attr[index] = value & 0x3F;
    else if (index < sizeof e.attr)
      e.attr[index] = value;
  }
  e.attr_flipflop = !e.attr_flipflop;
}

uint64_t LineStart(uint64_t line) {
  const uint64_t period = FramePeriod();
  return (line * period + FRAME_LINES - 1) / FRAME_LINES;
}

}  // namespace

bool EgaPortWrite(uint16_t port, uint8_t value) {
  EgaState& e = TheMachine().ega;
  switch (port) {
    case ATTR_PORT: WriteAttribute(e, value); return true;
    case SEQ_INDEX_PORT: e.seq_index = value & 0x07; return true;
    case SEQ_DATA_PORT:
      e.seq[e.seq_index] = value;
      if (e.seq_index == SEQ_MAP_MASK) UpdateWritePath(e);
      return true;
    case GC_INDEX_PORT: e.gc_index = value & 0x0F; return true;
    case GC_DATA_PORT:
      if (e.gc_index < sizeof e.gc) {
        e.gc[e.gc_index] = value;
        UpdateWritePath(e);
      }
      return true;
    case CRTC_INDEX_PORT: e.crtc_index = value & 0x1F; return true;
    case CRTC_DATA_PORT: e.crtc[e.crtc_index] = value; return true;
    default: return false;
  }
}

uint64_t EgaPortSteadyUntil(uint16_t port, uint8_t mask) {
  const uint64_t now = Now();
  if (port != INPUT_STATUS1_PORT || mask != STATUS_VERTICAL_RETRACE) return now;
  // The retrace bit changes only where a retrace begins or ends.
  const uint64_t period = FramePeriod();
  const uint64_t in_frame = now % period;
  const uint64_t frame_start = now - in_frame;
  return in_frame < RetraceLength() ? frame_start + RetraceLength() : frame_start + period;
}

bool EgaPortRead(uint16_t port, uint8_t* value) {
  if (port != INPUT_STATUS1_PORT) return false;
  *value = InputStatus1();
  TheMachine().ega.attr_flipflop = false;
  return true;
}

uint8_t EgaRead(uint16_t offset) {
  EgaState& e = TheMachine().ega;
  // One store of all four, which the next write's load takes straight over.
  const uint32_t latch = e.plane[0][offset] | e.plane[1][offset] << 8 | e.plane[2][offset] << 16 |
                         static_cast<uint32_t>(e.plane[3][offset]) << 24;
  std::memcpy(e.latch, &latch, 4);
  if (!(e.gc[GC_MODE] & GC_MODE_READ_MODE1)) return e.latch[e.gc[GC_READ_MAP] & 3];
  // Read mode 1: a bit is 1 where the pixel's colour matches the colour
  // compare register in every plane that colour don't care selects.
  uint8_t differ = 0;
  for (int k = 0; k < 4; ++k) {
    if (!(e.gc[GC_COLOUR_DONT_CARE] >> k & 1)) continue;
    differ |= e.latch[k] ^ ((e.gc[GC_COLOUR_COMPARE] >> k & 1) ? 0xFF : 0x00);
  }
  return static_cast<uint8_t>(~differ);
}

void EgaWrite(uint16_t offset, uint8_t value) {
  EgaState& e = TheMachine().ega;
  if (e.write_path == EgaWritePath::StoreOne) {  // the commonest: tested first
    e.plane[e.write_plane][offset] = value;
    return;
  }
  StorePlanes(e, offset, WrittenPlanes(e, value));
}

void EgaWriteBlock(uint16_t offset, const uint8_t* source, uint32_t count) {
  EgaState& e = TheMachine().ega;
  switch (e.write_path) {
    case EgaWritePath::StoreOne: CopyIntoPlane(e.plane[e.write_plane], offset, source, count); return;
    case EgaWritePath::Store:
      for (int k = 0; k < 4; k++) {
        if (e.write_planes >> k & 1) CopyIntoPlane(e.plane[k], offset, source, count);
      }
      return;
    case EgaWritePath::Fill:
    case EgaWritePath::Latches:
      FillPlanes(e, offset, WrittenPlanes(e, 0), count);  // the data does not matter
      return;
    default:
      for (uint32_t i = 0; i < count; i++) {
        StorePlanes(e, static_cast<uint16_t>(offset + i), WrittenPlanes(e, source[i]));
      }
      return;
  }
}

void EgaFillBlock(uint16_t offset, uint8_t value, uint32_t count) {
  // Writes change no latch, so every byte stores the same.
  EgaState& e = TheMachine().ega;
  FillPlanes(e, offset, WrittenPlanes(e, value), count);
}

void EgaMoveBlock(uint16_t to, uint16_t from, uint32_t count) {
  EgaState& e = TheMachine().ega;
  const bool overlap = static_cast<uint16_t>(to - from) < count || static_cast<uint16_t>(from - to) < count;
  if (e.write_path != EgaWritePath::Latches || overlap || count == 0) {
    for (uint32_t i = 0; i < count; i++) {
      const uint8_t value = EgaRead(static_cast<uint16_t>(from + i));
      EgaWrite(static_cast<uint16_t>(to + i), value);
    }
    return;
  }
  // Write mode 1: each enabled plane gets the byte its latch took at `from`.
  for (int k = 0; k < 4; k++) {
    if (!(e.write_planes >> k & 1)) continue;
    uint8_t* plane = e.plane[k];
    for (uint32_t done = 0; done < count;) {
      const uint16_t a = static_cast<uint16_t>(from + done);
      const uint16_t b = static_cast<uint16_t>(to + done);
      const uint32_t run = std::min({count - done, PLANE_SIZE - a, PLANE_SIZE - b});
      std::memcpy(plane + b, plane + a, run);
      done += run;
    }
  }
  EgaRead(static_cast<uint16_t>(from + count - 1));  // the latches hold the last byte read
}

void EgaSetMode(uint8_t mode) {
  EgaState& e = TheMachine().ega;
  if (mode == 0x03) {
    e.video_mode = 0x03;
    return;
  }
  if (mode != 0x0D) return;

  std::memset(e.plane, 0, sizeof e.plane);
  std::memset(e.latch, 0, sizeof e.latch);
  std::memset(e.seq, 0, sizeof e.seq);
  std::memset(e.gc, 0, sizeof e.gc);
  std::memset(e.crtc, 0, sizeof e.crtc);
  std::memset(e.attr, 0, sizeof e.attr);
  e.seq_index = e.gc_index = e.crtc_index = 0;

  e.seq[SEQ_MAP_MASK] = 0x0F;
  e.gc[GC_MISC] = 0x05;  // graphics at A000h
  e.gc[GC_COLOUR_DONT_CARE] = 0x0F;
  e.gc[GC_BIT_MASK] = 0xFF;
  e.crtc[CRTC_OFFSET] = 0x14;  // 40 bytes a line
  std::memcpy(e.attr, DEFAULT_PALETTE, sizeof DEFAULT_PALETTE);
  e.attr[ATTR_MODE] = 0x01;  // graphics
  e.attr[ATTR_PLANE_ENABLE] = 0x0F;
  e.attr[ATTR_PANNING] = 0x00;
  e.attr_index = ATTR_PAS;  // the BIOS leaves the display on
  e.attr_flipflop = false;
  e.video_mode = 0x0D;

  // The new registers are in place at once: the mode set blanks the screen
  // for longer than a frame on the real adapter.
  e.shown_start = 0;
  e.shown_offset = e.crtc[CRTC_OFFSET];
  e.shown_pan = 0;
  UpdateWritePath(e);
}

uint64_t FramePeriod() {
  const uint64_t hz = TheMachine().config.refresh_hz == 70 ? 70 : 60;
  return SUBCLOCKS_PER_SECOND / hz;
}

uint64_t RetraceLength() { return LineStart(RETRACE_LINES); }
uint64_t DisplayStartOffset() { return LineStart(DISPLAY_FIRST_LINE); }
uint64_t DisplayEndOffset() { return LineStart(DISPLAY_FIRST_LINE + DISPLAY_LINES); }

void EgaOnRetraceStart() {
  EgaState& e = TheMachine().ega;
  e.shown_start = static_cast<uint16_t>(e.crtc[CRTC_START_HIGH] << 8 | e.crtc[CRTC_START_LOW]);
  e.shown_offset = e.crtc[CRTC_OFFSET];
}

void EgaOnDisplayStart() {
  EgaState& e = TheMachine().ega;
  e.shown_pan = e.attr[ATTR_PANNING];
}

}  // namespace pc

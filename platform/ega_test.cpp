// The EGA: write modes and functions, latches, read modes, the frame's
// timing as 3DAh shows it, when start address and panning take effect,
// the attribute flip-flop, and the scan-out's geometry and colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ega.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/png.h"
#include "testaids/testkit/testkit.h"

namespace pc {
namespace {

// A 16-bit output puts the low byte at the index port and the high byte at the data port after it,
// so one call selects the register and writes it: SetSeq(0x02, 0x0F) sends 0F02h to 3C4h.
void SetSeq(uint8_t index, uint8_t value) { Out16(0x3C4, static_cast<uint16_t>(index | value << 8)); }
void SetGc(uint8_t index, uint8_t value) { Out16(0x3CE, static_cast<uint16_t>(index | value << 8)); }
void SetCrtc(uint8_t index, uint8_t value) { Out16(0x3D4, static_cast<uint16_t>(index | value << 8)); }

// The start goes out as two register writes, high byte first. The frame latches whatever the pair
// holds when its retrace begins, so callers must leave time for both writes before that edge or a
// mixed address could be shown.
void SetStart(uint16_t start) {
  SetCrtc(0x0C, static_cast<uint8_t>(start >> 8));
  SetCrtc(0x0D, static_cast<uint8_t>(start & 0xFF));
}

void SetPanning(uint8_t pan) {
  // Without this read, a flip-flop left waiting for data would take 33h as a register value. 33h
  // is register 13h plus the palette source bit 20h; a bare 13h would select the same register but
  // blank the picture.
  In8(0x3DA);  // flip-flop to index
  Out8(0x3C0, 0x33);
  Out8(0x3C0, pan);
}

// Moves virtual time forward to `offset` sub-clocks into frame `frame`
// (exactly, while no interrupt handler runs and spends time).
void MoveTo(uint64_t frame, uint64_t offset) {
  const uint64_t target = frame * FramePeriod() + offset;
  // The times are unsigned, so a target in the past would wrap to a huge charge. A failed ASSERT
  // here leaves only MoveTo; the calling test carries on at the wrong time.
  ASSERT_GE(target, Now());
  Charge(target - Now());
  ASSERT_EQ(Now(), target);
}

// The division rounds down to the frame in progress. Tests move to FrameNow() + 1 because that
// frame has not begun, so every offset in it, 0 included, still lies ahead.
uint64_t FrameNow() { return Now() / FramePeriod(); }

uint8_t g_pixels[200][320];

// Scans out the whole picture again on each call and returns a palette number, not an RGB colour.
// It shows the latched start, offset and panning, so a register just written has no effect until
// its latch point has passed.
uint8_t ShownPixel(int x, int y) {
  ScanOut(g_pixels);
  return g_pixels[y][x];
}

// Stores straight into plane memory, so the map mask, write mode and latches play no part and no
// virtual time passes. bytes[k] supplies bit k of the colour of the eight pixels at that offset.
void SetPlanes(uint16_t offset, const uint8_t (&bytes)[4]) {
  for (int k = 0; k < 4; ++k) TheMachine().ega.plane[k][offset] = bytes[k];
}

class EgaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EgaSetMode(0x0D);
    DisableInterrupts();  // the timer's handler would move the clock on
  }
  // As a member, the scope is built before SetUp sets the mode and lasts until the test body has
  // finished.
  MachineScope scope;
};

// ---- Write path ------------------------------------------------------------

struct WriteCase {
  const char* name;
  uint8_t mode;    // GC 05h
  uint8_t rotate;  // GC 03h: function and count
  // A plane whose bit is clear keeps its old destination byte: mask 05h leaves 22h in plane 1 and
  // 88h in plane 3.
  uint8_t map_mask;
  // Set bits take the computed result, clear bits the latch. With mask 0Fh, byte 96h over latch
  // CCh gives C0h | 06h = C6h.
  uint8_t bit_mask;
  // Where bit k of esr is set, plane k takes bit k of sr widened to 00h or FFh in place of the CPU
  // byte. With esr 3 and sr 1, plane 0 gets FFh, plane 1 gets 00h, and planes 2 and 3 get the CPU
  // byte.
  uint8_t esr, sr;
  uint8_t cpu;
  uint8_t expect[4];
};

// Latches from {CCh, AAh, F0h, 0Fh}; the destination held {11h, 22h, 44h, 88h}.
const WriteCase WRITE_CASES[] = {
    {"mode 0 replace", 0x00, 0x00, 0x0F, 0xFF, 0, 0, 0x96, {0x96, 0x96, 0x96, 0x96}},
    {"mode 0 replace, planes 0 and 2", 0x00, 0x00, 0x05, 0xFF, 0, 0, 0x96, {0x96, 0x22, 0x96, 0x88}},
    {"mode 0 AND", 0x00, 0x08, 0x0F, 0xFF, 0, 0, 0x96, {0x84, 0x82, 0x90, 0x06}},
    {"mode 0 OR", 0x00, 0x10, 0x0F, 0xFF, 0, 0, 0x96, {0xDE, 0xBE, 0xF6, 0x9F}},
    {"mode 0 XOR", 0x00, 0x18, 0x0F, 0xFF, 0, 0, 0x96, {0x5A, 0x3C, 0x66, 0x99}},
    {"mode 0 replace, bit mask 0Fh", 0x00, 0x00, 0x0F, 0x0F, 0, 0, 0x96, {0xC6, 0xA6, 0xF6, 0x06}},
    {"mode 0 XOR, bit mask F0h, planes 1 and 3", 0x00, 0x18, 0x0A, 0xF0, 0, 0, 0x96, {0x11, 0x3A, 0x44, 0x9F}},
    {"mode 0 AND, bit mask 3Ch, plane 1", 0x00, 0x08, 0x02, 0x3C, 0, 0, 0x96, {0x11, 0x82, 0x44, 0x88}},
    {"mode 0 rotate 1", 0x00, 0x01, 0x0F, 0xFF, 0, 0, 0x96, {0x4B, 0x4B, 0x4B, 0x4B}},
    {"mode 0 rotate 4, OR", 0x00, 0x14, 0x0F, 0xFF, 0, 0, 0x96, {0xED, 0xEB, 0xF9, 0x6F}},
    {"set/reset fill", 0x00, 0x00, 0x0F, 0xFF, 0x0F, 0x05, 0x96, {0xFF, 0x00, 0xFF, 0x00}},
    {"set/reset on planes 0 and 1", 0x00, 0x00, 0x0F, 0xFF, 0x03, 0x01, 0x96, {0xFF, 0x00, 0x96, 0x96}},
    {"set/reset under a one-pixel bit mask", 0x00, 0x00, 0x0F, 0x80, 0x0F, 0x04, 0x96, {0x4C, 0x2A, 0xF0, 0x0F}},
    {"set/reset AND", 0x00, 0x08, 0x0F, 0xFF, 0x0F, 0x0A, 0x96, {0x00, 0xAA, 0x00, 0x0F}},
    {"set/reset is not rotated", 0x00, 0x03, 0x0F, 0xFF, 0x0F, 0x0F, 0x96, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"set/reset on a plane the map mask leaves out",
     0x00,
     0x00,
     0x03,
     0xFF,
     0x04,
     0x04,
     0x96,
     {0x96, 0x96, 0x44, 0x88}},
    {"mode 1, function and bit mask ignored", 0x01, 0x18, 0x0F, 0x0F, 0, 0, 0x96, {0xCC, 0xAA, 0xF0, 0x0F}},
    {"mode 1, planes 2 and 3", 0x01, 0x00, 0x0C, 0xFF, 0, 0, 0x96, {0x11, 0x22, 0xF0, 0x0F}},
    {"mode 2 replace", 0x02, 0x00, 0x0F, 0xFF, 0, 0, 0x05, {0xFF, 0x00, 0xFF, 0x00}},
    {"mode 2, bit mask 0Fh", 0x02, 0x00, 0x0F, 0x0F, 0, 0, 0x05, {0xCF, 0xA0, 0xFF, 0x00}},
    {"mode 2 AND", 0x02, 0x08, 0x0F, 0xFF, 0, 0, 0x0C, {0x00, 0x00, 0xF0, 0x0F}},
    {"mode 2 OR", 0x02, 0x10, 0x0F, 0xFF, 0, 0, 0x03, {0xFF, 0xFF, 0xF0, 0x0F}},
    {"mode 2 XOR, plane 0, set/reset and rotation ignored",
     0x02,
     0x1B,
     0x01,
     0xFF,
     0x0F,
     0x00,
     0x0F,
     {0x33, 0x22, 0x44, 0x88}},
};

TEST_F(EgaTest, WriteModesFunctionsAndMasks) {
  // Source and destination differ so that a result shows where its bits came from: latched bits
  // carry the source pattern, and planes that are masked out keep the destination pattern.
  constexpr uint16_t SOURCE = 0x1234, DEST = 0xABCD;
  for (bool byte_outputs : {false, true}) {
    for (const WriteCase& c : WRITE_CASES) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(byte_outputs ? "index and data as two byte outputs" : "16-bit outputs");
      SetPlanes(SOURCE, {0xCC, 0xAA, 0xF0, 0x0F});
      // Each case writes the destination, so it is restored before the next one; otherwise a plane
      // left out by the map mask would show the previous case's result.
      SetPlanes(DEST, {0x11, 0x22, 0x44, 0x88});
      // This read fills the latches and must come before the write. Nothing may read display
      // memory in between, or the functions would combine with other bytes.
      VideoRead(SOURCE);
      // Each case sets all five registers that shape a write, so no setting carries over from the
      // case before.
      const uint8_t gc[][2] = {{0x00, c.sr}, {0x01, c.esr}, {0x03, c.rotate}, {0x05, c.mode}, {0x08, c.bit_mask}};
      for (const auto& r : gc) {
        if (byte_outputs) {
          Out8(0x3CE, r[0]);
          Out8(0x3CF, r[1]);
        } else {
          SetGc(r[0], r[1]);
        }
      }
      if (byte_outputs) {
        Out8(0x3C4, 0x02);
        Out8(0x3C5, c.map_mask);
      } else {
        SetSeq(0x02, c.map_mask);
      }
      VideoWrite(DEST, c.cpu);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(TheMachine().ega.plane[k][DEST], c.expect[k]) << "plane " << k;
    }
  }
}

TEST_F(EgaTest, ReadsLoadAllLatchesAndReturnTheReadMap) {
  SetPlanes(0x0100, {0xCC, 0xAA, 0xF0, 0x0F});
  SetPlanes(0x0200, {0x01, 0x02, 0x03, 0x04});
  for (uint8_t map = 0; map < 4; ++map) {
    SetGc(0x04, map);
    EXPECT_EQ(VideoRead(0x0100), TheMachine().ega.plane[map][0x0100]);
  }
  SetGc(0x04, 0x00);
  // Writes do not touch the latches; the next read replaces all four.
  SetGc(0x03, 0x10);
  // The latches still hold the bytes of 0100h from the last read in the loop, so OR gives CCh |
  // 01h = CDh in plane 0. Had the write loaded them from 0200h, the result would be 01h.
  VideoWrite(0x0200, 0x01);
  EXPECT_EQ(TheMachine().ega.plane[0][0x0200], 0xCC | 0x01);
  VideoRead(0x0200);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(TheMachine().ega.latch[k], TheMachine().ega.plane[k][0x0200]);
  // A word read is two byte reads: the latches hold the second byte.
  VideoRead16(0x00FF);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(TheMachine().ega.latch[k], TheMachine().ega.plane[k][0x0100]);
}

TEST_F(EgaTest, WriteMode1CopiesAPageThroughTheLatches) {
  // The shown page to the back page, byte by byte, as the opener copies it.
  for (int i = 0; i < 8000; ++i)
    for (int k = 0; k < 4; ++k) TheMachine().ega.plane[k][0x1F40 + i] = static_cast<uint8_t>(i * 7 + k * 61);
  TheMachine().ega.plane[0][HANDOFF_OFFSET] = 0x5A;  // the hand-off block lies past both pages
  SetGc(0x03, 0x00);
  SetGc(0x05, 0x01);
  SetSeq(0x02, 0x0F);
  // The inner read runs first and latches all four planes; the write then stores the latches and
  // ignores the byte passed to it. One read and write pair thus moves eight whole pixels, and 8000
  // pairs move 200 lines of 40 bytes.
  for (uint16_t i = 0; i < 8000; ++i) VideoWrite(i, VideoRead(static_cast<uint16_t>(0x1F40 + i)));
  SetGc(0x05, 0x00);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(0, std::memcmp(TheMachine().ega.plane[k], TheMachine().ega.plane[k] + 0x1F40, 8000));
  EXPECT_EQ(TheMachine().ega.plane[0][HANDOFF_OFFSET], 0x5A);
}

TEST_F(EgaTest, ReadMode1ComparesColours) {
  // Pixel colours of the byte, left to right: 7, 5, 6, 4, 11, 9, 10, 8.
  SetPlanes(0x0300, {0xCC, 0xAA, 0xF0, 0x0F});
  // Despite the name, a set bit in dont_care makes that plane count, and a clear bit ignores it.
  // Compare 05h with 05h tests planes 0 and 2 only, so colours 7 and 5, the two leftmost pixels,
  // match and give C0h. With 00h no plane is tested and every pixel matches.
  struct Case {
    uint8_t compare, dont_care, expect;
  } cases[] = {
      {0x07, 0x0F, 0x80}, {0x08, 0x0F, 0x01}, {0x0B, 0x0F, 0x08}, {0x03, 0x07, 0x08},
      {0x05, 0x05, 0xC0}, {0x00, 0x08, 0xF0}, {0x03, 0x00, 0xFF},
  };
  SetGc(0x05, 0x08);
  for (const Case& c : cases) {
    SetGc(0x02, c.compare);
    SetGc(0x07, c.dont_care);
    EXPECT_EQ(VideoRead(0x0300), c.expect) << "compare " << int(c.compare) << " don't care " << int(c.dont_care);
  }
}

TEST_F(EgaTest, AddressesWrapAt64K) {
  // The low byte 34h goes to FFFFh and the high byte 12h to 0000h of the same plane. An offset
  // that ran on to 10000h would land in the next plane's storage.
  VideoWrite16(0xFFFF, 0x1234);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(TheMachine().ega.plane[k][0xFFFF], 0x34);
    EXPECT_EQ(TheMachine().ega.plane[k][0x0000], 0x12);
  }
}

TEST_F(EgaTest, ModeSetClearsMemoryAndRestoresTheDefaults) {
  for (int k = 0; k < 4; ++k) std::memset(TheMachine().ega.plane[k], 0xA5, PLANE_SIZE);
  // Loads A5h into the latches so that the check for zero after the mode set has something to
  // detect.
  VideoRead(0x10);
  SetGc(0x00, 0x0F);
  SetGc(0x01, 0x0F);
  SetGc(0x03, 0x18);
  SetGc(0x04, 0x02);
  SetGc(0x05, 0x0A);
  SetGc(0x08, 0x01);
  SetSeq(0x02, 0x04);
  SetCrtc(0x13, 42);
  SetStart(0x1F40);
  SetPanning(5);
  EgaSetMode(0x0D);

  const EgaState& e = TheMachine().ega;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(e.latch[k], 0);
    // Samples every 997th byte to keep the test short. The steps end at 64805, so the last byte of
    // the plane is checked separately.
    for (uint32_t a = 0; a < PLANE_SIZE; a += 997) ASSERT_EQ(e.plane[k][a], 0) << k << " " << a;
    EXPECT_EQ(e.plane[k][0xFFFF], 0);
  }
  // The offset counts words: 14h is 20 words, or 40 bytes, which is one line of 320 pixels.
  EXPECT_EQ(e.crtc[0x13], 0x14);
  EXPECT_EQ(e.shown_offset, 0x14);
  EXPECT_EQ(e.shown_start, 0);
  EXPECT_EQ(e.shown_pan, 0);
  // Colours 8 to 15 use 10h to 17h because intensity is bit 4 of a palette value on the 200-line
  // monitor, not bit 3.
  const uint8_t palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                               0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
  EXPECT_EQ(0, std::memcmp(e.attr, palette, 16));
  // Write mode 0, replace, all planes, bit mask FFh, no set/reset, read map 0.
  VideoWrite(0x0040, 0x3C);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(e.plane[k][0x0040], 0x3C);
  TheMachine().ega.plane[1][0x0040] = 0x00;
  EXPECT_EQ(VideoRead(0x0040), 0x3C);
}

// ---- Frame timing ------------------------------------------------------------

TEST(EgaFrameTest, InputStatusOverTheFrame) {
  for (uint8_t hz : {60, 70}) {
    SCOPED_TRACE(hz);
    Config config;
    config.refresh_hz = hz;
    MachineScope scope(config);
    DisableInterrupts();
    const uint64_t period = FramePeriod();
    EXPECT_EQ(period * hz, SUBCLOCKS_PER_SECOND);
    // Rounded down, so line multiples can fall slightly short of the true line start. The samples
    // therefore sit well inside their regions: the picture ends at 40/57, about 70% of a line,
    // between the 65% and 75% samples.
    const uint64_t line = period / FRAME_LINES;
    struct Sample {
      const char* where;
      uint64_t offset;
      uint8_t status;
    } samples[] = {
        {"retrace start", 0, 0x09},
        {"end of retrace", RetraceLength() - 1, 0x09},
        {"top blanking", RetraceLength(), 0x01},
        {"end of top blanking", DisplayStartOffset() - 1, 0x01},
        {"first picture line", DisplayStartOffset(), 0x00},
        {"first line, 65%", DisplayStartOffset() + line * 65 / 100, 0x00},
        {"first line, horizontal blanking", DisplayStartOffset() + line * 75 / 100, 0x01},
        {"last picture line", DisplayStartOffset() + 199 * line + line / 2, 0x00},
        {"bottom blanking", DisplayEndOffset(), 0x01},
        {"end of frame", period - 1, 0x01},
    };
    EXPECT_NEAR(static_cast<double>(RetraceLength()), 4.0 * period / FRAME_LINES, 1.0);
    EXPECT_NEAR(static_cast<double>(DisplayEndOffset() - DisplayStartOffset()), 200.0 * period / FRAME_LINES, 1.0);
    for (const Sample& s : samples) {
      MoveTo(FrameNow() + 1, s.offset);
      uint8_t status = 0;
      // Reads the port directly rather than through In8, whose time charge could carry the clock
      // across an edge such as the last sub-clock of the retrace.
      ASSERT_TRUE(EgaPortRead(0x3DA, &status));
      EXPECT_EQ(status, s.status) << s.where;
    }
  }
}

TEST_F(EgaTest, PollingAFrameSeesOneRetraceAnd200Lines) {
  // From the end of one frame's picture to the end of the next one's.
  MoveTo(1, DisplayEndOffset());
  // Running from one display end to the next spans exactly one retrace and one full picture, with
  // both ends in blanking, so no line is cut in half.
  const uint64_t end = 2 * FramePeriod() + DisplayEndOffset();
  int retrace_reads = 0, retrace_starts = 0, lines = 0;
  uint8_t last = In8(0x3DA);
  // The loop ends only because each In8 moves virtual time forward.
  while (Now() < end) {
    const uint8_t s = In8(0x3DA);
    if (s & 0x08) ++retrace_reads;
    if ((s & 0x08) && !(last & 0x08)) ++retrace_starts;
    // Bit 0 falling from 1 to 0 marks the start of a picture line. Counting 200 needs polls closer
    // together than the horizontal blanking, or two lines would merge into one.
    if (!(s & 0x01) && (last & 0x01)) ++lines;
    last = s;
  }
  EXPECT_EQ(retrace_starts, 1);
  EXPECT_EQ(lines, 200);
  const double retrace_polls = static_cast<double>(RetraceLength()) / TheMachine().config.port_cost;
  EXPECT_NEAR(retrace_reads, retrace_polls, 2.0);
}

TEST_F(EgaTest, StartAddressShowsFromTheNextFrame) {
  // Page 1 in colour 9, page 0 black.
  SetGc(0x01, 0x0F);
  SetGc(0x00, 0x09);
  // With set/reset enabled on all planes the byte 0 is ignored: value 09h puts FFh in planes 0 and
  // 3 and 00h in the others, which is colour 9.
  for (uint16_t a = 0x1F40; a < 0x3E80; ++a) VideoWrite(a, 0);
  SetGc(0x01, 0x00);
  const uint64_t p = FramePeriod();
  const uint64_t cost = TheMachine().config.port_cost;
  struct Case {
    const char* when;
    uint64_t offset;  // in the frame of the write
  } cases[] = {
      {"in the retrace", RetraceLength() / 2},
      {"in the picture", p / 4},
      {"in the bottom blanking", DisplayEndOffset() + 10 * cost},
      {"just before the next retrace", p - 5 * cost},
  };
  uint16_t shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const uint64_t frame = FrameNow() + 1;
    MoveTo(frame, c.offset);
    // Switches pages in every case, so the old and new pictures always differ and a start taken
    // too early or too late shows up.
    shown ^= 0x1F40;
    SetStart(shown);
    MoveTo(frame, p - 1);
    EXPECT_EQ(ShownPixel(0, 0), shown ? 0 : 9) << "still the old page";
    MoveTo(frame + 1, DisplayStartOffset());
    EXPECT_EQ(ShownPixel(0, 0), shown ? 9 : 0) << "the new page";
  }
}

TEST_F(EgaTest, PanningIsTakenAtTheStartOfTheDisplay) {
  // Bit 4 is pixel 3, since bit 7 is the leftmost. Panning by 3 brings it to x = 0, so
  // ShownPixel(0, 0) is 1 exactly when the latched panning is 3.
  TheMachine().ega.plane[0][0] = 0x10;  // colour 1 at pixel 3 of line 0
  const uint64_t cost = TheMachine().config.port_cost;
  struct Case {
    const char* when;
    uint64_t offset;
    bool this_frame;
  } cases[] = {
      {"at the retrace start", 0, true},
      {"end of top blanking", DisplayStartOffset() - 4 * cost, true},
      {"first picture line", DisplayStartOffset() + 10 * cost, false},
      {"bottom blanking", DisplayEndOffset(), false},
  };
  uint8_t pan = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const uint64_t frame = FrameNow() + 1;
    MoveTo(frame, c.offset);
    pan ^= 3;
    SetPanning(pan);
    const uint8_t old_pan = pan ^ 3;
    MoveTo(frame, FramePeriod() - 1);
    EXPECT_EQ(ShownPixel(0, 0), (c.this_frame ? pan : old_pan) == 3 ? 1 : 0) << "this frame";
    MoveTo(frame + 1, DisplayEndOffset());
    EXPECT_EQ(ShownPixel(0, 0), pan == 3 ? 1 : 0) << "next frame";
  }
}

TEST_F(EgaTest, StartWrittenAQuarterFrameAfterOneRetraceAndPanningAtTheNextShowTogether) {
  // The street's hand-over: start at the phase-1 tick, panning at the retrace.
  SetCrtc(0x13, 42);
  TheMachine().ega.plane[0][1] = 0x08;  // colour 1 at pixel 12 of line 0
  MoveTo(1, FramePeriod() / 4);
  SetStart(1);
  MoveTo(2, 4 * TheMachine().config.port_cost);
  SetPanning(4);
  MoveTo(2, DisplayEndOffset());
  EXPECT_EQ(TheMachine().ega.shown_start, 1);
  EXPECT_EQ(TheMachine().ega.shown_pan, 4);
  // Start 1 skips eight pixels and panning 4 skips four more, which brings pixel 12 to x = 0.
  // Either one alone would show colour 0 there.
  EXPECT_EQ(ShownPixel(0, 0), 1);
}

TEST_F(EgaTest, ReadingInputStatusResetsTheAttributeFlipFlop) {
  const uint8_t& pan = TheMachine().ega.attr[0x13];
  In8(0x3DA);
  Out8(0x3C0, 0x33);
  Out8(0x3C0, 0x05);
  EXPECT_EQ(pan, 5);
  Out8(0x3C0, 0x33);  // index and data alternate
  Out8(0x3C0, 0x06);
  EXPECT_EQ(pan, 6);
  Out8(0x3C0, 0x33);  // an index ...
  In8(0x3DA);         // ... abandoned by the read
  Out8(0x3C0, 0x33);
  Out8(0x3C0, 0x02);
  EXPECT_EQ(pan, 2);
  // The same sequence without the read writes 33h as the panning value.
  Out8(0x3C0, 0x33);
  Out8(0x3C0, 0x33);
  // By now the flip-flop expects an index again, so 07h selects palette register 7 and leaves the
  // panning at 33h.
  Out8(0x3C0, 0x07);
  EXPECT_EQ(pan, 0x33);
}

// ---- Scan-out ---------------------------------------------------------------

TEST_F(EgaTest, ScanOutFollowsStartOffsetAndPanning) {
  uint32_t seed = 12345;
  for (int k = 0; k < 4; ++k)
    for (uint32_t a = 0; a < PLANE_SIZE; ++a) {
      // A fixed seed gives the same picture on every run. The byte comes from bits 16 to 23
      // because the low bits of such a generator repeat after short periods.
      seed = seed * 1103515245u + 12345u;
      TheMachine().ega.plane[k][a] = static_cast<uint8_t>(seed >> 16);
    }
  struct Case {
    uint8_t offset;
    uint16_t start;
    uint8_t pan;
  } cases[] = {
      {0x14, 0x0000, 0}, {0x14, 0x1F40, 0}, {42, 43, 7}, {42, 0, 3}, {0x14, 0xFFF0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << int(c.offset) << " start " << c.start << " pan " << int(c.pan));
    SetCrtc(0x13, c.offset);
    SetStart(c.start);
    SetPanning(c.pan);
    // The next frame's retrace latches start and offset and its display start latches the panning,
    // so all three are in force by its display end.
    MoveTo(FrameNow() + 1, DisplayEndOffset());
    ScanOut(g_pixels);
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        // The offset is in words, hence the factor 2, and the cast wraps the address at 64 KB. For
        // offset 42, start 43, panning 7, y = 1 and x = 2 the address is 43 + 84 + 1 = 128, and
        // the bit is 6.
        const uint16_t a = static_cast<uint16_t>(c.start + y * 2 * c.offset + (x + c.pan) / 8);
        const int bit = 7 - (x + c.pan) % 8;
        int colour = 0;
        for (int k = 0; k < 4; ++k) colour |= (TheMachine().ega.plane[k][a] >> bit & 1) << k;
        // wrong rises for every bad pixel, but only the first five are reported, so a broken
        // scan-out does not print 64000 failures.
        if (g_pixels[y][x] != colour && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(EgaColourTest, PaletteValuesAsThe200LineMonitorShowsThem) {
  struct Case {
    uint8_t value;
    uint8_t rgb[3];
  } cases[] = {
      {0x00, {0x00, 0x00, 0x00}}, {0x01, {0x00, 0x00, 0xAA}}, {0x04, {0xAA, 0x00, 0x00}}, {0x06, {0xAA, 0x55, 0x00}},
      {0x07, {0xAA, 0xAA, 0xAA}}, {0x10, {0x55, 0x55, 0x55}}, {0x13, {0x55, 0xFF, 0xFF}}, {0x16, {0xFF, 0xFF, 0x55}},
      {0x17, {0xFF, 0xFF, 0xFF}}, {0x3F, {0xFF, 0xFF, 0xFF}}, {0x28, {0x00, 0x00, 0x00}}, {0x26, {0xAA, 0x55, 0x00}},
  };
  for (const Case& c : cases) {
    uint8_t rgb[3];
    EgaColourRgb(c.value, rgb);
    EXPECT_EQ(0, std::memcmp(rgb, c.rgb, 3)) << "value " << int(c.value);
  }
}

TEST_F(EgaTest, RgbPictureThroughThePaletteAndBlanking) {
  static uint8_t rgb[200][320][3];
  TheMachine().ega.plane[3][0] = 0x80;  // pixel 0: colour 8
  auto pixel0 = [&] {
    ScanOutRgb(rgb);
    return rgb[0][0][0] << 16 | rgb[0][0][1] << 8 | rgb[0][0][2];
  };
  EXPECT_EQ(pixel0(), 0x555555);
  In8(0x3DA);
  // Index 08h has bit 20h clear, so the picture stays black even after the data write, until 20h
  // is written as an index. No time needs to pass between the checks, since the palette is not
  // latched.
  Out8(0x3C0, 0x08);  // palette register 8, display off while it is addressed
  Out8(0x3C0, 0x14);
  EXPECT_EQ(pixel0(), 0x000000);
  Out8(0x3C0, 0x20);  // display on again
  EXPECT_EQ(pixel0(), 0xFF5555);
  EgaSetMode(0x03);
  EXPECT_EQ(pixel0(), 0x000000);
}

TEST_F(EgaTest, ShownPictureAsPng) {
  static uint8_t rgb[200][320][3];
  for (uint16_t a = 0; a < 8000; ++a) {
    // Planes 0 and 2 get different patterns so that misplaced rows or swapped colour channels
    // would change the picture.
    TheMachine().ega.plane[0][a] = static_cast<uint8_t>(a);
    TheMachine().ega.plane[2][a] = static_cast<uint8_t>(a >> 3);
  }
  const std::string path = testing::TempDir() + "ega_shown.png";
  ASSERT_TRUE(WriteShownPng(path.c_str()));
  testkit::Image image;
  ASSERT_TRUE(testkit::ReadPng(path, &image));
  EXPECT_EQ(image.w, 320);
  EXPECT_EQ(image.h, 200);
  ScanOutRgb(rgb);
  // The size must match before the comparison, which would otherwise read past the end of a
  // smaller image.
  ASSERT_EQ(image.rgb.size(), sizeof rgb);
  EXPECT_EQ(0, std::memcmp(image.rgb.data(), rgb, sizeof rgb));
  std::remove(path.c_str());

  // A path that cannot be opened and a width of zero must both be reported as false.
  EXPECT_FALSE(WritePng("/no/such/directory/shot.png", &rgb[0][0][0], 320, 200));
  EXPECT_FALSE(WritePng(path.c_str(), &rgb[0][0][0], 0, 200));
}

}  // namespace
}  // namespace pc

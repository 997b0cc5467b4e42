// Display pages: the WorkBuffer copy, flips, the 100-step scroll (start
// addresses, back_page, lost ticks, its song step) and the fills.
#include "common/pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/ega_registers.h"
#include "common/song.h"
#include "common/test_support.h"
#include "platform/ega.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

using test::Bytes;

// Joins the high and low start address registers, 0x1F and 0x40 giving 0x1F40. This is the address
// last written, while shown_start is the one the screen is using.
uint16_t StartAddress() {
  const pc::EgaState& e = pc::TheMachine().ega;
  return static_cast<uint16_t>(e.crtc[0x0C] << 8 | e.crtc[0x0D]);
}

// Both pages and the memory past them filled with a pattern.
void FillDisplayMemory(uint32_t seed) {
  for (int k = 0; k < 4; k++) {
    // 0x4000 bytes cover both pages (16000) and 384 bytes beyond them. A different seed for each
    // plane makes a mix-up between planes visible.
    Bytes b = test::Pattern(0x4000, seed + k);
    std::copy(b.begin(), b.end(), pc::TheMachine().ega.plane[k]);
  }
}

Bytes PlaneBytes(int k, uint16_t from, uint16_t count) {
  const uint8_t* p = pc::TheMachine().ega.plane[k] + from;
  return Bytes(p, p + count);
}

class PagesTest : public ::testing::Test {
 protected:
  PagesTest() {
    test::ResetLibrary();
    // scope is a member, so the machine already exists when the constructor body resets the
    // library and sets the mode.
    pc::BiosSetMode(MODE_0D);
  }
  pc::MachineScope scope;
};

TEST_F(PagesTest, CopyWorkBufferToPageReplacesOnlyTheBackPage) {
  Bytes frame = test::Pattern(WORK_BUFFER_BYTES, 5);
  std::copy(frame.begin(), frame.end(), WorkBuffer);
  for (uint16_t page : {PAGE0, PAGE1}) {
    SCOPED_TRACE(page);
    FillDisplayMemory(40);
    const uint16_t other = page == PAGE0 ? PAGE1 : PAGE0;
    std::vector<Bytes> before;
    // The other page is saved after the pattern fill and before the copy, so a stray write into
    // any of its planes is found.
    for (int k = 0; k < 4; k++) before.push_back(PlaneBytes(k, other, PLANE_BYTES));
    back_page = page;
    CopyWorkBufferToPage();
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(PlaneBytes(k, page, PLANE_BYTES),
                Bytes(frame.begin() + k * PLANE_BYTES, frame.begin() + (k + 1) * PLANE_BYTES));
      EXPECT_EQ(PlaneBytes(k, other, PLANE_BYTES), before[k]);
    }
    // The planes are copied one at a time, so the map mask is left on the last of them, 1 << 3.
    EXPECT_EQ(pc::TheMachine().ega.seq[2], 0x08);
  }
}

TEST_F(PagesTest, FlipShowsTheBackPageAndSwapsIt) {
  back_page = PAGE1;
  FlipPage();
  EXPECT_EQ(StartAddress(), PAGE1);
  EXPECT_EQ(back_page, PAGE0);
  FlipPage();
  EXPECT_EQ(StartAddress(), PAGE0);
  EXPECT_EQ(back_page, PAGE1);
  EXPECT_TRUE(pc::InterruptsEnabled());
  // The new start shows from the next frame.
  const uint64_t frame = pc::TheMachine().clock.frame;
  // A flip only writes the registers, so shown_start can be checked only after another frame has
  // begun.
  ASSERT_TRUE(test::RunUntil([&] { return pc::TheMachine().clock.frame > frame; }));
  EXPECT_EQ(pc::TheMachine().ega.shown_start, PAGE0);
}

TEST_F(PagesTest, FlipDuringARetraceWaitsForItsEnd) {
  struct Case {
    bool in_retrace;
  };
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.in_retrace);
    // Leave any retrace, then enter one when asked to.
    while (InVerticalRetrace()) {
    }
    // The loop above has left any retrace, so this wait catches one at its very start and nearly
    // its whole length is still ahead.
    if (c.in_retrace) {
      while (!InVerticalRetrace()) {
      }
    }
    const uint64_t t0 = pc::Now();
    FlipPage();
    const uint64_t elapsed = pc::Now() - t0;
    if (c.in_retrace) {
      // Half a retrace is a loose lower limit that a flip returning without a wait could not
      // reach. Outside a retrace the flip should cost only a few port accesses, hence the upper
      // limit of 20.
      EXPECT_GT(elapsed, pc::RetraceLength() / 2);
    } else {
      EXPECT_LT(elapsed, 20 * uint64_t{pc::TheMachine().config.port_cost});
    }
    EXPECT_FALSE(InVerticalRetrace());
  }
}

std::vector<uint16_t> g_starts;
void RecordStartThenTick() {
  // Ticks may come more than once at the same address, so an entry is added only when the address
  // has changed.
  if (g_starts.empty() || g_starts.back() != StartAddress()) g_starts.push_back(StartAddress());
  TickIsr();
}

TEST_F(PagesTest, ScrollStepsTwoRowsAFrameAndLosesTicks) {
  struct Case {
    uint16_t back;
    uint16_t from;
    int step;
  };
  for (Case c : {Case{PAGE1, PAGE0, 80}, Case{PAGE0, PAGE1, -80}}) {
    SCOPED_TRACE(c.back);
    SetStartAddress(c.from);
    back_page = c.back;
    test::InstallAndSettle();
    // The recorder goes in after the library's handlers and calls TickIsr itself, so tick_count
    // keeps running during the scroll.
    pc::SetVector(0x1C, RecordStartThenTick);
    g_starts.clear();
    const uint16_t ticks_before = tick_count;
    const uint32_t lost_before = pc::TheMachine().pic.lost[0];
    const uint64_t t0 = pc::Now();
    ScrollToBackPage();
    const uint64_t elapsed = pc::Now() - t0;
    RemoveHandlers();

    EXPECT_EQ(StartAddress(), c.back);
    EXPECT_EQ(back_page, c.from);
    // Every start address is a multiple of 80 between the pages, in order.
    std::vector<uint16_t> expected;
    // Upwards this gives 80, 160 and so on to 8000; downwards 7920, 7840 and so on to 0.
    for (int i = 1; i <= SCROLL_STEPS; i++) expected.push_back(static_cast<uint16_t>(c.from + c.step * i));
    // A tick that falls before the first step records the old address, which is not part of the
    // scroll.
    if (!g_starts.empty() && g_starts.front() == c.from) g_starts.erase(g_starts.begin());
    EXPECT_EQ(g_starts, expected);
    // About one frame a step, and about one tick a step instead of four.
    EXPECT_NEAR(static_cast<double>(elapsed) / pc::FramePeriod(), SCROLL_STEPS, 2.0);
    // The cast to 16 bits keeps the difference right even if tick_count wraps during the scroll.
    const int ticks = static_cast<uint16_t>(tick_count - ticks_before);
    EXPECT_GE(ticks, SCROLL_STEPS - 1);
    EXPECT_LE(ticks, SCROLL_STEPS + 10);
    // With about four ticks due in each step and one getting through, some 300 are lost over 100
    // steps; 200 leaves a margin.
    EXPECT_GE(pc::TheMachine().pic.lost[0] - lost_before, 200u);
  }
}

TEST_F(PagesTest, ScrollTakesOneSongStepFirst) {
  // E8 03 is 0x03E8, low byte first, which is 1000. The second note is the end note.
  Bytes song = {0xE8, 0x03, 5, 0, 0xFF, 0xFF, 0, 0};  // divisor 1000 for 5 ticks
  song_buffer = song.data();
  song_buffer_bytes = static_cast<uint32_t>(song.size());
  ScrollToBackPage();  // the system's tick handler: no other song step
  EXPECT_EQ(note_on, 1);
  EXPECT_EQ(pc::TheMachine().speaker.divisor, 1000u);
  EXPECT_TRUE(pc::InterruptsEnabled());
}

TEST_F(PagesTest, FillsTakeTheirColourIntoAllPlanesOfTheBackPage) {
  struct Case {
    void (*fill)();
    uint8_t* colour_byte;
    uint8_t colour;
    uint8_t expected_colour;
    uint16_t page;
  };
  // The clear rows start from a colour other than 0, so the expected 0 shows that the clear resets
  // the colour byte as well as the page.
  const Case cases[] = {
      {FillBackPage, &fill_colour, 5, 5, PAGE1},         {FillBackPage, &fill_colour, 15, 15, PAGE0},
      {ClearBackPage, &fill_colour, 9, 0, PAGE1},        {FillBackPageAlt, &fill_colour_alt, 10, 10, PAGE0},
      {ClearBackPageAlt, &fill_colour_alt, 3, 0, PAGE1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.colour} << " on " << c.page);
    FillDisplayMemory(7);
    const uint16_t other = c.page == PAGE0 ? PAGE1 : PAGE0;
    Bytes other_before = PlaneBytes(2, other, PLANE_BYTES);
    // 0x3E80 is 16000, the first byte after page 1, where a fill that ran too long would land.
    Bytes beyond_before = PlaneBytes(1, 0x3E80, 0x100);
    *c.colour_byte = c.colour;
    back_page = c.page;
    c.fill();
    EXPECT_EQ(*c.colour_byte, c.expected_colour);
    for (int k = 0; k < 4; k++) {
      // Bit k of the colour decides plane k: colour 5 is 0101 in binary, so planes 0 and 2 become
      // FF and planes 1 and 3 become 00.
      const uint8_t v = (c.expected_colour >> k & 1) ? 0xFF : 0x00;
      EXPECT_EQ(PlaneBytes(k, c.page, PLANE_BYTES), Bytes(PLANE_BYTES, v)) << k;
    }
    EXPECT_EQ(PlaneBytes(2, other, PLANE_BYTES), other_before);
    EXPECT_EQ(PlaneBytes(1, 0x3E80, 0x100), beyond_before);
    const pc::EgaState& e = pc::TheMachine().ega;
    // Left on, set/reset would replace the data of later writes with the fill colour.
    EXPECT_EQ(e.gc[1], 0x00);  // enable set/reset off again
    EXPECT_EQ(e.seq[2], 0x0F);
    EXPECT_EQ(e.gc[8], 0xFF);
    EXPECT_EQ(e.gc[3], 0x00);
  }
  // After a clear, a fill without a new colour is black.
  fill_colour = 6;
  ClearBackPage();
  // The last row filled page 1, so page 0 still holds the pattern and zeros there can only come
  // from this fill. Plane 1 is the one to check because colour 6 has its bit set, so a colour that
  // survived the clear would show as FF.
  back_page = PAGE0;
  FillBackPage();
  EXPECT_EQ(PlaneBytes(1, PAGE0, 16), Bytes(16, 0));
}

}  // namespace

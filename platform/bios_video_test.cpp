// The BIOS video services: text on the graphics screen (positions, control
// characters, wrapping, scrolling), mode sets, the cursor and the palette,
// and the font itself.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/bios.h"
#include "platform/ega.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

// Holds one byte a pixel, by line and then column. CellHolds overwrites it on each call, so what
// it holds is good only until the next check.
uint8_t g_pixels[200][320];

void Print(const char* text) {
  for (const char* p = text; *p; ++p) BiosTeletype(*p);
}

// The text cell (row, column) of the shown picture holds `c` in white on
// black.
::testing::AssertionResult CellHolds(int row, int column, char c) {
  // The whole picture is scanned out again for each cell, so the check sees display memory as it
  // stands at this moment.
  ScanOut(g_pixels);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Bit 7 of a font row is the leftmost pixel. The cast keeps a char above 7Fh from becoming a
      // negative index.
      const uint8_t want = (FONT_8X8[static_cast<uint8_t>(c)][y] >> (7 - x) & 1) ? 15 : 0;
      const uint8_t got = g_pixels[row * 8 + y][column * 8 + x];
      if (got != want)
        return ::testing::AssertionFailure() << "cell " << row << "," << column << " pixel " << x << "," << y << " is "
                                             << int(got) << ", not '" << c << "'";
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RowHolds(int row, int column, const std::string& text) {
  // The text must end by column 40: nothing here wraps to the next row, and CellHolds does not
  // check its indices.
  for (size_t i = 0; i < text.size(); ++i) {
    auto r = CellHolds(row, column + static_cast<int>(i), text[i]);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

void ExpectCursor(int row, int column) {
  EXPECT_EQ(TheMachine().bios.cursor_row, row);
  EXPECT_EQ(TheMachine().bios.cursor_col, column);
}

// The machine is made with the fixture, before SetUp runs, so the mode set reaches this test's own
// machine.
class BiosVideoTest : public ::testing::Test {
 protected:
  void SetUp() override { BiosSetMode(0x0D); }
  MachineScope scope;
};

TEST_F(BiosVideoTest, PromptsStandWhereTheyArePrinted) {
  // The message and the request end with CR LF; two newlines come between.
  Print("Please Insert Disk 1 in Drive A:\r\n\r\n\r\nPress Any Key to Continue\r\n\r\n");
  EXPECT_TRUE(RowHolds(0, 0, "Please Insert Disk 1 in Drive A:"));
  EXPECT_TRUE(RowHolds(3, 0, "Press Any Key to Continue"));
  // Three line ends carry the second prompt from row 0 to row 3, and the two after it leave the
  // cursor on row 5.
  ExpectCursor(5, 0);

  BiosSetMode(0x0D);
  BiosSetCursor(0, 10, 6);
  Print("Would You Like To Play Again?");
  EXPECT_TRUE(RowHolds(10, 6, "Would You Like To Play Again?"));
  // The question has 29 characters, so from column 6 the cursor ends at 35.
  ExpectCursor(10, 35);
  BiosSetCursor(0, 12, 6);
  Print("         (Y)es (N)o");
  EXPECT_TRUE(CellHolds(12, 15, '('));
  EXPECT_TRUE(RowHolds(12, 6, "         (Y)es (N)o"));
  BiosSetCursor(1, 3, 3);  // another page: not ours
  ExpectCursor(12, 25);
}

TEST_F(BiosVideoTest, TextLeavesTheRegistersAndLatchesAsTheyWere) {
  // The low byte of the word is the register number and the high byte its data: 0802h puts 08h in
  // register 2.
  Out16(0x3C4, 0x0802);  // map mask 08h
  Out16(0x3CE, 0x1003);  // OR
  Out16(0x3CE, 0x0F01);  // enable set/reset 0Fh
  Out16(0x3CE, 0x0F08);  // bit mask 0Fh
  // In write mode 1 a write stores the latches and ignores the CPU's byte, so glyphs written under
  // these settings would not appear.
  Out16(0x3CE, 0x0105);  // write mode 1
  // Set directly in the plane, past the 8000 bytes of page 0. The read below loads 77h into plane
  // 2's latch, so a lost latch would show.
  TheMachine().ega.plane[2][0x5000] = 0x77;
  VideoRead(0x5000);
  // This must be a copy: a reference would compare the state with itself.
  const EgaState before = TheMachine().ega;
  Print("Hi!");
  EXPECT_TRUE(RowHolds(0, 0, "Hi!"));
  const EgaState& after = TheMachine().ega;
  EXPECT_EQ(0, std::memcmp(before.seq, after.seq, sizeof before.seq));
  EXPECT_EQ(0, std::memcmp(before.gc, after.gc, sizeof before.gc));
  EXPECT_EQ(0, std::memcmp(before.latch, after.latch, sizeof before.latch));
  // The write path is derived from the registers. If it were stale, later writes would go wrong
  // although the registers compare equal.
  EXPECT_EQ(before.write_path, after.write_path);
}

TEST_F(BiosVideoTest, ControlCharacters) {
  // The backspace steps back onto B, and C then takes its cell.
  Print("AB\bC");
  EXPECT_TRUE(RowHolds(0, 0, "AC"));
  ExpectCursor(0, 2);
  Print("\r");
  ExpectCursor(0, 0);
  Print("\b");  // no further left than column 0
  ExpectCursor(0, 0);
  Print("\nD");
  EXPECT_TRUE(CellHolds(1, 0, 'D'));

  const uint32_t bells = TheMachine().speaker.bells;
  Print("\a");
  EXPECT_EQ(TheMachine().speaker.bells, bells + 1);
  // The bell leaves the cursor just after the D and draws nothing there.
  ExpectCursor(1, 1);
  EXPECT_TRUE(CellHolds(1, 1, ' '));
}

TEST_F(BiosVideoTest, WrapsAtColumn40) {
  BiosSetCursor(0, 5, 38);
  Print("xyz");
  EXPECT_TRUE(RowHolds(5, 38, "xy"));
  EXPECT_TRUE(CellHolds(6, 0, 'z'));
  ExpectCursor(6, 1);
}

TEST_F(BiosVideoTest, ScrollsPageZeroUpAtTheBottom) {
  TheMachine().ega.plane[0][HANDOFF_OFFSET] = 0xA5;  // the hand-off block, past page 0
  // Page 0 is 200 lines of 40 bytes, offsets 0 to 7999, so this is the first byte that a scroll
  // must leave alone.
  TheMachine().ega.plane[3][8000] = 0x5A;
  Print("top");
  BiosSetCursor(0, 23, 0);
  Print("above\r\nbottom");
  ExpectCursor(24, 6);
  // A line feed on row 24 scrolls instead of moving down: "above" goes from row 23 to 22 and
  // "bottom" from 24 to 23.
  Print("\r\n");
  ExpectCursor(24, 0);
  EXPECT_TRUE(RowHolds(22, 0, "above"));
  EXPECT_TRUE(RowHolds(23, 0, "bottom"));
  EXPECT_TRUE(RowHolds(24, 0, "      "));
  EXPECT_TRUE(RowHolds(0, 0, "   "));
  // Writing the last cell wraps and scrolls too.
  BiosSetCursor(0, 24, 39);
  Print("!");
  ExpectCursor(24, 0);
  EXPECT_TRUE(RowHolds(22, 0, "bottom"));
  EXPECT_TRUE(CellHolds(23, 39, '!'));
  EXPECT_EQ(TheMachine().ega.plane[0][HANDOFF_OFFSET], 0xA5);
  EXPECT_EQ(TheMachine().ega.plane[3][8000], 0x5A);
}

TEST_F(BiosVideoTest, ModeSets) {
  Print("text");
  BiosSetMode(0x0D);
  ExpectCursor(0, 0);
  EXPECT_TRUE(RowHolds(0, 0, "    "));
  Print("abc");
  BiosSetMode(0x13);  // not supported: nothing happens
  ExpectCursor(0, 3);
  EXPECT_EQ(TheMachine().ega.video_mode, 0x0D);
  BiosSetMode(0x03);
  EXPECT_EQ(TheMachine().ega.video_mode, 0x03);
  // EgaSetMode does not clear the planes for mode 03h, so the black expected where "abc" stood has
  // to come from the mode itself.
  ScanOut(g_pixels);
  for (int x = 0; x < 24; ++x) EXPECT_EQ(g_pixels[0][x], 0);
}

TEST_F(BiosVideoTest, SetAllPalette) {
  static uint8_t rgb[200][320][3];
  // Sixteen palette registers, then the border colour. With one value in all sixteen, the picture
  // turns white whatever its pixels hold.
  const uint8_t flash[17] = {0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17,
                             0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x00};
  const uint8_t normal[17] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10,
                              0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x02};
  // The read resets the flip-flop to index and the write below moves it on to data. Unless the
  // BIOS call resets it again, its first index would be stored as data.
  In8(0x3DA);
  Out8(0x3C0, 0x33);  // leave the flip-flop at data
  BiosSetAllPalette(flash);
  ScanOutRgb(rgb);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb[100][160][i], 0xFF);
  BiosSetAllPalette(normal);
  // The border is register 11h and the mode register 10h lies between, so the seventeenth byte is
  // checked apart from the first sixteen.
  EXPECT_EQ(0, std::memcmp(TheMachine().ega.attr, normal, 16));
  EXPECT_EQ(TheMachine().ega.attr[0x11], 0x02);
  ScanOutRgb(rgb);
  EXPECT_EQ(rgb[100][160][0] | rgb[100][160][1] | rgb[100][160][2], 0);
  // The next 3C0h write is an index again.
  Out8(0x3C0, 0x33);
  Out8(0x3C0, 0x04);
  // 33h selected register 13h. Had the flip-flop stood at data, 04h would have become the index
  // and this register would not have changed.
  EXPECT_EQ(TheMachine().ega.attr[0x13], 0x04);
}

TEST(FontTest, PrintableGlyphsAreDistinctAndKeepAGap) {
  std::set<std::string> seen;
  for (int c = 0x21; c <= 0x7E; ++c) {
    // The length is given because a blank font row is a zero byte, which would end a C string
    // early.
    const std::string glyph(reinterpret_cast<const char*>(FONT_8X8[c]), 8);
    EXPECT_NE(glyph, std::string(8, '\0')) << "blank glyph " << char(c);
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph " << char(c) << " repeats another";
    // Bit 0 is the rightmost pixel, and cells stand side by side with no space between them.
    for (int y = 0; y < 8; ++y) EXPECT_EQ(FONT_8X8[c][y] & 1, 0) << char(c) << " touches its neighbour";
  }
  const int space = ' ';
  for (int y = 0; y < 8; ++y) EXPECT_EQ(FONT_8X8[space][y], 0);
}

}  // namespace
}  // namespace pc

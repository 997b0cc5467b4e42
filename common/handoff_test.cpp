/*
 * Checks the hand-off block against the emulated EGA planes, and two console routines against the
 * BIOS state. The block tests look at raw plane bytes as well as the values read back, so an error
 * made alike in reading and writing cannot cancel out. Registers are disturbed beforehand to prove
 * that each call sets up what it needs.
 */
#include "common/handoff.h"

#include <gtest/gtest.h>

#include "common/console.h"
#include "common/ega_registers.h"
#include "platform/machine.h"

namespace {

// The words joy_centre_x, joy_centre_y and frame_clocks have two different bytes, so a swapped
// order shows; 19885 is 4DADh, stored as ADh, 4Dh.
const HandOffBlock SAMPLE{0x85, 0x1234, 0x0567, 0x0023, 0x01, 0x02, 19885};

uint8_t Plane(int k, uint16_t at) { return pc::TheMachine().ega.plane[k][HANDOFF_OFFSET + at]; }

// A writer that drew with anything but the mode's defaults.
void DisturbRegisters() {
  // Each setting would spoil a transfer if left in place: set/reset would store 0 in place of the
  // data, bit mask 0 would write back the latches, and read map 3 would fetch the wrong plane.
  SetGraphics(GC_SET_RESET, 0x00);
  SetGraphics(GC_ENABLE_SET_RESET, 0x0F);
  SetGraphics(GC_BIT_MASK, 0x00);
  SetGraphics(GC_FUNCTION, 0x18);  // XOR
  SetGraphics(0x04, 0x03);         // read map 3
  SetGraphics(0x05, 0x02);         // write mode 2
  SetMapMask(0x01);
}

TEST(HandOffBlock, AllFieldsLandInEveryPlaneAtTheirOffsets) {
  pc::MachineScope scope;
  pc::BiosSetMode(MODE_0D);
  DisturbRegisters();
  WriteHandOffBlock(SAMPLE, 0xFF);
  // The zeros at 1, 8, 9, 11 to 13 and 15 are gaps between fields, which the write must leave
  // alone.
  const uint8_t expected[HANDOFF_SIZE] = {0x85, 0,    0x34, 0x12, 0x67, 0x05, 0x23, 0x00, 0,
                                          0,    0x01, 0,    0,    0,    0x02, 0,    0xAD, 0x4D};
  for (int k = 0; k < 4; ++k) {
    for (uint16_t i = 0; i < HANDOFF_SIZE; ++i) EXPECT_EQ(Plane(k, i), expected[i]) << k << " " << i;
  }
  // The write has just put the registers in order; without this the read could lean on its work.
  DisturbRegisters();
  const HandOffBlock read = ReadHandOffBlock();
  EXPECT_EQ(read.strike_count, SAMPLE.strike_count);
  EXPECT_EQ(read.joy_centre_x, SAMPLE.joy_centre_x);
  EXPECT_EQ(read.joy_centre_y, SAMPLE.joy_centre_y);
  EXPECT_EQ(read.route_start, SAMPLE.route_start);
  EXPECT_EQ(read.lounge_result, SAMPLE.lounge_result);
  EXPECT_EQ(read.race_bonus, SAMPLE.race_bonus);
  EXPECT_EQ(read.frame_clocks, SAMPLE.frame_clocks);
}

TEST(HandOffBlock, AWriteStoresOnlyTheChosenFields) {
  struct Case {
    uint8_t fields;
    uint16_t first, last;  // the bytes that change
  };
  const Case cases[] = {
      {HANDOFF_STRIKE_COUNT, 0, 0},    {HANDOFF_JOY_CENTRES, 2, 5},  {HANDOFF_ROUTE_START, 6, 7},
      {HANDOFF_LOUNGE_RESULT, 10, 10}, {HANDOFF_RACE_BONUS, 14, 14}, {HANDOFF_FRAME_CLOCKS, 16, 17},
  };
  for (const Case& c : cases) {
    pc::MachineScope scope;
    for (auto& plane : pc::TheMachine().ega.plane) {
      // EEh occurs in none of SAMPLE's bytes, so a byte that still holds it was not written.
      for (uint16_t i = 0; i < HANDOFF_SIZE; ++i) plane[HANDOFF_OFFSET + i] = 0xEE;
    }
    WriteHandOffBlock(SAMPLE, c.fields);
    for (uint16_t i = 0; i < HANDOFF_SIZE; ++i) {
      const bool written = i >= c.first && i <= c.last;
      EXPECT_EQ(Plane(0, i) != 0xEE, written) << int(c.fields) << " byte " << i;
    }
  }
}

TEST(HandOffBlock, TheReadTakesPlaneZeroOnly) {
  pc::MachineScope scope;
  // The planes hold 1, 2, 3 and 4, so the value read names the plane it came from.
  for (int k = 0; k < 4; ++k)
    pc::TheMachine().ega.plane[k][HANDOFF_OFFSET + STRIKE_COUNT_AT] = static_cast<uint8_t>(k + 1);
  DisturbRegisters();
  EXPECT_EQ(ReadHandOffBlock().strike_count, 1);
}

TEST(Console, FlushKeysEmptiesTheBufferAndNewlineMovesTheCursor) {
  pc::MachineScope scope;
  pc::BiosState& bios = pc::TheMachine().bios;
  // Placed in the BIOS buffer directly, as scan code << 8 | character.
  bios.keys[0] = 0x1579;  // y
  bios.keys[1] = 0x011B;  // Esc
  bios.key_head = 0;
  bios.key_count = 2;
  FlushKeys();
  EXPECT_FALSE(pc::BiosKeyWaiting());
  pc::BiosSetMode(MODE_0D);
  // Row 3, column 7: the line feed leads to row 4 and the carriage return to column 0.
  pc::BiosSetCursor(0, 3, 7);
  PrintNewline();
  EXPECT_EQ(bios.cursor_row, 4);
  EXPECT_EQ(bios.cursor_col, 0);
}

}  // namespace

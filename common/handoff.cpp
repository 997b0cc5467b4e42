/*
 * Moves the hand-off block between a HandOffBlock and display memory, one byte at a time through
 * the video window. Both entry points first program the graphics registers they depend on, since
 * the previous drawing may have left any state. They do not restore them, so later drawing must
 * set its own.
 */
#include "common/handoff.h"

#include "common/ega_registers.h"
#include "platform/platform.h"

namespace {

uint8_t ReadByte(uint16_t at) { return pc::VideoRead(static_cast<uint16_t>(HANDOFF_OFFSET + at)); }

// Low byte first: 34h at offset 2 and 12h at offset 3 give 1234h.
uint16_t ReadWord(uint16_t at) {
  const uint8_t low = ReadByte(at);
  return static_cast<uint16_t>(low | ReadByte(static_cast<uint16_t>(at + 1)) << 8);
}

void WriteByte(uint16_t at, uint8_t value) { pc::VideoWrite(static_cast<uint16_t>(HANDOFF_OFFSET + at), value); }

void WriteWord(uint16_t at, uint16_t value) {
  WriteByte(at, static_cast<uint8_t>(value));
  WriteByte(static_cast<uint16_t>(at + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace

HandOffBlock ReadHandOffBlock() {
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  SetGraphics(GC_READ_MAP, 0x00);
  // In read mode 1 the bytes would be colour-compare results, not the stored data.
  SetGraphics(GC_MODE, 0x00);  // read mode 0, write mode 0
  HandOffBlock block{};
  block.strike_count = ReadByte(STRIKE_COUNT_AT);
  block.joy_centre_x = ReadWord(JOY_CENTRE_X_AT);
  block.joy_centre_y = ReadWord(JOY_CENTRE_Y_AT);
  block.route_start = ReadWord(ROUTE_START_AT);
  block.lounge_result = ReadByte(LOUNGE_RESULT_AT);
  block.race_bonus = ReadByte(RACE_BONUS_AT);
  block.frame_clocks = ReadWord(FRAME_CLOCKS_AT);
  return block;
}

// Fields whose bit is clear keep what display memory holds; their members in block are ignored.
void WriteHandOffBlock(const HandOffBlock& block, uint8_t fields) {
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  SetGraphics(GC_MODE, 0x00);
  // Set/reset off and every bit written, whatever the writer drew with last,
  // so each byte lands unchanged in all four planes.
  SetGraphics(GC_ENABLE_SET_RESET, 0x00);
  SetGraphics(GC_BIT_MASK, 0xFF);
  // The map mask stays at all planes on return.
  SetMapMask(ALL_PLANES);
  if (fields & HANDOFF_STRIKE_COUNT) WriteByte(STRIKE_COUNT_AT, block.strike_count);
  if (fields & HANDOFF_JOY_CENTRES) {
    WriteWord(JOY_CENTRE_X_AT, block.joy_centre_x);
    WriteWord(JOY_CENTRE_Y_AT, block.joy_centre_y);
  }
  if (fields & HANDOFF_ROUTE_START) WriteWord(ROUTE_START_AT, block.route_start);
  if (fields & HANDOFF_LOUNGE_RESULT) WriteByte(LOUNGE_RESULT_AT, block.lounge_result);
  if (fields & HANDOFF_RACE_BONUS) WriteByte(RACE_BONUS_AT, block.race_bonus);
  if (fields & HANDOFF_FRAME_CLOCKS) WriteWord(FRAME_CLOCKS_AT, block.frame_clocks);
}

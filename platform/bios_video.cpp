// The BIOS video services (int 10h): mode set, cursor, palette and the
// teletype output that DOS prints through. In mode 0Dh the text screen is
// 40 x 25 cells of 8 x 8 pixels on page 0 (display memory from 0000h, 40
// bytes a pixel row): cell (r, c) begins at byte 320 r + c.
#include <cstring>

#include "platform/bios.h"
#include "platform/ega.h"
#include "platform/machine.h"
#include "platform/platform.h"
#include "platform/speaker.h"

namespace pc {

namespace {

constexpr int TEXT_ROWS = 25;
constexpr int TEXT_COLUMNS = 40;
constexpr int ROW_BYTES = 40;
constexpr int TEXT_ROW_BYTES = 8 * ROW_BYTES;
constexpr int PAGE_BYTES = TEXT_ROWS * TEXT_ROW_BYTES;

// White (colour 15) on black: every plane holds the glyph's bits. The
// glyph goes straight into the planes, so no register changes.
void DrawGlyph(uint8_t c, uint8_t row, uint8_t column) {
  EgaState& e = TheMachine().ega;
  for (int y = 0; y < 8; ++y) {
    const uint16_t offset = static_cast<uint16_t>(row * TEXT_ROW_BYTES + y * ROW_BYTES + column);
    for (int k = 0; k < 4; ++k) e.plane[k][offset] = FONT_8X8[c][y];
  }
}

// Page 0 moves up by one text row; the bottom row becomes black.
void ScrollPageUp() {
  EgaState& e = TheMachine().ega;
  for (int k = 0; k < 4; ++k) {
    std::memmove(e.plane[k], e.plane[k] + TEXT_ROW_BYTES, PAGE_BYTES - TEXT_ROW_BYTES);
    std::memset(e.plane[k] + PAGE_BYTES - TEXT_ROW_BYTES, 0, TEXT_ROW_BYTES);
  }
}

void LineFeed() {
  BiosState& b = TheMachine().bios;
  if (b.cursor_row + 1 < TEXT_ROWS) {
    ++b.cursor_row;
  } else {
    ScrollPageUp();
    b.cursor_row = TEXT_ROWS - 1;
  }
}

}  // namespace

void BiosSetMode(uint8_t mode) {
  if (mode != 0x0D && mode != 0x03) return;
  EgaSetMode(mode);
  TheMachine().bios.cursor_row = 0;
  TheMachine().bios.cursor_col = 0;
}

void BiosSetCursor(uint8_t page, uint8_t row, uint8_t column) {
  if (page != 0) return;  // only page 0 is used
  TheMachine().bios.cursor_row = row;
  TheMachine().bios.cursor_col = column;
}

void BiosSetAllPalette(const uint8_t table[17]) {
  EgaState& e = TheMachine().ega;
  for (int i = 0; i < 16; ++i) e.attr[i] = table[i] & 0x3F;
  e.attr[0x11] = table[16];  // overscan (border)
  // As the BIOS leaves it: display on, the next 3C0h write an index.
  e.attr_index = 0x20;
  e.attr_flipflop = false;
}

void BiosTeletype(char c) {
  BiosState& b = TheMachine().bios;
  switch (c) {
    case '\r': b.cursor_col = 0; return;
    case '\n': LineFeed(); return;
    case '\b':
      if (b.cursor_col > 0) --b.cursor_col;
      return;
    case '\a': SpeakerBell(); return;
    default: break;
  }
  DrawGlyph(static_cast<uint8_t>(c), b.cursor_row, b.cursor_col);
  if (++b.cursor_col >= TEXT_COLUMNS) {
    b.cursor_col = 0;
    LineFeed();
  }
}

}  // namespace pc

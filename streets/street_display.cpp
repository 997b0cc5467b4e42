/*
 * Draws each street frame into StreetBuffer and copies it to the page named by street.back_page,
 * which the display is not showing once the last hand-over is done. A position reaches the screen
 * through PostDisplay: it stores start and pan, raises display_state, and the tick handler lowers
 * the state again once both are applied. Anything that draws on the back page therefore has to
 * follow WaitForHandOver, as PresentStreet does. The slides post one position after another
 * through the same gate. Fills, copies and latched blits share the graphics registers and depend
 * on the function and map mask left by the call before.
 */
#include "streets/street_display.h"

#include "common/ega_registers.h"
#include "common/masked_blit_core.h"
#include "common/pc_ports.h"
#include "platform/platform.h"
#include "streets/street_state.h"

namespace streets {

namespace {

constexpr uint16_t PICTURE_BYTES = 40;
constexpr uint16_t PICTURE_PLANE_BYTES = 8000;
// Even, so that a slide starting from an even pan meets pan 0 exactly.
constexpr int SLIDE_STEP = 2;

uint16_t OtherPage(uint16_t page) { return page == 0 ? PAGE_OFFSET : 0; }

// Where a full-screen picture sits on a page: byte 2 of page 0, byte 42 of page 1.
uint16_t PicturePosition(uint16_t page) { return page == 0 ? 2 : PAGE_OFFSET; }

// Returns at once if a retrace is already under way; it does not wait for a new one to begin.
void WaitRetraceOn() {
  while (!InVerticalRetrace()) {
  }
}

// Set/reset fills: every plane takes the colour whatever is stored.
void BeginFill(uint8_t colour) {
  SetMapMask(ALL_PLANES);
  SetGraphics(GC_BIT_MASK, 0xFF);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  // From here until EndFill the byte written by the processor is ignored and the colour goes in
  // instead, so a missing EndFill would turn later picture copies into solid colour.
  SetGraphics(GC_ENABLE_SET_RESET, ALL_PLANES);
  SetGraphics(GC_SET_RESET, colour);
}
void EndFill() { SetGraphics(GC_ENABLE_SET_RESET, 0); }

void FillWords(uint16_t offset, uint16_t words) {
  for (uint16_t i = 0; i < words; i++) pc::VideoWrite16(static_cast<uint16_t>(offset + 2 * i), 0);
}

// The four planes lie one after another, 8000 bytes each, and go out one at a time through the map
// mask, which is left at plane 3.
void CopyFullPicture(const uint8_t* planes) {
  const uint16_t dest = PicturePosition(street.back_page);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  for (int k = 0; k < 4; k++) {
    SetMapMask(static_cast<uint8_t>(1 << k));
    const uint8_t* plane = planes + k * PICTURE_PLANE_BYTES;
    for (uint16_t y = 0; y < SCREEN_LINES; y++) {
      for (uint16_t b = 0; b < PICTURE_BYTES; b++) {
        pc::VideoWrite(static_cast<uint16_t>(LINE_BYTES * y + dest + b), plane[PICTURE_BYTES * y + b]);
      }
    }
  }
}

// Sets the map mask but not the function: the caller must already have selected REPLACE. In
// PresentStreet the JumpWindow copy inherits it from CopyStreetToPage.
void CopyBufferRows(uint16_t first_row, uint16_t rows, uint16_t first_byte, uint16_t bytes) {
  for (int k = 0; k < 4; k++) {
    SetMapMask(static_cast<uint8_t>(1 << k));
    const uint8_t* plane = StreetBuffer + k * BUFFER_PLANE_BYTES;
    for (uint16_t y = first_row; y < first_row + rows; y++) {
      const uint8_t* row = plane + BUFFER_ROW_BYTES * y;
      const uint16_t line = static_cast<uint16_t>(LINE_BYTES * y + street.back_page);
      for (uint16_t b = first_byte; b < first_byte + bytes; b++) {
        pc::VideoWrite(static_cast<uint16_t>(line + b), row[b]);
      }
    }
  }
}

// The street blitters: the mask clears all four planes, then the colour
// planes are ORed in (all into plane 1 for the shield silhouette). Rows
// outside the buffer are skipped; so are bytes outside the row.
void BlitIntoStreetBuffer(const SpriteRecord& sprite, bool clip_sides, bool silhouette) {
  // The buffer starts at a 16-pixel tile column, not at the scroll position, so the remainder is
  // added back. With scroll_x 20 and x 100 this gives 104: byte 13, shift 0.
  const int x = sprite.x + (street.scroll_x & 15);
  BlitSpan span = WholeSpan(x >> 3, x & 7, sprite.w, sprite.y, sprite.h);
  if (clip_sides && !ClipSpanColumns(x, sprite.w, 0, BUFFER_ROW_BYTES, &span)) return;
  if (!ClipSpanRows(sprite.y, sprite.h, SCREEN_LINES, &span)) return;
  uint8_t* dest = street.sprite_target_seg;
  if (dest == nullptr || sprite.seg == nullptr) return;
  BlitMaskedPasses(
      sprite, span, [](int) {},
      [dest, silhouette](int pass, int y, int column, uint8_t value) {
        // This is the only side limit when clip_sides is false; without it a byte past column 41
        // would land in the next row.
        if (column < 0 || column >= BUFFER_ROW_BYTES) return;
        uint8_t* at = dest + y * BUFFER_ROW_BYTES + column;
        if (pass == MASK_PASS) {
          for (int k = 0; k < 4; k++) at[k * BUFFER_PLANE_BYTES] &= value;
        } else {
          // In a silhouette a pixel with a bit in any plane ends up with plane 1 alone set, which
          // is colour 2.
          at[(silhouette ? 1 : pass) * BUFFER_PLANE_BYTES] |= value;
        }
      });
}

}  // namespace

void RenderStreet() {
  // The scroll splits three ways: scroll_x 29 gives first column 1, scroll_byte 1 and pel_pan 5,
  // and 16 + 8 + 5 is 29 again.
  street.scroll_byte = (street.scroll_x & 15) >> 3;
  street.pel_pan = street.scroll_x & 7;
  const int first_column = street.scroll_x >> 4;
  // 21 columns of 16 pixels fill the 42-byte row, enough for 320 visible pixels plus a fine scroll
  // of up to 15. StreetMap must hold 20 columns past the first one drawn.
  for (int i = 0; i <= 20; i++) {
    const uint8_t* column = StreetMap + (first_column + i) * COLUMN_TILES;
    for (int r = 0; r < COLUMN_TILES; r++) {
      // A tile number beyond the set draws tile 0.
      const uint8_t t = column[r] < TILE_COUNT ? column[r] : 0;
      const uint8_t* tile = tile_data + TileOffsetTable[t];
      for (int k = 0; k < 4; k++) {
        uint8_t* plane = StreetBuffer + k * BUFFER_PLANE_BYTES;
        for (int j = 0; j < 8; j++) {
          uint8_t* at = plane + BUFFER_ROW_BYTES * (STREET_TOP_ROW + 8 * r + j) + 2 * i;
          // A tile is 16 by 8 pixels: 16 bytes per plane, two per row. Plane 2, row 3 starts at
          // byte 38.
          at[0] = tile[16 * k + 2 * j];
          at[1] = tile[16 * k + 2 * j + 1];
        }
      }
    }
  }
  // Repainting the window removes sprites blitted there in the last frame. PresentStreet tests the
  // same limit, so the window is copied just when it has been refreshed.
  if (street.rider_sprite.y <= JUMP_WINDOW_RIDER_Y) {
    // Colour 11: planes 0, 1 and 3 set, plane 2 clear.
    for (int k = 0; k < 4; k++) {
      const uint8_t fill = k == 2 ? 0x00 : 0xFF;
      for (int y = 0; y < JUMP_WINDOW_ROWS; y++) {
        uint8_t* row = StreetBuffer + k * BUFFER_PLANE_BYTES + BUFFER_ROW_BYTES * y;
        for (int b = 0; b < JUMP_WINDOW_BYTES; b++) row[JUMP_WINDOW_FIRST_BYTE + b] = fill;
      }
    }
  }
}

void CopyStreetToPage() {
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  CopyBufferRows(STREET_TOP_ROW, STREET_ROWS, 0, BUFFER_ROW_BYTES);
}

void WaitForHandOver() {
  while (street.display_state != 0) pc::Idle();
}

// The state is raised last, because the tick handler may interrupt between these lines and must
// not find a new start with an old pan.
void PostDisplay(uint16_t start, uint16_t pan) {
  WaitForHandOver();
  street.display_start = start;
  street.display_pan = pan;
  street.display_state = 1;
}

uint16_t ShownPage() { return street.display_start >= PAGE_OFFSET ? PAGE_OFFSET : 0; }

void PresentStreet() {
  // Until the hand-over is done, back_page may still be the page on screen.
  WaitForHandOver();
  CopyStreetToPage();
  if (street.rider_sprite.y <= JUMP_WINDOW_RIDER_Y) {
    CopyBufferRows(0, JUMP_WINDOW_ROWS, JUMP_WINDOW_FIRST_BYTE, JUMP_WINDOW_BYTES);
  }
  const uint16_t drawn = street.back_page;
  street.back_page = OtherPage(drawn);
  // With page 1 drawn and scroll_byte 1 the start is 43. The new back_page stays visible until the
  // handler takes this post, hence the wait at the top of the next call.
  PostDisplay(static_cast<uint16_t>(drawn + street.scroll_byte), street.pel_pan);
}

// Writes the registers directly, so display_start and display_pan keep the values last posted.
void FlipPageNow() {
  WaitRetraceOn();
  SetStartAddress(street.back_page);
  WaitRetraceOn();
  // The attribute port takes an index and then a value; the tick handler writes the same port and
  // must not come between them.
  pc::DisableInterrupts();
  pc::Out8(ATTR_PORT, ATTR_PANNING_PAS_ON);
  pc::Out8(ATTR_PORT, 0);
  pc::EnableInterrupts();
  street.back_page = OtherPage(street.back_page);
}

// One step of a slide: the panning moves by `step` pixels and carries
// into the start byte.
static void StepSlide(int* b, int* pan, int step) {
  *pan += step;
  // Stepping by 2 from byte 5, pan 6 gives byte 6, pan 0; stepping by -2 from byte 5, pan 0 gives
  // byte 4, pan 6.
  if (*pan > 7) {
    *pan -= 8;
    ++*b;
  } else if (*pan < 0) {
    *pan += 8;
    --*b;
  }
}

// From the position last posted, which is what the display shows: a
// slide may begin in a frame that has scrolled the street on but is not
// shown.
void SlideToBackPage() {
  // Rounds up to an even pan to suit the two-pixel step: 5 becomes 6, and 7 becomes 8, which
  // carries into the byte below.
  int pan = (street.display_pan + 1) & ~1;
  int b = street.display_start;
  if (pan == 8) {
    pan = 0;
    b++;
  }
  int step;
  int dest;
  if (street.back_page == PAGE_OFFSET) {
    step = SLIDE_STEP;
    dest = PAGE_OFFSET;
  } else {
    step = -SLIDE_STEP;
    dest = 2;
  }
  for (;;) {
    // Each post waits for the one before it, so the handler sets the pace at one step per frame.
    // The final position is posted but not waited for.
    PostDisplay(static_cast<uint16_t>(b), static_cast<uint16_t>(pan));
    if (b == dest && pan == 0) return;
    StepSlide(&b, &pan, step);
    // Leftwards, the destination byte with a pan above 0 is still short of the goal, so only a
    // smaller byte counts as passed.
    const bool passed = step > 0 ? (b > dest || (b == dest && pan > 0)) : b < dest;
    if (passed) {
      b = dest;
      pan = 0;
    }
  }
}

void SlideBetweenPages(uint16_t street_start, uint16_t street_pan) {
  const bool rightwards = street.back_page == 0;
  // Positions here are in pixels, so an odd street_pan can be reached as well.
  int at = 8 * (rightwards ? 2 : PAGE_OFFSET);
  const int dest = 8 * street_start + street_pan;
  for (;;) {
    PostDisplay(static_cast<uint16_t>(at >> 3), static_cast<uint16_t>(at & 7));
    if (at == dest) return;
    at += rightwards ? SLIDE_STEP : -SLIDE_STEP;
    // The last step is cut short when needed: towards 43, pan 7 (pixel 351), 350 would go to 352
    // and is set to 351.
    if (rightwards ? at > dest : at < dest) at = dest;
  }
}

void ClearVideoMemory() {
  BeginFill(0);
  FillWords(0, VIDEO_CLEAR_BYTES / 2);
  EndFill();
}

void FillSkyBothPages() {
  BeginFill(SKY_COLOUR);
  FillWords(0, LINE_BYTES * JUMP_WINDOW_ROWS / 2);
  EndFill();
}

void FillSkyBackPage() {
  BeginFill(SKY_COLOUR);
  for (uint16_t y = 0; y < JUMP_WINDOW_ROWS; y++) {
    // Done line by line, since one long run would also cover the other page's half of each line.
    FillWords(static_cast<uint16_t>(LINE_BYTES * y + street.back_page), PAGE_OFFSET / 2);
  }
  EndFill();
}

void FillStreetBackPage() {
  BeginFill(street.fill_colour);
  for (uint16_t y = 0; y < SCREEN_LINES; y++) {
    FillWords(static_cast<uint16_t>(LINE_BYTES * y + street.back_page), PAGE_OFFSET / 2);
  }
  EndFill();
}

// The library's ClearBackPage over the street's page layout.
void ClearBackPage() {
  // The shared fill colour stays 0 afterwards.
  street.fill_colour = 0;
  FillStreetBackPage();
}

void CopyMapScreenToPage() { CopyFullPicture(MapScreen); }

void ShowFullPicture(const uint8_t* picture) {
  // After PresentStreet this selects the page just posted, and back_page stays there on return.
  street.back_page = OtherPage(street.back_page);
  CopyFullPicture(picture + 4);
}

void BlitLatchedToPage(const uint8_t* picture, uint16_t mask_off, uint16_t w, uint16_t h, int16_t y, int16_t first_byte,
                       int shift, uint16_t page_first) {
  if (picture == nullptr) return;
  const SpriteRecord sprite{y, 0, w, h, picture, mask_off};
  const BlitSpan span = WholeSpan(first_byte, shift, w, y, h);
  BlitMaskedPasses(
      sprite, span,
      [](int pass) {
        if (pass == MASK_PASS) {
          SetGraphics(GC_FUNCTION, GC_FUNCTION_AND);
          SetMapMask(ALL_PLANES);
        } else {
          // OR is selected once and holds for passes 1 to 3; the mask must have been ANDed in
          // before.
          if (pass == 0) SetGraphics(GC_FUNCTION, GC_FUNCTION_OR);
          SetMapMask(static_cast<uint8_t>(1 << pass));
        }
      },
      [page_first](int, int line, int byte, uint8_t value) {
        if (line < 0 || line >= SCREEN_LINES) return;
        if (byte < page_first || byte >= page_first + PAGE_OFFSET) return;
        const uint16_t at = static_cast<uint16_t>(LINE_BYTES * line + byte);
        // The read must hit the address about to be written, because AND and OR combine the new
        // byte with the latches.
        pc::VideoRead(at);  // loads the latches
        pc::VideoWrite(at, value);
      });
}

void BlitPictureToBackPage(const SpriteRecord& sprite) {
  // As an unsigned number a negative x lands far beyond the page and nothing is drawn: -4 becomes
  // 65532, byte 8191.
  const uint16_t x = static_cast<uint16_t>(sprite.x);
  const int16_t first = static_cast<int16_t>(PicturePosition(street.back_page) + (x >> 3));
  BlitLatchedToPage(sprite.seg, sprite.mask_off, sprite.w, sprite.h, sprite.y, first, x & 7, street.back_page);
}

void BlitMaskedToStreet(const SpriteRecord& sprite) { BlitIntoStreetBuffer(sprite, true, false); }

void BlitRiderToStreet(const SpriteRecord& sprite) { BlitIntoStreetBuffer(sprite, false, street.shield_state == 1); }

}  // namespace streets

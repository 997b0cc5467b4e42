// The street display: two 42-byte pages side by side in 84-byte lines,
// the street rendered from tiles into the StreetBuffer every frame, the
// hand-over of start byte and panning to the tick handler, the sideways
// slides between pages, the fills, the full-screen copies and the street
// variants of the sprite blitters.
#pragma once

#include <cstdint>

#include "common/sprite.h"

namespace streets {

constexpr uint8_t SKY_COLOUR = 11;

// The JumpWindow: bytes 15-24 of rows 0-31, refreshed while the rider is high.
constexpr uint16_t JUMP_WINDOW_FIRST_BYTE = 15;
constexpr uint16_t JUMP_WINDOW_BYTES = 10;
constexpr uint16_t JUMP_WINDOW_ROWS = 32;
constexpr int16_t JUMP_WINDOW_RIDER_Y = 80;  // used while the rider's y is at most this

void RenderStreet();
void PresentStreet();
void CopyStreetToPage();
void FlipPageNow();
void SlideToBackPage();
// From the picture on the back page to the other page's street, ending
// where that street is shown at `street_start` and `street_pan`.
void SlideBetweenPages(uint16_t street_start, uint16_t street_pan);

void ClearVideoMemory();
void FillSkyBothPages();
void FillSkyBackPage();
void FillStreetBackPage();
void ClearBackPage();
void CopyMapScreenToPage();
void ShowFullPicture(const uint8_t* picture);

void BlitPictureToBackPage(const SpriteRecord& sprite);
void BlitMaskedToStreet(const SpriteRecord& sprite);
void BlitRiderToStreet(const SpriteRecord& sprite);

// Posts a start byte and panning for the tick handler once it has applied
// the last ones.
void PostDisplay(uint16_t start, uint16_t pan);
// Returns once the last posted start and pan are applied, so that
// back_page is no longer the page on screen.
void WaitForHandOver();

// The page whose street or picture the display shows (by the last start posted).
uint16_t ShownPage();

// Masked picture straight into display memory through the latches: line
// y, byte `first_byte` of the line, shifted right by `shift` pixels. Rows
// outside the screen and bytes outside [page_first, page_first + 42) are
// not drawn. Leaves the function at OR and the map mask at 08h.
void BlitLatchedToPage(const uint8_t* picture, uint16_t mask_off, uint16_t w, uint16_t h, int16_t y, int16_t first_byte,
                       int shift, uint16_t page_first);

}  // namespace streets

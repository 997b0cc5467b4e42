// Page routines that draw straight into the display pages, and a flip and
// a scroll that hold interrupts off: variants of the library's page and
// blit routines, carried by the opener and the lounge.
#pragma once

#include "common/sprite.h"

// fill_colour := 15 (white), then FillBackPage.
void FillBackWhite();
// A four-plane picture copied into the back page at a byte column (x / 8,
// the low three bits ignored), one plane at a time. Not clipped; leaves
// function 00h and map mask 08h.
void BlitOpaqueToPage(const SpriteRecord& sprite);
// The back page becomes a copy of the shown page in all planes, through
// the latches (write mode 1). Leaves write mode 0 and map mask 0Fh.
void CopyShownToBack();
// A one-plane figure (w x h bytes from the start of its buffer) XORed into
// all four planes of the back page at any pixel: every set figure pixel
// turns colour c into 15 - c. Clipped by whole bytes at columns 0 and 40
// as BlitMaskedToPage is, rows not clipped. Leaves function XOR, map mask 0Fh.
void BlitXorFigure(const SpriteRecord& sprite);

// Both run with interrupts off from start to end, so no tick, key or note
// happens meanwhile.
// Waits for a retrace to begin and end, shows the back page, swaps
// back_page, then waits for the next retrace to begin.
void FlipPageAtRetrace();
// One step of the program's song (song_step), then the 100-step scroll
// from the shown page to the back page, each start address written just
// after a retrace ends; back_page swaps.
void ScrollToBackPageBlocked();

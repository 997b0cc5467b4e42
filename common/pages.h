// The two display pages of mode 0Dh and the RAM WorkBuffer. One page is
// shown while the next frame is drawn into the other, the back page; a
// flip or a 100-step vertical scroll then shows it.
#pragma once

#include <cstdint>

constexpr uint16_t PLANE_BYTES = 8000;
constexpr uint16_t ROW_BYTES = 40;
constexpr uint16_t SCREEN_ROWS = 200;
constexpr uint16_t PAGE0 = 0x0000;
constexpr uint16_t PAGE1 = 0x1F40;
constexpr int SCROLL_STEPS = 100;
constexpr uint16_t SCROLL_STEP_BYTES = 80;  // two rows
constexpr uint32_t WORK_BUFFER_BYTES = 4 * PLANE_BYTES;

// Display offset of the page drawing goes to (PAGE0 or PAGE1).
extern uint16_t back_page;
// One frame in RAM: plane k at k x PLANE_BYTES, 200 rows of 40 bytes each.
extern uint8_t WorkBuffer[WORK_BUFFER_BYTES];
extern uint8_t* work_buffer_seg;
extern uint8_t fill_colour;
extern uint8_t fill_colour_alt;

// Copies one 8000-byte plane to the back page as 4000 words, into the
// planes the map mask selects.
void CopyPlaneToPage(const uint8_t* plane);

void CopyWorkBufferToPage();
void FlipPage();
void ScrollToBackPage();
void FillBackPage();
void ClearBackPage();
void FillBackPageAlt();
void ClearBackPageAlt();

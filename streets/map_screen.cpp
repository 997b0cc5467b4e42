/*
 * Paints the damage icons, the route trail and the status strip with its two progress markers into
 * the back page, all from counts and positions in the shared street state. Strip blocks and trail
 * pixels take their colour from the EGA set/reset registers, which are switched off again
 * afterwards so that later writes use the CPU's data. DrawProgressMarkers stores the x positions
 * that EraseProgressMarkers reads, so the old markers must be erased before the next draw moves
 * them.
 */
#include "streets/map_screen.h"

#include <algorithm>

#include "common/ega_registers.h"
#include "platform/platform.h"
#include "streets/street_display.h"
#include "streets/street_handlers.h"
#include "streets/street_program.h"

namespace streets {

namespace {

constexpr int16_t ICON_FIRST_X = 109;
constexpr int16_t ICON_STEP_X = 21;
constexpr uint8_t TRAIL_COLOUR = 4;
constexpr uint8_t STRIP_COLOUR = 3;
constexpr uint16_t STRIP_LINES = 24;
constexpr uint16_t MARKER_ERASE_LINES = 12;
constexpr uint16_t RIDER_MARKER_ERASE_LINE = 176;
constexpr uint16_t RIVAL_MARKER_ERASE_LINE = 188;
constexpr uint16_t RIDER_MARKER_ERASE_BYTES = 6;
constexpr uint16_t RIVAL_MARKER_ERASE_BYTES = 7;
constexpr uint16_t MARKER_ROWS = 8;

void DrawDamageIcon(int k) {
  // Icons count from 1: the first starts at x 109, the third at 109 + 2 * 21 = 151.
  street.damage_icon_sprite.x = static_cast<int16_t>(ICON_FIRST_X + ICON_STEP_X * (k - 1));
  BlitPictureToBackPage(street.damage_icon_sprite);
}

// A colour-3 block of the back page, written through set/reset and kept
// within the page.
void FillStripBlock(uint16_t first_line, uint16_t lines, int first_byte, uint16_t bytes) {
  SetMapMask(ALL_PLANES);
  SetGraphics(GC_BIT_MASK, 0xFF);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  // With set/reset on for all four planes the colour comes from the register, so the 0 written
  // below is only a dummy value.
  SetGraphics(GC_ENABLE_SET_RESET, 0x0F);
  SetGraphics(GC_SET_RESET, STRIP_COLOUR);
  for (uint16_t line = first_line; line < first_line + lines && line < SCREEN_LINES; line++) {
    for (int b = first_byte; b < first_byte + bytes; b++) {
      // A display line holds both pages side by side, so a byte outside 0 to PAGE_OFFSET - 1 would
      // land in the other page or on another line.
      if (b < 0 || b >= PAGE_OFFSET) continue;
      pc::VideoWrite(static_cast<uint16_t>(LINE_BYTES * line + street.back_page + b), 0);
    }
  }
  SetGraphics(GC_ENABLE_SET_RESET, 0);
}

void BlitMarker(const SpriteRecord& sprite, uint16_t w, uint16_t mask_off) {
  // Adding the fine scroll cancels the panning, so the marker stands still on the screen. For x
  // 292 and scroll_x 1605 this gives 297: byte 37, shifted by 1 pixel.
  const uint16_t px = static_cast<uint16_t>(sprite.x + (street.scroll_x % 16));
  BlitLatchedToPage(sprite.seg, mask_off, w, MARKER_ROWS, sprite.y, static_cast<int16_t>(street.back_page + px / 8),
                    px % 8, street.back_page);
}

}  // namespace

// The last nine entries are all (255,101), so the trail stops growing there while the count goes
// on.
const RoutePoint route_points[ROUTE_POINTS] = {
    {119, 56},  {122, 56},  {125, 56},  {128, 56},  {131, 56},  {134, 56},  {137, 56},  {140, 56},  {143, 56},
    {146, 56},  {149, 56},  {152, 56},  {155, 56},  {158, 56},  {161, 56},  {164, 56},  {167, 57},  {170, 57},
    {173, 57},  {176, 57},  {179, 57},  {182, 57},  {185, 57},  {188, 57},  {191, 57},  {194, 57},  {197, 57},
    {200, 57},  {204, 57},  {206, 57},  {209, 57},  {212, 57},  {213, 54},  {213, 51},  {213, 51},  {221, 52},
    {221, 55},  {221, 58},  {221, 61},  {221, 64},  {222, 67},  {222, 70},  {222, 73},  {222, 76},  {222, 79},
    {222, 82},  {222, 85},  {222, 88},  {222, 91},  {222, 94},  {222, 97},  {222, 100}, {225, 101}, {228, 101},
    {231, 101}, {234, 101}, {237, 101}, {240, 101}, {243, 101}, {246, 101}, {249, 101}, {252, 101}, {255, 101},
    {255, 101}, {255, 101}, {255, 101}, {255, 101}, {255, 101}, {255, 101}, {255, 101}, {255, 101},
};

void DrawDamageMeter() {
  for (int k = 1; k <= STRIKE_LIMIT && street.strike_total >= k; k++) DrawDamageIcon(k);
  DrawRouteTrail();
  WaitTickBlocks(1);
  if (street.strike_total >= STRIKE_LIMIT) street.game_over = 1;
}

// Paints only the newest icon; beyond the limit it repaints the last one. Unlike DrawDamageMeter
// it also calls EndStreetLevel, after the wait.
void AddDamageIcon() {
  if (street.strike_total >= STRIKE_LIMIT) {
    DrawDamageIcon(STRIKE_LIMIT);
  } else if (street.strike_total >= 1) {
    DrawDamageIcon(street.strike_total);
  }
  WaitTickBlocks(2);
  if (street.strike_total >= STRIKE_LIMIT) {
    street.game_over = 1;
    EndStreetLevel();
  }
}

void DrawRouteTrail() {
  if (street.rider_segments + street.route_offset < 2) return;
  // One point for every two segments: 64 segments and an offset of 35 give 32 + 35 = 67 points.
  // The limit keeps the loop inside the table.
  const int points = std::min<int>(street.rider_segments / 2 + street.route_offset, ROUTE_POINTS);
  for (int i = 0; i < points; i++) {
    const uint16_t x = route_points[i].x;
    const uint16_t y = route_points[i].y;
    PlotRoutePixel(x, y);
    PlotRoutePixel(static_cast<uint16_t>(x + 1), y);
    PlotRoutePixel(static_cast<uint16_t>(x + 1), static_cast<uint16_t>(y + 1));
    PlotRoutePixel(x, static_cast<uint16_t>(y + 1));
  }
}

void PlotRoutePixel(uint16_t x, uint16_t y) {
  // On page 0 the picture starts 2 bytes into the line, on the other page right at PAGE_OFFSET.
  const uint16_t picture = street.back_page == PAGE_OFFSET ? PAGE_OFFSET : 2;
  const uint16_t at = static_cast<uint16_t>(LINE_BYTES * y + x / 8 + picture);
  SetMapMask(ALL_PLANES);
  SetGraphics(GC_BIT_MASK, static_cast<uint8_t>(0x80 >> (x % 8)));
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  SetGraphics(GC_ENABLE_SET_RESET, 0x0F);
  SetGraphics(GC_SET_RESET, TRAIL_COLOUR);
  // The read loads the latches, from which the seven pixels outside the bit mask are written back
  // unchanged.
  pc::VideoWrite(at, pc::VideoRead(at));
  SetGraphics(GC_ENABLE_SET_RESET, 0);
  SetGraphics(GC_BIT_MASK, 0xFF);
}

void FillStatusStrip() { FillStripBlock(STATUS_TOP_ROW, STRIP_LINES, 0, PAGE_OFFSET); }

void EraseProgressMarkers() {
  const int rider_x = street.rider_marker_sprite.x;
  const int rival_x = street.rival_marker_sprite.x;
  FillStripBlock(RIDER_MARKER_ERASE_LINE, MARKER_ERASE_LINES, (rider_x - 8) / 8, RIDER_MARKER_ERASE_BYTES);
  // At x 4 the block would begin left of the page; starting from 0 instead keeps its full 7 bytes.
  // The rider's x is at least 8 once drawn, so it needs no such limit.
  FillStripBlock(RIVAL_MARKER_ERASE_LINE, MARKER_ERASE_LINES, std::max(rival_x - 8, 0) / 8, RIVAL_MARKER_ERASE_BYTES);
}

void DrawProgressMarkers() {
  const int s = street.rider_segments;
  const int t = street.rival_segments;
  // Each segment is 4.5 pixels, rounded down: 65 segments give 260 + 32 + 8 = 300. The extra 8
  // centres the 2-byte marker on the same spot as the rival's 4-byte one.
  street.rider_marker_sprite.x = static_cast<int16_t>(4 * s + s / 2 + 8);
  street.rival_marker_sprite.x = static_cast<int16_t>(4 * t + t / 2);
  BlitMarkerSmall(street.rider_marker_sprite);
  BlitMarkerWide(street.rival_marker_sprite);
}

// The mask follows four planes of w * 8 bytes: 4 * 2 * 8 = 64 here, 4 * 4 * 8 = 128 for the wide
// marker.
void BlitMarkerSmall(const SpriteRecord& sprite) { BlitMarker(sprite, 2, 64); }
void BlitMarkerWide(const SpriteRecord& sprite) { BlitMarker(sprite, 4, 128); }

}  // namespace streets

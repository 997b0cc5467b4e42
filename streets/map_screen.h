// The map screen's damage meter and route trail, and the status strip
// with the two racers' progress markers.
#pragma once

#include <cstdint>

#include "common/sprite.h"
#include "streets/street_state.h"

namespace streets {

constexpr int ROUTE_POINTS = 71;
extern const RoutePoint route_points[ROUTE_POINTS];

void DrawDamageMeter();
void AddDamageIcon();
void DrawRouteTrail();
void PlotRoutePixel(uint16_t x, uint16_t y);
void FillStatusStrip();
void EraseProgressMarkers();
void DrawProgressMarkers();
void BlitMarkerSmall(const SpriteRecord& sprite);
void BlitMarkerWide(const SpriteRecord& sprite);

}  // namespace streets

// The traffic car, the rival and the race to the end of the route.
#pragma once

#include <cstdint>

namespace streets {

constexpr int16_t FAR_TRAFFIC_Y = 123;
constexpr int16_t NEAR_TRAFFIC_Y = 140;
constexpr int16_t CAR_START_BEHIND_X = -96;
constexpr int16_t CAR_START_ONCOMING_X = 320;
constexpr int16_t RIVAL_Y = 140;

extern const int16_t traffic_lane_y[2];

// FFFFh when the spans starting at a and b overlap within d, else 0.
uint16_t TestSpanOverlap(int16_t a, int16_t b, int16_t d);

void SpawnTrafficCar();
void MoveTrafficCar();
void CollideTrafficCar();
void DrawTrafficCar();
void MoveRival();
void DrawRival();
void CollideRival();

// The first steps of UpdateRiderJump: segments of both racers, the finish.
void RouteFinishTests();

}  // namespace streets

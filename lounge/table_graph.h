// The club's seven tables as a graph: where each table stands, which table
// lies in each direction, the route from any table to any other, and the
// circuits the walkers follow around a table, with the picture for every
// table and step.
#pragma once

#include <cstdint>

#include "lounge/lounge_state.h"

namespace lounge {

struct TablePosition {
  int16_t x;
  int16_t y;
};

struct RouteEntry {
  uint8_t next_table;
  uint8_t switch_step;
  uint8_t new_step;
};

struct CircuitOffset {
  int16_t dx;
  int16_t dy;
};

struct FrameSize {
  uint16_t w;
  uint16_t h;
};

// A picture drawn at a fixed place: the frame and its top-left corner.
struct PlacedFrame {
  uint8_t frame;
  int16_t x;
  int16_t y;
};

extern const TablePosition table_positions[TABLES];
extern const uint8_t direction_table[TABLES][4];
extern const RouteEntry route_table[TABLES][TABLES];
extern const bool mirrored_table[TABLES];
extern const CircuitOffset waiter_circuits[2][CIRCUIT_STEPS];  // normal, mirrored
extern const CircuitOffset hero_circuits[2][CIRCUIT_STEPS];
extern const FrameSize hero_frame_sizes[CIRCUIT_STEPS];
// Indexes into buffers.waiter_frames (A0 is 0, B0 16, C0 31) and
// buffers.hero_frames (L0 is 0, R0 HERO_RIGHT).
extern const uint8_t waiter_frames[TABLES][CIRCUIT_STEPS];
extern const uint8_t hero_frames[TABLES][CIRCUIT_STEPS];
extern const PlacedFrame waiter_enter_steps[3];
extern const PlacedFrame waiter_leave_steps[4];

// Top-left corner of a walker's picture: the table's base position plus
// the circuit offset of its step (mirrored on a mirrored table).
TablePosition WalkerPosition(const WalkerRecord& walker, const CircuitOffset (&circuits)[2][CIRCUIT_STEPS]);

}  // namespace lounge

/*
 * Holds the level's geometry as constant tables, plus one function that turns a walker's table and
 * step into a screen position. A mover looks up its table and target in the routes; a drawer adds
 * a circuit offset to the table's base and picks the frame for the same pair. The arrays share one
 * numbering of tables and steps, so reordering one means reordering the others.
 */
#include "lounge/table_graph.h"

namespace lounge {

namespace {

// A, B and C are the starts of three consecutive runs of waiter frames, so B + 3 is index 19 and C
// + 2 is 33.
constexpr uint8_t A = 0;
constexpr uint8_t B = WAITER_A_FRAMES;
constexpr uint8_t C = WAITER_A_FRAMES + WAITER_B_FRAMES;
constexpr uint8_t L = 0;
constexpr uint8_t R = HERO_RIGHT;
constexpr uint8_t X = NO_TABLE;

}  // namespace

// clang-format off
const TablePosition table_positions[TABLES] = {
    {49, 16}, {-15, 48}, {113, 48}, {49, 80}, {177, 80}, {-15, 112}, {113, 112},
};

// Down, up, left, right.
const uint8_t direction_table[TABLES][4] = {
    {1, X, X, 2}, {X, 0, X, 3}, {3, X, 0, 4}, {5, 2, 1, 6}, {6, X, 2, X}, {X, 3, X, X}, {X, 4, 3, X},
};

// Row: the table being circled; column: the table wanted.
const RouteEntry route_table[TABLES][TABLES] = {
    {{0, NEVER, 0}, {1, 0, 6}, {2, 14, 11}, {1, 0, 6}, {2, 14, 11}, {1, 0, 6}, {2, 14, 11}},
    {{0, 5, 1}, {1, NEVER, 0}, {0, 5, 1}, {3, 0, 6}, {3, 0, 6}, {3, 0, 6}, {3, 0, 6}},
    {{0, 9, 15}, {0, 9, 15}, {2, NEVER, 0}, {3, 14, 11}, {4, 0, 6}, {3, 14, 11}, {4, 0, 6}},
    {{1, 5, 1}, {1, 5, 1}, {2, 9, 15}, {3, NEVER, 0}, {6, 14, 11}, {5, 0, 6}, {6, 14, 11}},
    {{2, 5, 1}, {2, 5, 1}, {2, 5, 1}, {6, 0, 6}, {4, NEVER, 0}, {6, 0, 6}, {6, 0, 6}},
    {{3, 6, 1}, {3, 6, 1}, {3, 6, 1}, {3, 6, 1}, {3, 6, 1}, {5, NEVER, 0}, {3, 6, 1}},
    {{4, 5, 1}, {3, 9, 15}, {4, 5, 1}, {3, 9, 15}, {4, 5, 1}, {3, 10, 15}, {6, NEVER, 0}},
};

// Picks the offset row in WalkerPosition and has to agree with the frame rows: the tables marked
// true take the R pictures in hero_frames.
const bool mirrored_table[TABLES] = {true, false, false, true, true, false, false};

const CircuitOffset waiter_circuits[2][CIRCUIT_STEPS] = {
    {{49, 30}, {74, 31}, {93, 25}, {103, 19}, {102, 11}, {104, 5}, {96, 1}, {80, -3},
     {58, -3}, {37, -3}, {21, 0}, {7, 7}, {0, 10}, {0, 17}, {12, 26}, {26, 32}},
    {{51, 30}, {26, 31}, {7, 25}, {-3, 19}, {-2, 11}, {-4, 5}, {4, 1}, {20, -3},
     {42, -3}, {65, -3}, {79, 0}, {93, 7}, {100, 10}, {100, 17}, {88, 26}, {74, 32}},
};

// With w from hero_frame_sizes, the dx of both rows plus 8 * w gives 150 at each step, which
// mirrors pictures of changing width: at step 0, 39 + 31 + 80.
const CircuitOffset hero_circuits[2][CIRCUIT_STEPS] = {
    {{39, 13}, {55, 13}, {71, 13}, {87, 13}, {95, 13}, {87, 5}, {87, -4}, {71, -4},
     {63, -12}, {47, -12}, {39, -12}, {23, -12}, {15, -4}, {23, -4}, {15, -4}, {23, 13}},
    {{31, 13}, {31, 13}, {31, 13}, {15, 13}, {23, 13}, {15, 5}, {15, -4}, {15, -4},
     {39, -12}, {39, -12}, {63, -12}, {63, -12}, {87, -3}, {95, -3}, {71, -3}, {79, 13}},
};

// Width in bytes of eight pixels, height in rows. The size depends on the step alone, so frames
// that share a step, such as L + 2 and L + 16, must be equally large.
const FrameSize hero_frame_sizes[CIRCUIT_STEPS] = {
    {10, 56}, {8, 56}, {6, 56}, {6, 48}, {4, 40}, {6, 48}, {6, 48}, {8, 32},
    {6, 32}, {8, 32}, {6, 64}, {8, 64}, {6, 64}, {4, 72}, {8, 72}, {6, 56},
};

const uint8_t waiter_frames[TABLES][CIRCUIT_STEPS] = {
    {A + 0, A + 1, B + 0, B + 1, B + 2, B + 3, A + 6, A + 7, A + 8, A + 9, A + 10, A + 11, A + 12,
     B + 4, B + 5, B + 6},
    {B + 7, B + 8, C + 8, C + 9, C + 10, C + 11, B + 13, B + 14, C + 0, C + 1, C + 2, C + 3, C + 4,
     C + 5, C + 6, C + 7},
    {B + 7, B + 8, C + 8, C + 9, C + 10, C + 11, B + 13, B + 14, C + 0, C + 1, C + 2, C + 3, C + 4,
     C + 12, C + 13, C + 14},
    {A + 0, A + 1, B + 0, B + 1, B + 2, B + 3, A + 6, A + 7, A + 8, A + 9, A + 10, A + 11, A + 12,
     B + 4, B + 5, B + 6},
    {A + 0, A + 1, B + 0, B + 1, B + 2, B + 3, A + 6, A + 7, A + 8, A + 9, A + 10, A + 11, A + 12,
     A + 13, A + 14, A + 15},
    {B + 7, B + 8, B + 9, B + 10, B + 11, B + 12, B + 13, B + 14, C + 0, C + 1, C + 2, C + 3, C + 4,
     C + 5, C + 6, C + 7},
    {B + 7, B + 8, B + 9, B + 10, B + 11, B + 12, B + 13, B + 14, C + 0, C + 1, C + 2, C + 3, C + 4,
     C + 5, C + 6, C + 7},
};

const uint8_t hero_frames[TABLES][CIRCUIT_STEPS] = {
    {R + 0, R + 1, R + 16, R + 17, R + 4, R + 5, R + 6, R + 7, R + 8, R + 9, R + 10, R + 11, R + 12,
     R + 18, R + 14, R + 15},
    {L + 0, L + 1, L + 16, L + 17, L + 4, L + 5, L + 6, L + 7, L + 8, L + 9, L + 10, L + 11, L + 12,
     L + 13, L + 14, L + 15},
    {L + 0, L + 1, L + 16, L + 17, L + 4, L + 5, L + 6, L + 7, L + 8, L + 9, L + 10, L + 11, L + 12,
     L + 18, L + 14, L + 15},
    {R + 0, R + 1, R + 16, R + 17, R + 4, R + 5, R + 6, R + 7, R + 8, R + 9, R + 10, R + 11, R + 12,
     R + 18, R + 14, R + 15},
    {R + 0, R + 1, R + 16, R + 17, R + 4, R + 5, R + 6, R + 7, R + 8, R + 9, R + 10, R + 11, R + 12,
     R + 13, R + 14, R + 15},
    {L + 0, L + 1, L + 2, L + 3, L + 4, L + 5, L + 6, L + 7, L + 8, L + 9, L + 10, L + 11, L + 12,
     L + 13, L + 14, L + 15},
    {L + 0, L + 1, L + 2, L + 3, L + 4, L + 5, L + 6, L + 7, L + 8, L + 9, L + 10, L + 11, L + 12,
     L + 13, L + 14, L + 15},
};

// Screen positions, not offsets. The frames are those of table 1 at steps 12 to 14, so the walk
// goes on at its step 15.
const PlacedFrame waiter_enter_steps[3] = {{C + 4, -16, 67}, {C + 5, 0, 75}, {C + 6, 16, 82}};
// The last picture, at x -40, still shows 8 of its 48 pixels at the left edge, so these need the
// clipping BlitMasked.
const PlacedFrame waiter_leave_steps[4] = {
    {A + 12, 0, 62}, {A + 13, -16, 71}, {A + 14, -24, 75}, {B + 13, -40, 67}};

// clang-format on

TablePosition WalkerPosition(const WalkerRecord& walker, const CircuitOffset (&circuits)[2][CIRCUIT_STEPS]) {
  // Neither index is checked: table must be 0 to 6 and step 0 to 15. Table 3 is mirrored, so step
  // 0 gives 49 + 51, 80 + 30, or (100, 110).
  const TablePosition base = table_positions[walker.table];
  const CircuitOffset offset = circuits[mirrored_table[walker.table] ? 1 : 0][walker.step];
  return TablePosition{static_cast<int16_t>(base.x + offset.dx), static_cast<int16_t>(base.y + offset.dy)};
}

}  // namespace lounge

// The lap: 200 columns of 16 pixels, each described by a MapWord whose
// low byte holds the flags below and whose high byte is the screen row of
// the ledge top at that column. Shared with the data set's generator.
#pragma once

#include <cstdint>

namespace streets {

constexpr int LAP_COLUMNS = 200;
constexpr int COLUMN_PIXELS = 16;
constexpr int COLUMN_TILES = 18;
constexpr int MAP_WORDS = LAP_COLUMNS;
constexpr int TILE_COUNT = 198;

constexpr uint8_t MAP_HAZARD_NEAR = 0x01;
constexpr uint8_t MAP_HAZARD_FAR = 0x02;
constexpr uint8_t MAP_GOODY = 0x0C;  // either bit
constexpr uint8_t MAP_LEDGE_WALL = 0x10;
constexpr uint8_t MAP_WALL = 0x20;
constexpr uint8_t MAP_LEDGE_EDGE = 0x40;
constexpr uint8_t MAP_BLOCK = 0x80;

// The corrections the level applies to every height table it loads.
inline void ApplyFixedMapEdits(uint16_t (&words)[MAP_WORDS]) {
  auto set_flags = [&](int k, uint8_t f) { words[k] = static_cast<uint16_t>((words[k] & 0xFF00) | f); };
  auto or_flags = [&](int k, uint8_t f) { words[k] = static_cast<uint16_t>(words[k] | f); };
  auto set_height = [&](int k, uint8_t h) { words[k] = static_cast<uint16_t>((words[k] & 0x00FF) | h << 8); };
  or_flags(49, MAP_HAZARD_NEAR);
  or_flags(50, MAP_HAZARD_NEAR);
  set_flags(1, 0);
  set_flags(6, 0);
  for (int k = 61; k <= 79; k++) set_height(k, 0x48);
  set_height(68, 0);
  set_flags(66, 0);
  set_flags(72, 0);
  set_flags(68, MAP_LEDGE_EDGE);
  set_flags(78, MAP_LEDGE_EDGE);
  for (int k = 147; k <= 153; k++) words[k] = words[145];
  or_flags(148, MAP_LEDGE_EDGE);
}

}  // namespace streets

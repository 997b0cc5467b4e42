/*
 * Defines the storage that the street level's code shares: one state record and fixed,
 * zero-initialised buffers, which a single reset returns to their starting contents.
 */
#include "streets/street_state.h"

#include <cstring>

namespace streets {

StreetState street;

uint8_t StreetBuffer[STREET_BUFFER_BYTES];
uint8_t tile_data[TILE_DATA_BYTES];
uint16_t TileOffsetTable[TILE_COUNT];
uint8_t StreetMap[MAP_COLUMNS * COLUMN_TILES];
uint16_t map_words[MAP_WORDS];
uint8_t rider_picture_buffers[RIDER_PICTURES][RIDER_PICTURE_BYTES];
uint8_t wheel_picture_buffers[WHEEL_PICTURES][WHEEL_PICTURE_BYTES];
uint8_t hold_picture_buffers[HOLD_PICTURES][HOLD_PICTURE_BYTES];
// One flat array, since the lose picture runs across car boundaries: packed data from byte 0,
// decoded picture from byte 32000 up to 80000.
uint8_t car_picture_area[CAR_PICTURES * CAR_PICTURE_BYTES];
uint8_t goody_picture_buffers[GOODY_PICTURES][GOODY_PICTURE_BYTES];
uint8_t song_buffer[SONG_BUFFER_BYTES];
uint8_t lose_tune_buffer[LOSE_TUNE_BYTES];
uint8_t MapScreen[MAP_SCREEN_BYTES];
uint8_t damage_icon[DAMAGE_ICON_BYTES];
uint8_t unpack_buffer[UNPACK_BYTES];

void ResetStreetState() {
  // Assigning a fresh record restores the non-zero defaults too, such as rider_speed 2 and
  // mute_toggle -1. It also nulls sprite_target_seg and empties the picture entries, so both must
  // be set again before drawing.
  street = StreetState{};
  // sizeof covers the whole array, here 4 * 8400 = 33600 bytes, only while these stay arrays and
  // not pointers.
  std::memset(StreetBuffer, 0, sizeof StreetBuffer);
  std::memset(tile_data, 0, sizeof tile_data);
  std::memset(TileOffsetTable, 0, sizeof TileOffsetTable);
  std::memset(StreetMap, 0, sizeof StreetMap);
  std::memset(map_words, 0, sizeof map_words);
  std::memset(rider_picture_buffers, 0, sizeof rider_picture_buffers);
  std::memset(wheel_picture_buffers, 0, sizeof wheel_picture_buffers);
  std::memset(hold_picture_buffers, 0, sizeof hold_picture_buffers);
  std::memset(car_picture_area, 0, sizeof car_picture_area);
  std::memset(goody_picture_buffers, 0, sizeof goody_picture_buffers);
  std::memset(song_buffer, 0, sizeof song_buffer);
  std::memset(lose_tune_buffer, 0, sizeof lose_tune_buffer);
  std::memset(MapScreen, 0, sizeof MapScreen);
  std::memset(damage_icon, 0, sizeof damage_icon);
  std::memset(unpack_buffer, 0, sizeof unpack_buffer);
}

}  // namespace streets

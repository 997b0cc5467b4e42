// The street level's constants, its one state record shared by every part
// of the level, and its fixed buffers. Everything is reserved when the
// program is built; nothing is allocated while the level runs.
//
// The routine library keeps what it shares with the level in its own
// globals: KeyTable, tick_count, wait_mark, the saved vectors and the
// joystick centres, thresholds and flags.
#pragma once

#include <cstdint>

#include "common/handlers.h"
#include "common/handoff.h"  // STRIKE_LIMIT, EXIT_NORMAL, EXIT_ESCAPE
#include "common/sprite.h"
#include "streets/lap.h"

namespace streets {

// Display layout: two 42-byte pages side by side in 84-byte lines.
constexpr uint16_t LINE_BYTES = 84;
constexpr uint16_t PAGE_OFFSET = 42;
constexpr uint16_t SCREEN_LINES = 200;
constexpr uint16_t VIDEO_CLEAR_BYTES = LINE_BYTES * SCREEN_LINES;  // 16800

// The lap and the route.
constexpr int16_t LAP_LENGTH = 3200;
constexpr int16_t SEGMENT_LENGTH = 280;
constexpr uint16_t ROUTE_SEGMENTS = 65;

constexpr int16_t JUMP_TAP_TICKS = 64;
constexpr uint16_t GOODY_FRAMES = 120;
constexpr uint16_t GRACE_FRAMES = 15;
constexpr uint8_t CRASH_FRAMES = 10;

// The rider on the screen.
constexpr int16_t WHEEL_X = 120;
constexpr int16_t FAR_LANE_Y = 139;
constexpr int16_t NEAR_LANE_Y = 156;
constexpr int16_t WALL_TOP_Y = 100;
constexpr int16_t MIN_RIDE_SPEED = 2;
constexpr int16_t SPEED_CAP = 13;
constexpr int16_t BOOST_SPEED_CAP = 20;

// Traffic and rival.
constexpr int16_t RIVAL_TOP_SPEED = 12;
constexpr uint16_t CAR_SPEED = 4;

// Jump kinds of jump_request and jump_state.
constexpr uint8_t JUMP_NONE = 0;
constexpr uint8_t JUMP_PLAIN = 1;
constexpr uint8_t JUMP_UP = 2;
constexpr uint8_t JUMP_DOWN = 3;

constexpr uint16_t GOODY_NONE = 0;
constexpr uint16_t GOODY_BOOST = 1;
constexpr uint16_t GOODY_SHIELD = 2;
constexpr uint16_t GOODY_REPAIR = 3;

// Data sizes.
constexpr uint16_t TILE_BYTES = 64;
constexpr uint16_t TILE_DATA_BYTES = TILE_COUNT * TILE_BYTES;  // 12672
constexpr int MAP_COLUMNS = 220;                               // a lap of 200 and 20 repeated

constexpr int RIDER_PICTURES = 17;
constexpr int WHEEL_PICTURES = 5;
constexpr int HOLD_PICTURES = 3;
constexpr int CAR_PICTURES = 5;
constexpr int GOODY_PICTURES = 5;

// The StreetBuffer: four planes of 200 rows of 42 bytes.
constexpr uint16_t BUFFER_ROW_BYTES = 42;
constexpr uint16_t BUFFER_PLANE_BYTES = BUFFER_ROW_BYTES * SCREEN_LINES;  // 8400
constexpr uint16_t STREET_TOP_ROW = 32;
constexpr uint16_t STREET_ROWS = 144;
constexpr uint16_t STATUS_TOP_ROW = 176;

// ---- Fixed buffers ---------------------------------------------------------

constexpr uint32_t STREET_BUFFER_BYTES = 4 * BUFFER_PLANE_BYTES;
constexpr uint32_t RIDER_PICTURE_BYTES = 6 * 48 * 5;
constexpr uint32_t WHEEL_PICTURE_BYTES = 4 * 24 * 5;
constexpr uint32_t HOLD_PICTURE_BYTES = 4 * 24 * 5;
constexpr uint32_t GOODY_PICTURE_BYTES = 4 * 16 * 5;
// The lose picture is read over the car buffers: its packed data over
// cars 0 and 1, the decoded picture over cars 2 to 4.
constexpr uint32_t CAR_PICTURE_BYTES = 16000;
constexpr uint32_t SONG_BUFFER_BYTES = 16005;
constexpr uint32_t LOSE_TUNE_BYTES = 512;
constexpr uint32_t LOSE_TUNE_COPY_BYTES = 30;
constexpr uint32_t MAP_SCREEN_BYTES = 4 * 8000;
constexpr uint32_t DAMAGE_ICON_BYTES = 5 * 4 * 17;
constexpr uint32_t UNPACK_BYTES = 32000;

extern uint8_t StreetBuffer[STREET_BUFFER_BYTES];
extern uint8_t tile_data[TILE_DATA_BYTES];
extern uint16_t TileOffsetTable[TILE_COUNT];
extern uint8_t StreetMap[MAP_COLUMNS * COLUMN_TILES];
extern uint16_t map_words[MAP_WORDS];
extern uint8_t rider_picture_buffers[RIDER_PICTURES][RIDER_PICTURE_BYTES];
extern uint8_t wheel_picture_buffers[WHEEL_PICTURES][WHEEL_PICTURE_BYTES];
extern uint8_t hold_picture_buffers[HOLD_PICTURES][HOLD_PICTURE_BYTES];
extern uint8_t car_picture_area[CAR_PICTURES * CAR_PICTURE_BYTES];
inline uint8_t* CarPictureBuffer(int k) { return car_picture_area + k * CAR_PICTURE_BYTES; }
extern uint8_t goody_picture_buffers[GOODY_PICTURES][GOODY_PICTURE_BYTES];
extern uint8_t song_buffer[SONG_BUFFER_BYTES];
extern uint8_t lose_tune_buffer[LOSE_TUNE_BYTES];
extern uint8_t MapScreen[MAP_SCREEN_BYTES];
extern uint8_t damage_icon[DAMAGE_ICON_BYTES];
extern uint8_t unpack_buffer[UNPACK_BYTES];

// The lose picture's place in the car buffers.
inline uint8_t* LosePictureBuffer() { return CarPictureBuffer(2); }
constexpr uint32_t LOSE_PICTURE_CAPACITY = 3 * CAR_PICTURE_BYTES;
inline uint8_t* LosePackedBuffer() { return CarPictureBuffer(0); }
constexpr uint32_t LOSE_PACKED_CAPACITY = 2 * CAR_PICTURE_BYTES;

// One loaded picture of a pack.
struct PictureEntry {
  uint8_t* buffer;
  uint16_t w;
  uint16_t h;
  uint16_t mask_off;
};

struct JumpStep {
  uint16_t picture;
  int16_t dy;
};

struct RoutePoint {
  uint8_t x;
  uint8_t y;
};

// The level state. Every field starts at the value given here.
struct StreetState {
  uint8_t strike_total = 0;
  uint16_t exit_code = EXIT_NORMAL;
  uint16_t route_offset = 0;
  uint8_t race_result = 1;
  uint8_t game_over = 0;
  uint16_t frame_clocks = 0;  // from the hand-off block
  uint16_t restart_frame = 0;

  // Timer pacing.
  uint16_t slow_machine = 0;
  uint16_t tick_period = 0;
  uint16_t short_tick_period = 0;
  uint16_t short_tick_armed = 0;
  uint16_t tick_phase = 0;
  uint16_t press_tick = 0;

  // Display.
  uint16_t back_page = 0;
  uint16_t scroll_x = 0;
  uint16_t scroll_byte = 0;
  uint16_t pel_pan = 0;
  int16_t scroll_prev = 0;
  int16_t scroll_delta = 0;
  uint16_t display_state = 0;
  uint16_t display_start = 0;
  uint16_t display_pan = 0;
  uint8_t* sprite_target_seg = nullptr;
  uint8_t fill_colour = 0;

  // The rider.
  SpriteRecord rider_sprite{140, 128, 0, 0, nullptr, 0};
  SpriteRecord wheel_sprite{156, WHEEL_X, 0, 0, nullptr, 0};
  SpriteRecord hold_sprite{0, 0, 0, 0, nullptr, 0};
  SpriteRecord lying_wheel_sprite{0, 0, 0, 0, nullptr, 0};
  uint16_t rider_picture = 0;
  uint16_t wheel_picture = 0;
  uint16_t hold_picture = 0;
  uint16_t rider_frame = 0;
  uint16_t wheel_frame = 0;
  int16_t rider_speed = 2;
  uint8_t rider_lane = 1;
  int8_t lane_change_dir = 0;
  uint16_t lane_change_step = 0;
  uint8_t jump_request = JUMP_NONE;
  uint8_t jump_state = JUMP_NONE;
  uint16_t jump_frame = 0;
  uint16_t drop_frame = 0;
  uint8_t on_ledge = 0;
  uint8_t landed_flag = 0;
  uint8_t bump_timer = 0;
  uint8_t fall_timer = 0;
  uint16_t falling = 0;
  uint16_t shield_state = 0;
  uint16_t shield_timer = 0;
  uint16_t boost_state = 0;
  uint16_t boost_timer = 0;

  // Goodies.
  uint16_t goody_kind = GOODY_BOOST;
  uint8_t goody_active = 0;
  int16_t goody_spawn_x = 0;
  SpriteRecord goody_sprite{96, 0, 2, 16, nullptr, 128};

  // The race.
  int16_t rider_progress = 132;
  uint16_t rider_progress_base = 0;
  uint16_t rider_segments = 1;
  int16_t rival_progress = 196;
  uint16_t rival_progress_base = 0;
  uint16_t rival_segments = 1;
  uint16_t rival_position = 196;
  int16_t rival_speed = 4;
  uint16_t rival_visible = 1;
  uint16_t rider_laps = 0;
  uint16_t rival_laps = 0;
  SpriteRecord rival_sprite{140, 0, 0, 0, nullptr, 0};

  // The traffic car.
  SpriteRecord car_sprite{0, 0, 0, 0, nullptr, 0};
  uint8_t car_active = 0;
  uint8_t car_lane = 0;
  int16_t car_dir = 0;
  uint16_t car_speed = 0;
  uint8_t car_halted = 0;

  // Map screen and status strip.
  SpriteRecord damage_icon_sprite{167, 0, 4, 17, damage_icon, 272};
  SpriteRecord rider_marker_sprite{178, 0, 0, 0, nullptr, 0};
  SpriteRecord rival_marker_sprite{190, 0, 0, 0, nullptr, 0};

  // Sound.
  int16_t mute_toggle = -1;
  uint16_t song_disabled = 1;
  uint16_t song_playing = 1;
  uint16_t song_silenced = 0;
  uint16_t song_ended = 0;
  uint16_t song_ptr = 0;  // byte offset into song_buffer
  uint8_t note_on = 0;
  uint16_t note_start = 0;

  // Loaded picture sizes.
  PictureEntry rider_pictures[RIDER_PICTURES] = {};
  PictureEntry wheel_pictures[WHEEL_PICTURES] = {};
  PictureEntry hold_pictures[HOLD_PICTURES] = {};
  PictureEntry car_pictures[CAR_PICTURES] = {};
  PictureEntry goody_pictures[GOODY_PICTURES] = {};
};

extern StreetState street;

// The space bar's KeyTable entry: FFh from the keyboard, 1 from the fire
// button, while either is held.
inline uint8_t& jump_button_held = KeyTable[SCAN_SPACE];

// Every field and buffer back to its starting value (a program starts so;
// tests call it between cases).
void ResetStreetState();

}  // namespace streets

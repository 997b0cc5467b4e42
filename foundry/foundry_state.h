// The foundry level's state: one record shared by every routine of the
// level, with the values it starts with. The library keeps its own
// (tick_count, KeyTable, the song player, back_page, the joystick).
#pragma once

#include <cstdint>

#include "common/sprite.h"
#include "foundry/foundry_pictures.h"
#include "foundry/walk_map.h"

namespace foundry {

using Tick = uint16_t;

constexpr int16_t UPPER_FLOOR_Y = 50;
constexpr int16_t LOWER_FLOOR_Y = 136;
constexpr int16_t AMUSE_STEP = 5;
constexpr uint16_t FRAME_MIN_TICKS = 5;
constexpr uint16_t NO_PIT_FALL = 0xFFFF;
constexpr uint16_t NO_CREATURE = 0xFFFF;
constexpr uint16_t NO_ROOM_RENDERED = 20;

// The gags (selected_gag) and the actions (current_action) they run.
enum Gag : uint16_t {
  GAG_NONE = 0,
  GAG_DIP_ITEM = 1,
  GAG_HANG = 2,
  GAG_SLIDE_ITEM = 3,
  GAG_SLOW_ITEM = 4,
  GAG_BOUNCE = 5,
  GAG_BLAST = 6,
  GAG_REACH = 7,
  GAG_HIDE = 8,
  GAG_REVERSAL = 9,
  GAG_BOOMERANG = 10,
  GAG_VEHICLE = 11,
  GAG_EXTRA_POSE = 12,
  GAG_SCRIPTED_MOVE = 13,
  GAGS = 14,
};
// Actions 3 and 4 are started by the floor items, not by gags 3 and 4.
constexpr uint16_t ACTION_SLIDE = 3;
constexpr uint16_t ACTION_SLOW_WALK = 4;

// Amusement ids of the sources that are not gags.
constexpr uint16_t AMUSE_BY_BOMB = 1000;
constexpr uint16_t AMUSE_BY_FALL_THROUGH = 2000;
constexpr uint16_t AMUSE_BY_REVERSAL = 5000;

// A room's creature; frames is its first picture in creature_pictures.
struct RoomCreatureRecord {
  uint16_t frames;
  int16_t left_x;
  int16_t right_x;
  int16_t y;
  int16_t dx;
  uint16_t walk_frame;
  int16_t x;
  int16_t state;  // -1 stunned, 0 patrol, 1..16 amused, above 16 leaving
};

constexpr RoomCreatureRecord NO_ROOM_CREATURE{NO_CREATURE, -1, -1, -1, -1, 0xFFFF, -1, -1};

constexpr int MARCH_BLINKS = 16;

struct FoundryState {
  // ---- Hero and room ----
  SpriteRecord hero_sprite{LOWER_FLOOR_Y, 151, 4, 24, hero_pictures[0], HERO_MASK_OFFSET};
  uint16_t current_room = 0;
  int8_t walk_state = 0;  // -2 walking left .. 2 walking right
  int16_t hero_speed = 4;
  uint16_t hero_walk_frame = 0;
  uint8_t jump_active = 0;
  uint16_t jump_offset = 0;
  uint8_t input_locked = 0;
  uint8_t walk_update_off = 0;
  uint8_t hero_draw_off = 0;
  uint8_t floor_check_off = 0;
  uint8_t hero_stunned = 0;
  Tick stun_start = 0;
  uint16_t stun_frame = 0;
  uint8_t fall_state = 0;  // 1 through the floor, 2 onto the upper floor
  uint16_t fall_step = 0;
  int16_t drop_speed = 0;
  uint8_t no_hole_block = 0;
  Tick pit_timer = NO_PIT_FALL;
  uint16_t pit_step = 0;
  int8_t elevator_ride = 0;   // 1 up, -1 down
  uint8_t elevator_wait = 0;  // 1 for a ride up, 2 down
  uint16_t elevator_frame = 0;
  uint8_t dip_state = 0;  // 1 sinking, 2 climbing out, 3 finale
  uint16_t selected_gag = GAG_NONE;
  uint16_t current_action = 0;
  Tick gag_start_tick = 0;
  uint8_t reversed_walk = 0;
  uint16_t reversal_active = 0;
  uint8_t bounce_on = 0;
  uint8_t no_catch = 0;
  uint8_t hidden_state = 0;  // 1 hiding, 2 the hide just ended
  uint8_t hook_grabbed = 0;
  // Room + 1 of the creature to amuse; negative while one more frame must pass.
  int16_t delayed_amusement = 0;
  Tick anim_timer = 0;
  Tick decay_mark = 0;
  Tick march_deadline = 0;
  uint16_t march_frame_count = 0;
  uint16_t sound_off = 0;
  int8_t strike_total = 0;
  uint8_t lounge_result = 0;
  uint8_t race_bonus = 0;

  // ---- Walk map and room picture ----
  WalkMapCells WalkMap = InitialWalkMap();
  uint16_t WalkRowTable[WALK_ROW_ENTRIES] = {};
  uint16_t rendered_room = NO_ROOM_RENDERED;
  SpriteRecord FloorItemSprites[FLOOR_ITEM_TYPES] = {
      {},
      {0, 0, 2, 8, floor_item_pictures[DIP_ITEM_PICTURE], 64},
      {32, 0, 2, 8, gag_pictures[GRIP_PICTURE], 64},
      {0, 0, 2, 16, floor_item_pictures[SLIDE_ITEM_PICTURE], 128},
      {0, 0, 4, 8, floor_item_pictures[SLOW_ITEM_PICTURE], 128},
  };

  // ---- Elevators and falls ----
  SpriteRecord elevator_upper_sprite{32, 0, 2, 24, elevator_pictures[0], 0};
  SpriteRecord elevator_lower_sprite{88, 0, 2, 40, elevator_pictures[0], 0};
  SpriteRecord holeblock_sprite{76, 0, 4, 12, holeblock_picture, 192};

  // ---- Gag system ----
  uint16_t LastGagByRoom[ROOMS] = {};
  SpriteRecord thrown_sprite{0, 0, 2, 8, blank_item_picture.data(), 64};
  int16_t throw_origin_x = 0;
  int16_t throw_origin_y = 0;
  int16_t throw_vspeed = 0;
  int8_t throw_dir = 0;
  uint8_t throw_phase = 0;  // 1 wind-up, 2 release, 3 flying
  uint16_t throw_spin = 0;
  uint16_t throw_room = 0;
  SpriteRecord extra_sprite{};
  SpriteRecord icon_sprite{176, 8, 2, 16, gag_icons[0], 0};

  // ---- Timed gags, slide and slow walk ----
  uint16_t blast_step = 0;
  uint16_t blast_repeat = 0;
  uint16_t hide_time = 0;
  uint16_t hide_step = 0;
  Tick reversal_start = 0;
  uint16_t script_step = 0;
  uint16_t script_repeat = 0;
  int16_t slide_speed = 0;
  uint16_t slide_frame = 0;
  Tick slow_start = 0;

  // ---- Reach and hang ----
  int16_t reach_length = 0;
  int16_t reach_growth = 0;
  SpriteRecord arm_sprite{0, 0, 2, 8, gag_pictures[ARM_PICTURE], 64};
  SpriteRecord fist_sprite{0, 0, 2, 16, gag_pictures[FIST_RIGHT_PICTURE], 128};

  // ---- Boomerang ----
  int16_t boomerang_speed = 0;
  int8_t boomerang_dir = 0;
  uint16_t boomerang_room = 0;

  // ---- Bounce ----
  int16_t bounce_height = 5;
  int16_t bounce_vspeed = -5;
  int16_t bounce_step = 0;
  int8_t bounce_steer = 0;

  // ---- Vehicle ----
  SpriteRecord vehicle_sprite{0, 0, 4, 24, hero_pictures[43], HERO_MASK_OFFSET};
  int16_t vehicle_speed = 0;
  int16_t vehicle_dir = 1;
  uint8_t vehicle_crash = 0;  // 2 stuck in a pillar
  int16_t vehicle_drop = 0;

  // ---- Room creatures ----
  RoomCreatureRecord RoomCreature[ROOMS] = {
      NO_ROOM_CREATURE,
      NO_ROOM_CREATURE,
      {26, 104, 256, LOWER_FLOOR_Y, 4, 0, 104, 0},
      {78, 112, 192, UPPER_FLOOR_Y, 4, 0, 117, 0},
      NO_ROOM_CREATURE,
      NO_ROOM_CREATURE,
      NO_ROOM_CREATURE,
      {52, 40, 168, LOWER_FLOOR_Y, 4, 0, 40, 0},
      {0, 56, 128, UPPER_FLOOR_Y, 4, 0, 58, 0},
      {78, 56, 304, LOWER_FLOOR_Y, 4, 0, 200, 0},
      NO_ROOM_CREATURE,
  };
  Tick creature_stun_time = 0;
  uint16_t flying_creature = 0;
  int16_t flying_y = 0;
  uint16_t wobble_index = 0;
  SpriteRecord creature_sprite{0, 0, 4, 24, creature_pictures[0], HERO_MASK_OFFSET};

  // ---- Bombs, hook and pillars ----
  int16_t BombXTable[ROOMS] = {-1, -1, -1, 152, -1, -1, -1, 152, 88, 136, -1};
  SpriteRecord bomb_sprite{10, 0, 4, 40, gag_pictures[BOMB_PICTURE], 0x280};
  uint8_t bomb_state = 0;  // 1 falling, 2 blasting
  uint16_t bomb_room = 0;
  uint16_t bomb_fall_step = 0;
  Tick blast_start = 0;
  uint8_t flash_step = 0;
  uint16_t blasted_room = 0;
  uint16_t blasted_frames = 0;
  SpriteRecord hook_sprite{0, 0, 4, 88, gag_pictures[HOOK_PICTURE], 0x580};
  uint8_t hook_state = 0;  // 1 waiting, 2 swinging, 3 carrying, 4 over
  Tick hook_time = 0;
  uint16_t hook_step = 0;
  SpriteRecord pillar_sprite{32, 0, 4, 48, pillar_picture, 0};

  // ---- March, dip, strike screens ----
  SpriteRecord march_sprite{167, 0, 8, 32, march_pictures[MARCH_GROUP_PICTURE], 0x400};
  uint8_t march_halted = 0;
  uint8_t march_figures_off = 0;
  uint8_t march_extras_off = 1;
  uint16_t march_front_step = 0;  // figures A and B, 0..2
  uint16_t march_blink_step = 0;  // figure D, 0..15
  uint16_t march_rear_step = 0;   // figures C and E, 0..2
  uint16_t sink_step = 0;
  uint16_t climb_step = 0;
  SpriteRecord finale_sprite{0, 0, 2, 8, march_pictures[11], 0x40};
  uint16_t finale_step = 0;
  SpriteRecord strike_icon{20, 48, 4, 24, bucket_picture, HERO_MASK_OFFSET};
};

extern FoundryState foundry;

// The state the level starts with (tests start every case from here).
void ResetFoundryState();

}  // namespace foundry

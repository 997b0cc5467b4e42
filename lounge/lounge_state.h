// The lounge level's constants, its one state record shared by every part
// of the level, and its fixed buffers. Everything is reserved when the
// program is built; nothing is allocated while the level runs.
//
// The routine library keeps what it shares with the level in its own
// globals: KeyTable, tick_count, wait_mark, the saved vectors, the joystick
// centres and flags, back_page, fill_colour, the pack buffers and
// random_state.
#pragma once

#include <cstdint>

#include "common/handoff.h"
#include "common/sprite.h"

namespace lounge {

constexpr int16_t LEVEL_FRAME_LIMIT = 400;
constexpr int16_t ENDING_FRAME_COUNT = 600;  // past the limit: the song does not restart
constexpr uint16_t ENTRANCE_DELAY_TICKS = 1280;
constexpr uint16_t KEY_GUARD_TICKS = 256;
constexpr uint16_t CHOICE_DELAY_FRAMES = 6;
constexpr uint16_t THROW_FRAME_HOLD = 4;

// The frame loop is paced to one game frame every LOUNGE_FRAME_TICKS ticks
// (12 a second): walkers step once a frame, so an unpaced loop on a fast
// machine would make them race.
constexpr uint16_t LOUNGE_FRAME_TICKS = 21;

// The table graph.
constexpr int TABLES = 7;
constexpr int CIRCUIT_STEPS = 16;
constexpr uint8_t NO_TABLE = 0xFF;
constexpr uint8_t NEVER = 0xFF;

// Directions of the table choice.
constexpr int DIR_DOWN = 0;
constexpr int DIR_UP = 1;
constexpr int DIR_LEFT = 2;
constexpr int DIR_RIGHT = 3;

// Waiters: index into the per-waiter flags.
constexpr int DRINK_WAITER = 0;
constexpr int ITEM_WAITER = 1;
constexpr int WAITERS = 2;

// The table items.
constexpr int PLACES_PER_TABLE = 4;
constexpr int ITEM_SLOTS = TABLES * PLACES_PER_TABLE;
constexpr uint8_t SLOT_EMPTY = 0x00;
constexpr uint8_t SLOT_ITEM = 0x01;
constexpr uint8_t SLOT_DRINK = 0xFF;
constexpr int16_t ITEMS_MAX = 24;
constexpr int16_t DRINKS_MAX = 4;
constexpr int8_t ITEMS_PER_TABLE_MAX = 4;
constexpr int8_t DRINKS_PER_TABLE_MAX = 1;

// Picture sizes the level draws at.
constexpr uint16_t WAITER_W = 6;
constexpr uint16_t WAITER_H = 48;
constexpr uint16_t WAITER_MASK = 0x480;
constexpr uint16_t ITEM_W = 2;
constexpr uint16_t ITEM_H = 8;
constexpr uint16_t ITEM_MASK = 0x40;
constexpr uint16_t BOUNCER_W = 10;
constexpr uint16_t BOUNCER_H = 32;
constexpr uint16_t BOUNCER_MASK = 0x500;
constexpr int16_t BOUNCER_Y = 168;
constexpr int PATROL_POINTS = 49;
constexpr uint16_t THROW_W = 6;
constexpr uint16_t THROW_H = 40;
constexpr uint16_t THROW_MASK = 0x3C0;
constexpr int THROW_PATH_STEPS = 31;
constexpr uint16_t TRASH_W = 26;
constexpr uint16_t TRASH_H = 112;
constexpr uint16_t TRASH_OFFSET = 0x0A59;
constexpr uint16_t BALLOON_W = 24;
constexpr uint16_t BALLOON_H = 132;
constexpr uint16_t BALLOON_MASK = 0x3180;
constexpr uint16_t FIGURE_W = 20;
constexpr uint16_t FIGURE_H = 88;

// Frames of the sheets.
constexpr int HERO_FRAMES = 19;          // per sheet: toblft (L), tobrgt (R)
constexpr int HERO_RIGHT = HERO_FRAMES;  // hero_frames index of R0
constexpr int WAITER_A_FRAMES = 16;
constexpr int WAITER_B_FRAMES = 15;
constexpr int WAITER_C_FRAMES = 15;
constexpr int WAITER_FRAMES = WAITER_A_FRAMES + WAITER_B_FRAMES + WAITER_C_FRAMES;
constexpr int BOUNCER_FRAMES = 12;
constexpr int ITEM_PICTURES = 8;
constexpr int DRUNK_FRAMES = 15;
constexpr int CROW_FRAMES = 16;
constexpr int THROW_FRAMES = 8;
constexpr int WIN_PICTURES = 2;
constexpr int FRIDGE_PICTURES = 5;
constexpr int CROWS = 3;

// Buffer capacities: each frame buffer holds the largest picture of its sheet.
constexpr uint32_t BACKGROUND_BYTES = 32768;  // the decoder's largest image; the hero sheets exceed 32004
constexpr uint32_t HERO_FRAME_BYTES = 8 * 72 * 5;
constexpr uint32_t WAITER_FRAME_BYTES = WAITER_W * WAITER_H * 5;
constexpr uint32_t BOUNCER_FRAME_BYTES = 8 * 48 * 5;
constexpr uint32_t ITEM_PICTURE_BYTES = ITEM_W * ITEM_H * 5;
constexpr uint32_t DRUNK_FRAME_BYTES = 8 * 88 * 5;
constexpr uint32_t CROW_FRAME_BYTES = 6 * 24 * 5;
constexpr uint32_t THROW_FRAME_BYTES = THROW_W * THROW_H * 5;
constexpr uint32_t WIN_PICTURE_BYTES = 40 * 116 * 4;
constexpr uint32_t FRIDGE_PICTURE_BYTES = 18 * 149 * 4;
constexpr uint32_t TRASH_BYTES = TRASH_W * TRASH_H;
constexpr uint32_t BALLOON_BYTES = 4 + BALLOON_W * BALLOON_H * 5;
constexpr uint32_t FIGURE_BYTES = FIGURE_W * FIGURE_H;
constexpr uint32_t UNPACK_BYTES = 16000;
constexpr uint32_t SONG_BUFFER_BYTES = UNPACK_BYTES + 2;  // and the end word appended
constexpr uint32_t LOSE_TUNE_BYTES = 40;
constexpr uint16_t LOSE_TUNE_COPY_BYTES = 30;

struct WalkerRecord {
  int16_t table;
  int16_t step;
  int16_t target_table;
  int16_t target_step;
};
constexpr WalkerRecord WALKER_START{1, 0, 1, 15};

struct LoungeState {
  // The program frame.
  uint8_t strike_total = 0;
  int16_t frame_count = 0;
  uint16_t level_over = 0;
  uint16_t all_cleared = 0;
  uint16_t time_up = 0;
  uint8_t lounge_won = 0;
  uint16_t exit_code = EXIT_NORMAL;
  int16_t mute_choice = 0;
  uint16_t mute_key_guard = 0;
  uint16_t pause_key_guard = 0;
  uint16_t saved_song_ptr = 0;
  uint8_t saved_note_on = 0;
  uint16_t saved_note_start = 0;
  uint16_t choice_delay = 0;
  uint16_t frame_hold = 0;
  int16_t entrance_time = 0;
  uint16_t intro_state = 1;
  uint8_t hero_hidden = 0;
  uint8_t drunk_state = 0;
  uint16_t drunk_start = 0;
  uint16_t frame_mark = 0;  // tick_count when the last frame was shown (pacing)

  // Walkers.
  WalkerRecord drink_waiter = WALKER_START;
  WalkerRecord item_waiter = WALKER_START;
  WalkerRecord hero_walker = WALKER_START;
  uint8_t waiter_entering[WAITERS] = {1, 1};
  uint8_t waiter_leaving[WAITERS] = {0, 0};
  uint8_t waiter_away[WAITERS] = {0, 0};
  uint8_t waiter_enter_index[WAITERS] = {0, 0};
  uint8_t waiter_leave_index[WAITERS] = {0, 0};
  uint16_t drink_work_start = 0;
  uint16_t drink_leave_time = 0;
  uint16_t item_work_start = 0;
  uint16_t item_leave_time = 0;
  uint16_t item_tour = 1;
  uint16_t drink_tour_count = 0;
  uint16_t item_tour_count = 0;
  SpriteRecord waiter_sprite{};
  SpriteRecord hero_walker_sprite{};

  // Table items.
  uint8_t item_slots[ITEM_SLOTS] = {};
  int16_t items_on_tables = 0;
  int16_t drinks_on_tables = 0;
  int8_t items_per_table[TABLES] = {};
  int8_t drinks_per_table[TABLES] = {};
  SpriteRecord item_sprite{};

  // Bouncer and throw-out.
  int16_t bouncer_point = 0;
  uint8_t bouncer_direction = 0;
  uint8_t bouncer_half_step = 0;
  SpriteRecord bouncer_sprite{BOUNCER_Y, -72, BOUNCER_W, BOUNCER_H, nullptr, BOUNCER_MASK};
  uint8_t bouncer_leave = 0;
  uint8_t bouncer_away = 0;
  uint16_t bouncer_patrol_start = 0;
  uint16_t bouncer_leave_time = 0;
  int8_t throw_kind = 0;
  uint16_t throw_start = 0;
  int16_t throw_anim_cycle = 3;  // drunk.cmp frame of the third throw sprite
  int16_t throw_path_pos = -1;   // before step 0
  uint8_t throw_scene_running = 0;
  SpriteRecord throw_anim_sprites[4] = {};
  SpriteRecord throw_sprite{0, 0, THROW_W, THROW_H, nullptr, THROW_MASK};
  SpriteRecord strike_icon{20, 0, 4, 24, nullptr, 0x180};

  // Scenes.
  uint16_t entrance_index = 0;
  uint16_t drunk_script_pos = 0;
  SpriteRecord drunk_sprite{};
  uint16_t crow_step = 0;
  uint16_t crow_step_start = 0;
  SpriteRecord crow_sprites[CROWS] = {
      {20, 246, 6, 24, nullptr, 0x240},
      {0, 276, 6, 19, nullptr, 0x1C8},
      {0, 192, 4, 21, nullptr, 0x150},
  };
  SpriteRecord part_sprite{};
  SpriteRecord balloon_sprite{10, 116, BALLOON_W, BALLOON_H, nullptr, BALLOON_MASK};
  SpriteRecord figure_sprite{32, 132, FIGURE_W, FIGURE_H, nullptr, 0};

  // The song.
  uint16_t song_ptr = 0;  // byte offset of the current note in song_buffer
  uint8_t note_on = 0;
  uint16_t note_start = 0;
  uint16_t song_playing = 1;
  uint16_t song_silenced = 0;
  uint16_t song_ended = 0;
};

// The pictures and songs, each in a fixed buffer. The frame buffers hold
// planes only; the sprite records carry sizes and mask offsets.
struct LoungeBuffers {
  uint8_t background_picture[BACKGROUND_BYTES];
  uint8_t hero_frames[2 * HERO_FRAMES][HERO_FRAME_BYTES];    // L0..L18, R0..R18
  uint8_t waiter_frames[WAITER_FRAMES][WAITER_FRAME_BYTES];  // A0..A15, B0..B14, C0..C14
  uint8_t bouncer_frames[BOUNCER_FRAMES][BOUNCER_FRAME_BYTES];
  uint8_t item_pictures[ITEM_PICTURES][ITEM_PICTURE_BYTES];
  uint8_t drunk_frames[DRUNK_FRAMES][DRUNK_FRAME_BYTES];
  uint8_t crow_frames[CROW_FRAMES][CROW_FRAME_BYTES];
  uint8_t throw_frames[THROW_FRAMES][THROW_FRAME_BYTES];
  uint8_t win_pictures[WIN_PICTURES][WIN_PICTURE_BYTES];
  uint8_t fridge_pictures[FRIDGE_PICTURES][FRIDGE_PICTURE_BYTES];
  uint8_t trash_picture[TRASH_BYTES];
  uint8_t balloon_picture[BALLOON_BYTES];
  uint8_t figure_picture[FIGURE_BYTES];
  uint8_t song_buffer[SONG_BUFFER_BYTES];
  uint8_t lose_tune_buffer[LOSE_TUNE_BYTES];
  uint8_t unpack_buffer[UNPACK_BYTES];
};

extern LoungeState lounge;
extern LoungeBuffers buffers;

// Back to the values the program starts with (for tests).
void ResetLoungeState();

// n seconds have passed since the stamp: the high byte of the 16-bit tick
// difference, taken as a signed byte, is n or more.
bool SecondsPassed(uint16_t since, int8_t seconds);

}  // namespace lounge

// The opener's state: one record with the values it starts with. The
// library's own state (tick_count, KeyTable, back_page, fill_colour, the
// saved vectors and the pack buffers) lives in the library.
#pragma once

#include <cstdint>

#include "common/cmp_picture.h"
#include "common/sprite.h"
#include "opener/presentation_tables.h"

namespace opener {

// Per loaded picture. For one-plane figures only height and width are kept.
// A width of 0 means nothing was loaded, and the picture is not drawn.
struct PictureInfo {
  uint16_t height;
  uint16_t width;
  uint16_t mask_offset;
};

// The balloons' sizes as three tables: mask offsets, widths, heights.
struct BalloonInfo {
  uint16_t mask_offset[BALLOONS];
  uint16_t width[BALLOONS];
  uint16_t height[BALLOONS];
};

// "A:\" and a 13-byte name field: the song search writes the drive letter.
constexpr int DRIVE_PREFIX_CHARS = 3;
constexpr int NAME_FIELD_BYTES = 13;

enum ScreenPicture { BRICK_PICTURE, FIRST_OPENING_PICTURE, SECOND_OPENING_PICTURE, TITLE_PICTURE, SCREEN_PICTURES };

struct OpenerState {
  // Calibration and input choice.
  uint16_t frame_clocks = 0;
  uint16_t joy_x = 0;
  uint16_t joy_y = 0;
  uint16_t joy_centre_x = 0;  // 0: the keyboard
  uint16_t joy_centre_y = 0;

  // Songs: the buffer being played (a note at or past its end reads as the
  // end note), the closing song kept for the closing scene, and where the
  // packed songs are unpacked.
  uint8_t song_buffer[SONG_BUFFER_BYTES] = {};
  uint8_t closing_song_buffer[CLOSING_SONG_BYTES] = {};
  uint8_t unpack_buffer[SONG_BUFFER_BYTES] = {};
  uint16_t song_ptr = 0;  // byte offset of the current note in song_buffer
  uint8_t note_on = 0;
  uint16_t note_start = 0;
  uint16_t song_disabled = 1;
  uint16_t song_playing = 0;
  uint16_t song_ended = 0;
  uint16_t wait_mark = 0;
  uint16_t skip_requested = 0;  // set by the tick handler only, never cleared

  // Pictures, each in a buffer of its own.
  uint8_t fridge_part[FRIDGE_PARTS][FRIDGE_PART_BYTES] = {};
  bool fridge_part_loaded[FRIDGE_PARTS] = {};
  uint8_t screen_picture[SCREEN_PICTURES][FULL_PICTURE_BYTES] = {};
  uint8_t balloon[BALLOONS][BALLOON_BYTES] = {};
  BalloonInfo balloon_info = {};
  uint8_t credit_picture[CREDIT_PICTURES][CREDIT_PICTURE_BYTES] = {};
  PictureInfo credit_info[CREDIT_PICTURES] = {};
  uint8_t figure[FIGURES][FIGURE_BYTES] = {};
  PictureInfo figure_info[FIGURES] = {};

  // The records the script draws through.
  SpriteRecord credit_sprite = {};
  SpriteRecord balloon_sprite = {BALLOON_Y, BALLOON_X, 0, 0, nullptr, 0};
  SpriteRecord figure_sprite = {FIGURE_Y, FIGURE_X, 0, 0, nullptr, 0};
  SpriteRecord part_sprite = {};

  char drive_path[DRIVE_PREFIX_CHARS + NAME_FIELD_BYTES] = {'A', ':', '\\'};
};

extern OpenerState opener;

}  // namespace opener

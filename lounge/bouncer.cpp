/*
 * Drives the bouncer from flags and tick stamps in the shared lounge state. ScheduleBouncer sets
 * and clears the leave order, and UpdateBouncer then goes on with a running throw, tests for a new
 * one or walks a step. Once a throw has run four seconds, its animation hands over to
 * RunThrowOutScene, which blocks through the flight and the strike icons. That scene either puts
 * the hero back into play or enters an ending that does not return.
 */
#include "lounge/bouncer.h"

#include "common/cmp_picture.h"
#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/page_variants.h"
#include "common/pages.h"
#include "common/random.h"
#include "lounge/lounge_blit.h"
#include "lounge/lounge_program.h"
#include "lounge/lounge_scenes.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_waits.h"
#include "lounge/walkers.h"
#include "platform/platform.h"

namespace lounge {

namespace {

constexpr int16_t LAST_POINT = PATROL_POINTS - 1;
constexpr int16_t BOUNCER_UNCLIPPED_MAX_X = 320 - 8 * BOUNCER_W;  // 240
constexpr int STRIKE_ICON_FRAME = 7;
constexpr int16_t STRIKE_ICON_SPACING = 48;

// The lose picture's corner that is forced to plane 3.
constexpr int LOSE_PATCH_FIRST_ROW = 166;
constexpr int LOSE_PATCH_FIRST_BYTE = 35;
constexpr int LOSE_PATCH_BYTES = 4;

// w counts bytes of eight pixels, so 4 * w * h is the size of all four planes: 1280 bytes for a 10
// by 32 picture.
SpriteRecord Sprite(int16_t y, int16_t x, uint16_t w, uint16_t h, const uint8_t* picture) {
  return SpriteRecord{y, x, w, h, picture, static_cast<uint16_t>(4 * w * h)};
}

// The throw test of table 5 or 6: true when a throw starts.
bool TryThrow(int16_t table) {
  if (lounge.hero_walker.step != 0) return false;
  // Draws 0 to 5 go on. The crows are posed before the range test, so a passed draw does not yet
  // mean a throw.
  if ((NextRandom() & 7) > 5) return false;
  PoseCrows();
  int16_t b = lounge.bouncer_sprite.x;
  int8_t kind = 0;
  if (table == 6) {
    // Out of reach, kind stays 0. Within reach he may be shifted for the throw: x 100 becomes 120
    // with kind -1, x 150 becomes 192 with kind 1, and x 230 stays.
    if (b < 88) {
    } else if (b <= 120) {
      b = 120;
      kind = -1;
    } else if (b <= 192) {
      b = 192;
      kind = 1;
    } else if (b <= 240) {
      kind = 1;
    }
  } else {
    if (b < -32) {
    } else if (b < 16) {
      kind = -1;
    } else if (b <= 64) {
      b = 16;
      kind = -1;
    } else if (b <= 96) {
      kind = 1;
    }
  }
  if (kind == 0) return false;
  // Only the sprite moves; bouncer_point is kept, so the patrol later goes on from there.
  lounge.bouncer_sprite.x = b;
  lounge.throw_kind = kind;
  lounge.throw_start = tick_count;
  lounge.hero_hidden = 1;
  WalkOut(DRINK_WAITER);
  WalkOut(ITEM_WAITER);
  return true;
}

void DrawThrowAnimation() {
  if (SecondsPassed(lounge.throw_start, 4)) {
    RunThrowOutScene();
    return;
  }
  lounge.throw_anim_cycle = static_cast<int16_t>(lounge.throw_anim_cycle == 5 ? 3 : lounge.throw_anim_cycle + 1);
  const int16_t b = lounge.bouncer_sprite.x;
  const bool right = lounge.throw_kind == 1;  // the hero to the bouncer's left
  SpriteRecord* s = lounge.throw_anim_sprites;
  // With b at 192 and kind 1 the four pictures stand at x 192, 152, 136 and 158, and later ones
  // cover earlier ones.
  s[0] = Sprite(BOUNCER_Y, b, BOUNCER_W, BOUNCER_H, buffers.bouncer_frames[right ? 6 : 1]);
  s[1] = Sprite(128, static_cast<int16_t>(right ? b - 40 : b + 80), 4, 32, buffers.drunk_frames[6]);
  s[2] =
      Sprite(152, static_cast<int16_t>(right ? b - 56 : b + 64), 8, 48, buffers.drunk_frames[lounge.throw_anim_cycle]);
  s[3] = Sprite(152, static_cast<int16_t>(right ? b - 34 : b + 42), 8, 48, buffers.bouncer_frames[right ? 11 : 10]);
  for (int i = 0; i < 4; i++) BlitMasked(s[i]);
}

void Walk() {
  const uint8_t direction = lounge.bouncer_direction;
  const int16_t end = direction == 0 ? LAST_POINT : 0;
  if (lounge.bouncer_point == end) {
    // A leave order takes effect only here. The direction has already flipped, so on his return he
    // walks in from the end where he went.
    lounge.bouncer_direction = direction == 0 ? 1 : 0;
    if (lounge.bouncer_leave == 1) lounge.bouncer_away = 1;
    return;
  }
  const int16_t point = lounge.bouncer_point;
  // The point moves on when the half step becomes 1, but the drawing uses the point read before
  // that: from half step 0 at point 0, x runs -72, -63, -63, -54.
  lounge.bouncer_half_step ^= 1;
  if (lounge.bouncer_half_step == 1) {
    lounge.bouncer_point = static_cast<int16_t>(point + (direction == 0 ? 1 : -1));
  }
  SpriteRecord& sprite = lounge.bouncer_sprite;
  sprite.x = PatrolX(point);
  sprite.seg = buffers.bouncer_frames[bouncer_walk_frames[direction][point & 7]];
  // Points 8 to 34 (x 0 to 234) lie wholly on the screen; the others need the clipping blit.
  if (sprite.x >= 0 && sprite.x <= BOUNCER_UNCLIPPED_MAX_X) {
    BlitMaskedUnclipped(sprite);
  } else {
    BlitMasked(sprite);
  }
}

void DrawThrowPicture(int16_t frame, int16_t x, int16_t y) {
  SpriteRecord& sprite = lounge.throw_sprite;
  sprite.x = x;
  sprite.y = y;
  sprite.seg = buffers.throw_frames[frame];
  BlitMaskedToPage(sprite);
}

void ShowStrikeIcons() {
  const int8_t strikes = static_cast<int8_t>(lounge.strike_total);
  const int8_t shown = strikes < STRIKE_LIMIT ? strikes : STRIKE_LIMIT;
  for (int8_t k = 1; k <= shown; k++) {
    if (k == shown) Wait512Ticks();  // the newest strike after 2 s
    // The flip swaps pages, so the shown one is copied first to carry the earlier icons over.
    CopyShownToBack();
    lounge.strike_icon.x = static_cast<int16_t>(STRIKE_ICON_SPACING * k);
    lounge.strike_icon.seg = buffers.throw_frames[STRIKE_ICON_FRAME];
    BlitMaskedToPage(lounge.strike_icon);
    FlipPageAtRetrace();
  }
}

[[noreturn]] void RunGameOver() {
  lounge.song_playing = 0;
  RemoveHandlers();
  // The lose picture overwrites the club's background, which is not needed again since this
  // function never returns.
  uint8_t* picture = buffers.background_picture;
  LoadCmpPicture(picture, BACKGROUND_BYTES, "ulose.cmp");
  // Plane 3 comes after 4 leading bytes and three whole planes.
  uint8_t* plane3 = picture + 4 + 3 * PLANE_BYTES;
  for (int row = LOSE_PATCH_FIRST_ROW; row < SCREEN_ROWS; row++) {
    for (int b = 0; b < LOSE_PATCH_BYTES; b++) plane3[row * ROW_BYTES + LOSE_PATCH_FIRST_BYTE + b] = 0xFF;
  }
  InstallHandlers();
  ShowPicture(picture);
  ScrollToBackPageBlocked();
  if (lounge.mute_choice <= 0) {
    // Undoes the silence that RunThrowOutScene set before the slide.
    lounge.song_silenced = 0;
    InstallLoseSong();
    Wait512Ticks();
    lounge.frame_count = ENDING_FRAME_COUNT;  // the tune plays once
    lounge.song_ptr = 0;
    lounge.song_playing = 1;
    lounge.song_ended = 0;
    while (lounge.song_ended == 0) pc::Idle();
  }
  Wait512Ticks();
  lounge.level_over = 1;
  ExitLounge();
}

[[noreturn]] void RunTimeUp() {
  FillBackWhite();
  RunTimeUpEnding();
  // Four waits of 512 ticks make 8 s.
  for (int i = 0; i < 4; i++) Wait512Ticks();
  lounge.frame_count = ENDING_FRAME_COUNT;
  lounge.level_over = 1;
  ExitLounge();
}

}  // namespace

// Each row swings up and back, so the step from point 7 to point 8 joins smoothly.
const uint8_t bouncer_walk_frames[2][8] = {{0, 1, 2, 3, 4, 3, 2, 1}, {5, 6, 7, 8, 9, 8, 7, 6}};

// The second entry draws frame 5 at (258, 95), then frame 0 over it at (268, 95).
const ThrowStep throw_path[THROW_PATH_STEPS] = {
    {5, -1, 272, 95, 0, 0},   {0, 5, 268, 95, 258, 95}, {1, 5, 254, 94, 244, 94}, {2, 5, 240, 86, 230, 86},
    {3, 5, 229, 76, 219, 76}, {2, -1, 218, 66, 0, 0},   {3, -1, 208, 58, 0, 0},   {2, -1, 199, 50, 0, 0},
    {3, -1, 190, 43, 0, 0},   {2, -1, 182, 36, 0, 0},   {3, -1, 174, 31, 0, 0},   {2, -1, 166, 26, 0, 0},
    {3, -1, 159, 22, 0, 0},   {2, -1, 152, 18, 0, 0},   {3, -1, 146, 15, 0, 0},   {2, -1, 140, 13, 0, 0},
    {3, -1, 134, 12, 0, 0},   {2, -1, 129, 11, 0, 0},   {3, -1, 124, 12, 0, 0},   {2, -1, 120, 13, 0, 0},
    {3, -1, 116, 16, 0, 0},   {2, -1, 112, 19, 0, 0},   {3, -1, 109, 22, 0, 0},   {2, -1, 106, 27, 0, 0},
    {3, -1, 104, 32, 0, 0},   {2, 6, 102, 38, 64, 26},  {3, 6, 100, 45, 62, 33},  {2, 6, 99, 53, 61, 41},
    {3, 6, 98, 61, 60, 49},   {2, 6, 98, 70, 60, 58},   {4, 6, 98, 86, 60, 74},
};

// Point 0 leaves 8 of his 80 pixels in view at the left; point 48 gives 360, past the right edge.
int16_t PatrolX(int16_t point) { return static_cast<int16_t>(-72 + 9 * point); }

void ScheduleBouncer() {
  if (lounge.drunk_state != 0) return;
  if (lounge.intro_state != 0) {
    // Restamped throughout the intro, so a pending leave order counts its 15 s from the intro's
    // end.
    lounge.bouncer_leave_time = tick_count;
    return;
  }
  if (lounge.bouncer_leave == 1) {
    // The time runs from the order, not from his going; if he has not reached an end by then, the
    // order simply lapses.
    if (SecondsPassed(lounge.bouncer_leave_time, 15)) {
      lounge.bouncer_patrol_start = tick_count;
      lounge.bouncer_leave = 0;
      lounge.bouncer_away = 0;
    }
  } else if (SecondsPassed(lounge.bouncer_patrol_start, 35)) {
    lounge.bouncer_leave_time = tick_count;
    lounge.bouncer_leave = 1;
  }
}

void UpdateBouncer() {
  if (lounge.throw_kind != 0) {
    DrawThrowAnimation();
    return;
  }
  if (lounge.bouncer_away == 1) return;
  const int16_t table = lounge.hero_walker.table;
  if ((table == 6 || table == 5) && TryThrow(table)) {
    DrawThrowAnimation();
    return;
  }
  Walk();
}

void RunThrowOutScene() {
  lounge.hero_hidden = 0;
  // Cleared first, so that the next UpdateBouncer after the scene does not take up the old throw.
  lounge.throw_kind = 0;
  lounge.throw_scene_running = 1;
  DrawTrashPage();
  lounge.song_silenced = 1;
  ScrollToBackPageBlocked();
  // The pass that finds the path finished draws no figure, so the last flip leaves the bare trash
  // page for the icons.
  do {
    DrawTrashPage();
    StepThrowPath();
    FlipPageAtRetrace();
  } while (lounge.throw_scene_running != 0);

  lounge.strike_total++;
  ShowStrikeIcons();
  Wait512Ticks();
  DrawTrashPage();
  FlipPageAtRetrace();
  Wait512Ticks();
  ShowPicture(buffers.background_picture);

  // Tested before time_up, so the last strike wins when both apply.
  if (static_cast<int8_t>(lounge.strike_total) >= static_cast<int8_t>(STRIKE_LIMIT)) RunGameOver();
  if (lounge.time_up == 1) RunTimeUp();
  lounge.drunk_state = 0;
  lounge.frame_hold = THROW_FRAME_HOLD;
  lounge.hero_walker = WalkerRecord{1, 13, 3, 15};
}

void StepThrowPath() {
  // The position rests at -1 between scenes, so this first step gives entry 0.
  lounge.throw_path_pos++;
  if (lounge.throw_path_pos >= THROW_PATH_STEPS) {
    lounge.throw_path_pos = -1;
    lounge.throw_scene_running = 0;
    return;
  }
  const ThrowStep& step = throw_path[lounge.throw_path_pos];
  if (step.back_frame != -1) DrawThrowPicture(step.back_frame, step.back_x, step.back_y);
  DrawThrowPicture(step.front_frame, step.front_x, step.front_y);
}

void DrawTrashPage() {
  // Clearing leaves plane 0 empty; the same one-plane picture is then written to each of the other
  // three.
  ClearBackPage();
  // Planes 1 to 3 only: the picture's pixels show in colour 14.
  for (int k = 1; k < 4; k++) {
    SetMapMask(static_cast<uint8_t>(1 << k));
    for (int row = 0; row < TRASH_H; row++) {
      const uint16_t line = static_cast<uint16_t>(back_page + TRASH_OFFSET + row * ROW_BYTES);
      for (int b = 0; b < TRASH_W; b++) {
        pc::VideoWrite(static_cast<uint16_t>(line + b), buffers.trash_picture[row * TRASH_W + b]);
      }
    }
  }
}

}  // namespace lounge

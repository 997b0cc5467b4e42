/*
 * Runs two gags frame by frame on the shared foundry state: an arm that shoots out and stuns a
 * creature, and a hero who hangs from the ceiling or grabs the hook. The start functions lock
 * input and hide the ordinary hero; the updates draw a replacement picture and finally release
 * those flags. Grabbing the hook sets hook_grabbed instead and leaves current_action alone.
 * Drawing goes into the current frame, so the room must be copied there first.
 */
#include "foundry/reach_and_hang.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/foundry_program.h"
#include "foundry/foundry_state.h"
#include "foundry/hero.h"
#include "foundry/room_display.h"

namespace foundry {

namespace {

constexpr int16_t HANG_Y = 39;

// Columns outside the room's row read as empty cells (RoomCell gives 0).
bool WallAt(int row, int column) { return IsExactWall(RoomCell(foundry.current_room, row, column)); }

// The cells before the first wall, of n looked at from column `from` in
// steps of `dir`; at least 1.
int ArmLength(int row, int from, int dir, int n) {
  for (int k = 0; k < n; k++) {
    // UpdateReach has already tested the column at k = 0, so a wall is first met at k = 1, which
    // gives one segment.
    if (WallAt(row, from + dir * k)) return k > 0 ? k : 1;
  }
  return n;
}

void HitCreatureAt(int16_t fist_point) {
  RoomCreatureRecord& creature = foundry.RoomCreature[foundry.current_room];
  // Heights must be equal, so a creature on the other floor is not hit. Both ends of the span
  // count: a creature at 146 is hit at 170.
  if (foundry.hero_sprite.y != creature.y) return;
  if (creature.x <= fist_point && fist_point <= creature.x + 24) {
    creature.state = -1;
    foundry.creature_stun_time = tick_count;
  }
}

bool HookStarted() { return foundry.hook_state == 1 || foundry.hook_state == 2; }

}  // namespace

void StartReach() {
  foundry.current_action = GAG_REACH;
  foundry.reach_length = 0;
  // Growth drops by one per frame, so the length runs 3, 5, 6, 6, 5, 3 and the arm, one longer, 4,
  // 6, 7, 7, 6, 4 segments before walls shorten it. The seventh update finds -3 and ends the gag.
  foundry.reach_growth = 3;
  foundry.walk_update_off = foundry.input_locked = foundry.hero_draw_off = 1;
  foundry.extra_sprite = foundry.hero_sprite;
}

void UpdateReach() {
  if (foundry.reach_growth <= -3) {
    foundry.current_action = 0;
    foundry.input_locked = foundry.walk_update_off = foundry.hero_draw_off = 0;
    return;
  }
  foundry.reach_length = static_cast<int16_t>(foundry.reach_length + foundry.reach_growth);
  foundry.reach_growth--;
  int n = foundry.reach_length + 1;
  const SpriteRecord& hero = foundry.hero_sprite;
  const int16_t x = hero.x;
  const int row = hero.y >= 110 ? LOWER_ROW : UPPER_ROW;
  SpriteRecord& arm = foundry.arm_sprite;
  SpriteRecord& fist = foundry.fist_sprite;
  arm.y = fist.y = hero.y;
  if (foundry.walk_state >= 0) {
    foundry.extra_sprite.seg = hero_pictures[49];
    BlitMasked(foundry.extra_sprite);
    const int next = Column(x + 32);
    // A wall in either column beside the hero leaves the pose alone, without a hit. Growth has
    // already been stepped, so the gag still ends on time.
    if (WallAt(row, next) || WallAt(row, next + 1)) return;
    n = ArmLength(row, Column(x + 40), 1, n);
    for (int k = 1; k <= n; k++) {
      arm.x = static_cast<int16_t>(x + 16 + 8 * k);
      BlitMasked(arm);
    }
    fist.x = static_cast<int16_t>(x + 16 + 8 * (n + 1));
    fist.seg = gag_pictures[FIST_RIGHT_PICTURE];
    BlitMasked(fist);
    // From x 100 with n = 7 the fist is drawn at 180 and strikes at 194.
    HitCreatureAt(static_cast<int16_t>(fist.x + 14));
  } else {
    foundry.extra_sprite.seg = hero_pictures[50];
    BlitMasked(foundry.extra_sprite);
    const int next = Column(x - 16);
    if (WallAt(row, next) || WallAt(row, next - 1)) return;
    n = ArmLength(row, Column(x - 24), -1, n);
    for (int k = 1; k <= n; k++) {
      arm.x = static_cast<int16_t>(x - 8 * k);
      BlitMasked(arm);
    }
    fist.x = static_cast<int16_t>(x - 8 * (n + 1));
    fist.seg = gag_pictures[FIST_LEFT_PICTURE];
    BlitMasked(fist);
    HitCreatureAt(static_cast<int16_t>(fist.x - 14));
  }
}

void StartHang() {
  SpriteRecord& hero = foundry.hero_sprite;
  if (hero.y > 55 || foundry.elevator_ride != 0) return;
  // The hook can be grabbed only once it has been started, or the hero
  // would hang hidden from a hook that never moves.
  if (foundry.current_room == 4 && HookStarted() && foundry.hook_sprite.x <= hero.x + 24 &&
      hero.x + 24 <= foundry.hook_sprite.x + 24) {
    foundry.selected_gag = GAG_NONE;
    foundry.hook_grabbed = 1;
    foundry.hero_draw_off = 1;
    foundry.walk_state = 0;
    foundry.input_locked = 1;
    foundry.floor_check_off = 1;
    return;
  }
  const int c = Column(hero.x) + 1;
  for (int k = c - 1; k <= c + 1; k++) {
    if (RoomCell(foundry.current_room, UPPER_ROW, k) & CELL_PILLAR) return;
  }
  // A grip off the row has no cell to mark.
  if (c >= 0 && c < ROOM_COLUMNS) foundry.WalkMap[CellIndex(foundry.current_room, UPPER_ROW, c)] |= CELL_CEILING_HOLE;
  foundry.current_action = GAG_HANG;
  foundry.selected_gag = GAG_NONE;
  foundry.hero_draw_off = foundry.input_locked = foundry.floor_check_off = 1;
  foundry.walk_state = 0;
  // Aligned to a column so that the grip, drawn at x + 8, covers marked column c: 101 becomes 96
  // and the grip 104, column 13.
  hero.x = static_cast<int16_t>(hero.x & ~7);
}

void UpdateHang() {
  SpriteRecord& hero = foundry.hero_sprite;
  SetHeroPicture(37);
  hero.y = HANG_Y;
  foundry.extra_sprite = {32, static_cast<int16_t>(hero.x + 8), 2, 8, gag_pictures[GRIP_PICTURE], 64};
  BlitMasked(foundry.extra_sprite);
  BlitMasked(hero);
  if (DownActive()) {
    foundry.current_action = 0;
    foundry.fall_state = 2;  // drops back onto the upper floor
    foundry.walk_update_off = foundry.hero_draw_off = foundry.floor_check_off = foundry.input_locked = 0;
    // Copies the room over the hanging pose just drawn. The grip stays visible because its cell
    // was marked as a ceiling hole.
    PrepareRoomFrame();
  }
}

}  // namespace foundry

/*
 * Moves and draws the hero through the state shared in foundry. The key handlers step walk_state
 * between -2 and 2, UpdateWalk turns it and hero_speed into x, room and picture, and UpdateJump
 * adds the arc to y. UpdateWalk has to run before UpdateJump in a frame, because both set the
 * picture and the jump's must win. DrawHero corrects the hero at the room limits before blitting,
 * so drawing can also change x, current_room and walk_state.
 */
#include "foundry/hero.h"

#include <algorithm>
#include <cstring>

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/creatures.h"
#include "foundry/elevators_and_falls.h"
#include "foundry/foundry_state.h"
#include "foundry/room_display.h"

namespace foundry {

namespace {

struct JumpStep {
  int8_t dy;
  uint8_t picture;  // facing right; 3 more facing left
};
// Rises 16 pixels and comes back.
constexpr JumpStep hero_jump_arc[] = {
    {-5, 27}, {-4, 27}, {-3, 27}, {-2, 27}, {-1, 28}, {-1, 28}, {0, 28},
    {1, 28},  {1, 29},  {2, 29},  {3, 29},  {4, 29},  {5, 5},
};
// jump_offset counts in fours: 13 steps end at 52, and offset 48 reads the last entry.
constexpr uint16_t JUMP_END_OFFSET = 4 * (sizeof hero_jump_arc / sizeof hero_jump_arc[0]);

constexpr int16_t SHAFT_HIDDEN_Y = 64;
constexpr int16_t SHAFT_TOP_Y = 88;

void ChangeRoom(int room, int16_t x) {
  // Needs the room being left, so it comes before current_room changes.
  ResetCreatureOnLeave(foundry.current_room);
  foundry.current_room = static_cast<uint16_t>(room);
  foundry.hero_sprite.x = x;
  PrepareRoomFrame();
  UpdateElevator();
}

}  // namespace

void SetHeroPicture(int n) { foundry.hero_sprite.seg = hero_pictures[n]; }

void StunHero() {
  foundry.hero_stunned = 1;
  foundry.stun_start = tick_count;
  foundry.stun_frame = 0;
}

void HandleLeftKey() {
  if (foundry.bounce_on == 1 || foundry.walk_state == -2) return;
  foundry.walk_state = static_cast<int8_t>(foundry.walk_state - 1);
  // The speed changes only on arrival at -2. Turning from 2 takes four calls, through 1, 0 and -1,
  // and the old speed stays until the last.
  if (foundry.walk_state == -2) foundry.hero_speed = foundry.reversed_walk ? 4 : -4;
}

void HandleRightKey() {
  if (foundry.bounce_on == 1 || foundry.walk_state == 2) return;
  foundry.walk_state = static_cast<int8_t>(foundry.walk_state + 1);
  if (foundry.walk_state == 2) foundry.hero_speed = foundry.reversed_walk ? -4 : 4;
}

void UpdateWalk() {
  if (foundry.walk_update_off) return;
  SpriteRecord& hero = foundry.hero_sprite;
  if (foundry.elevator_ride != 0) {
    SetHeroPicture(foundry.elevator_ride == 1 && hero.y <= 113 ? 17 : 51);
    return;
  }
  // Adding 7 under the mask steps back by one: 3 + 7 = 10, and 10 & 7 = 2.
  foundry.hero_walk_frame = (foundry.hero_walk_frame + (foundry.reversed_walk ? 7 : 1)) & 7;
  const int8_t walk = foundry.walk_state;
  if (walk == 0) {
    SetHeroPicture(17);
    return;
  }
  // With bounce_on set, a half turn of -1 or 1 falls through and moves like a full walk.
  if (walk == -1 && !foundry.bounce_on) {
    SetHeroPicture(18);
    return;
  }
  if (walk == 1 && !foundry.bounce_on) {
    SetHeroPicture(16);
    return;
  }
  const bool leftward = (walk < 0) != (foundry.reversed_walk != 0);
  const int16_t new_x = static_cast<int16_t>(hero.x + foundry.hero_speed);
  const uint16_t room = foundry.current_room;
  if (leftward) {
    if (new_x > -12) {
      hero.x = new_x;
    } else if (room == 0 || room == 6 || (room == 9 && hero.y > UPPER_FLOOR_Y)) {
      foundry.walk_state = 0;
    } else {
      // Keeps the overshoot: x -8 at speed -4 gives -12, which becomes 308 in the room to the
      // left.
      ChangeRoom(room - 1, static_cast<int16_t>(new_x + 320));
      return;
    }
  } else {
    if (new_x < 320) {
      hero.x = new_x;
    } else if (room != 4 && room != 10) {
      ChangeRoom(room + 1, static_cast<int16_t>(new_x - 320));
      return;
    }
  }
  // Read again instead of using walk, since a stop at the left edge has just set it to 0; the
  // picture then stays as it was.
  if (foundry.walk_state < 0) SetHeroPicture(8 + foundry.hero_walk_frame);
  if (foundry.walk_state > 0) SetHeroPicture(foundry.hero_walk_frame);
}

void UpdateJump() {
  if (!foundry.jump_active) return;
  if (foundry.jump_offset >= JUMP_END_OFFSET) {
    foundry.jump_active = 0;
    foundry.input_locked = 0;
    foundry.jump_offset = 0;
    foundry.hero_speed = foundry.walk_state == -2 ? -4 : 4;
    return;
  }
  const JumpStep& step = hero_jump_arc[foundry.jump_offset / 4];
  foundry.hero_sprite.y = static_cast<int16_t>(foundry.hero_sprite.y + step.dy);
  if (foundry.walk_state > 0) {
    SetHeroPicture(step.picture);
  } else if (foundry.walk_state < 0) {
    // The last step's picture 5 becomes 8, so the landing uses a walking picture on either side.
    SetHeroPicture(step.picture + 3);
  } else {
    SetHeroPicture(17);
  }
  foundry.jump_offset = static_cast<uint16_t>(foundry.jump_offset + 4);
}

void UpdateStunned() {
  // A pit fall holds the stun back without clearing it; it resumes once pit_timer is NO_PIT_FALL
  // again.
  if (!foundry.hero_stunned || foundry.pit_timer != NO_PIT_FALL) return;
  foundry.input_locked = 1;
  foundry.walk_state = 0;
  SetHeroPicture(20 + foundry.stun_frame);
  // Unsigned: a stamp more than 128 seconds old has passed too.
  if (static_cast<uint16_t>(tick_count - foundry.stun_start) >> 8 >= 2) {
    // Reached from 512 ticks on: 511 >> 8 is 1, 512 >> 8 is 2.
    foundry.hero_stunned = 0;
    foundry.walk_update_off = 0;
    foundry.input_locked = 0;
    foundry.stun_frame = 0;
  }
  foundry.stun_frame = foundry.stun_frame >= 2 ? 0 : foundry.stun_frame + 1;
}

void DrawHero() {
  if (foundry.hero_draw_off) return;
  SpriteRecord& hero = foundry.hero_sprite;
  const bool upper = hero.y <= UPPER_FLOOR_Y;
  switch (foundry.current_room) {
    case 4:
      if (hero.x >= 300) {
        hero.x = 288;
        foundry.walk_state = 0;
      }
      break;
    case 6:
      if (upper && hero.x <= 32) {
        hero.x = 40;
        foundry.walk_state = 0;
      } else if (!upper && hero.x < 8) {
        hero.x = 18;
        foundry.walk_state = 0;
      }
      break;
    case 5:
      // Nobody stays in the hook room: out to the nearer strip.
      if (hero.x >= 160) {
        foundry.current_room = 6;
        hero.x = 16;
      } else {
        foundry.current_room = 4;
        hero.x = 280;
      }
      foundry.walk_state = 0;
      // Runs on whichever side the hero is put out.
      EndCreatureFlight();
      break;
    // Rooms 0 and 10 only clamp x; walk_state goes on, unlike in rooms 4 and 6.
    case 0: hero.x = std::max<int16_t>(hero.x, upper ? 56 : 16); break;
    case 10: hero.x = std::min<int16_t>(hero.x, upper ? 244 : 310); break;
  }
  if (foundry.elevator_ride != 0) {
    BlitPlayerInShaft(hero);
  } else {
    BlitMasked(hero);
  }
}

void BlitPlayerInShaft(const SpriteRecord& sprite) {
  if (sprite.y <= SHAFT_HIDDEN_Y) return;
  // Rows above the shaft top: at y 80 the cut is 8, so 16 of 24 rows remain.
  const int cut = std::max(0, SHAFT_TOP_Y - sprite.y);
  // The rows below 88 as a picture of their own, clipped as BlitMasked clips.
  static uint8_t rows_shown[HERO_PICTURE_BYTES];
  const int w = sprite.w;
  const int h = sprite.h - cut;
  // Four colour planes and the mask must fit the buffer, or the copies would run past its end.
  if (h <= 0 || 5 * w * h > static_cast<int>(sizeof rows_shown)) return;
  for (int plane = 0; plane < 5; plane++) {
    // Planes lie back to back at the full height, so the plane offset uses sprite.h and not h; cut
    // * w then skips the hidden rows.
    const uint8_t* from = sprite.seg + (plane < 4 ? plane * w * sprite.h : sprite.mask_off) + cut * w;
    std::memcpy(rows_shown + plane * w * h, from, static_cast<size_t>(w * h));
  }
  // The copy is packed at the reduced height, so its mask starts right after four planes of w * h
  // bytes. The record points into the static buffer, which the next call overwrites.
  SpriteRecord shown{static_cast<int16_t>(sprite.y + cut), sprite.x, sprite.w, static_cast<uint16_t>(h), rows_shown,
                     static_cast<uint16_t>(4 * w * h)};
  BlitMasked(shown);
}

}  // namespace foundry

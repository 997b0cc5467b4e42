/*
 * Once a frame, decides what the floor does to the hero. CheckFloorUnderHero reads the walk cell
 * ahead of him, then the one behind for pits, and starts a pit fall, turns a jump back from a wall
 * or runs the effect FloorEffectTable holds for the item's type. When the cell ahead gives nothing
 * to act on, StandingCheck tries the cells under his body. The effects take no arguments and work
 * on the shared foundry state, so position and walk_state must be settled before Dispatch.
 */
#include "foundry/floor_check.h"

#include <cstdlib>

#include "common/handlers.h"
#include "foundry/elevators_and_falls.h"
#include "foundry/foundry_state.h"
#include "foundry/gags.h"

namespace foundry {

// The position is the item type: 1 dips, 3 slides, 4 slows, 14 and 15 are walls. Every other type
// gets DoNoFloorEffect, so Dispatch needs no null test.
const FloorEffect FloorEffectTable[16] = {
    DoNoFloorEffect, ApplyDipItem,    DoNoFloorEffect,  ApplySlideItem,   ApplySlowItem,   DoNoFloorEffect,
    DoNoFloorEffect, DoNoFloorEffect, DoNoFloorEffect,  DoNoFloorEffect,  DoNoFloorEffect, DoNoFloorEffect,
    DoNoFloorEffect, DoNoFloorEffect, PushBackFromWall, PushBackFromWall,
};

namespace {

void Dispatch(uint16_t type) {
  foundry.anim_timer = tick_count;
  FloorEffectTable[type]();
}

bool HasItem(uint16_t cell) { return cell != NO_CELL && (cell & CELL_FLOOR_ITEM) != 0; }

// Rounds down to a multiple of 8, below zero too: 100 gives 96 and -2 gives -8.
int16_t Aligned(int16_t x) { return static_cast<int16_t>(x & ~7); }

// Up to three cells under the body: the first with a dip or slide item acts.
void StandingCheck() {
  // During a jump this returns at once, unless BumpWall has just ended the jump.
  if (foundry.jump_active || foundry.bounce_on || foundry.fall_state != 0) return;
  SpriteRecord& hero = foundry.hero_sprite;
  for (int k = 0; k < 3; k++) {
    const uint16_t cell = GetWalkCell(Aligned(static_cast<int16_t>(hero.x + 8 * k))).value;
    if (!HasItem(cell)) continue;
    const uint16_t type = ItemType(cell);
    if (type == 3) {
      Dispatch(3);
      return;
    }
    if (type != 1) continue;
    // These shifts allow for the offset StartDipOrDrop adds on the lower floor. With x 100 and the
    // item in the middle cell, walk_state 1 gives 84, aligned 80, then 80 + 19 = 99; walk_state -1
    // gives 88 + 11 = 99.
    if (k == 0) {
      hero.x = Aligned(static_cast<int16_t>(hero.x - 24));
    } else if (k == 1) {
      hero.x = Aligned(static_cast<int16_t>(hero.x - 8 - (foundry.walk_state > 0 ? 8 : 0)));
    } else {
      hero.x = Aligned(hero.x);
    }
    Dispatch(1);
    return;
  }
}

void BumpWall() {
  SpriteRecord& hero = foundry.hero_sprite;
  // The step back needs the old speed, and the new speed needs the turned walk_state, so the order
  // matters.
  hero.x = static_cast<int16_t>(hero.x - foundry.hero_speed);
  foundry.walk_state = static_cast<int8_t>(-foundry.walk_state);
  foundry.jump_active = 0;
  foundry.input_locked = 0;
  foundry.jump_offset = 0;
  foundry.hero_speed = foundry.walk_state == -2 ? -4 : 4;
  hero.y = hero.y <= UPPER_FLOOR_Y ? UPPER_FLOOR_Y : LOWER_FLOOR_Y;
}

// The creature of the room on the hero's floor, when there is one.
RoomCreatureRecord* CreatureOnHeroFloor() {
  RoomCreatureRecord& creature = foundry.RoomCreature[foundry.current_room];
  if (creature.frames == NO_CREATURE) return nullptr;
  const bool hero_below = foundry.hero_sprite.y >= 100;
  // Only a creature exactly on the other floor's line is ruled out; one between the lines counts
  // as on his floor.
  if (hero_below ? creature.y == UPPER_FLOOR_Y : creature.y == LOWER_FLOOR_Y) return nullptr;
  return &creature;
}

}  // namespace

void CheckFloorUnderHero() {
  if (foundry.elevator_ride != 0) return;
  if (foundry.floor_check_off) {
    StandingCheck();
    return;
  }
  if (foundry.pit_timer != NO_PIT_FALL) {
    FallIntoPit();
    return;
  }
  SpriteRecord& hero = foundry.hero_sprite;
  const int16_t ahead = foundry.walk_state > 0 ? 16 : foundry.walk_state == 0 ? 8 : 0;
  const uint16_t cell = GetWalkCell(static_cast<int16_t>(hero.x + ahead)).value;
  if (cell == NO_CELL) {
    StandingCheck();
    return;
  }
  if (foundry.jump_active) {
    if (IsExactWall(cell)) BumpWall();
    StandingCheck();
    return;
  }
  if (IsPitCell(cell)) {
    FallIntoPit();
    return;
  }
  // A pit behind the hero counts too.
  uint16_t behind = NO_CELL;
  // The limits keep the look behind off the room's edges: at x 24, facing right, column 2 is not
  // read.
  if (foundry.walk_state < 0) {
    if (hero.x < 312) behind = GetWalkCell(static_cast<int16_t>(hero.x + 8)).value;
  } else if (hero.x >= 32) {
    behind = GetWalkCell(static_cast<int16_t>(hero.x - 8)).value;
  }
  if (behind != NO_CELL && IsPitCell(behind)) {
    FallIntoPit();
    return;
  }
  if (!(cell & CELL_FLOOR_ITEM)) {
    StandingCheck();
    return;
  }
  const uint16_t type = ItemType(cell);
  // Comes before Dispatch because StartSlide returns early while another action runs, and the
  // creature is amused even then.
  if (type == 3) AmuseRoomCreature(3);
  if (type == 1) {
    if (foundry.walk_state < 0) hero.x = static_cast<int16_t>(Aligned(hero.x) - 14);
    if (foundry.walk_state > 0) hero.x = static_cast<int16_t>(Aligned(hero.x) - 2);
  }
  Dispatch(type);
}

void ApplyDipItem() {
  if (!foundry.jump_active) StartDipOrDrop();
}

void StartDipOrDrop() {
  if (foundry.bounce_on == 1) return;
  // Clearing current_action alone would leave hidden_state and hide_step set.
  EndHideCutShort();
  foundry.current_action = 0;
  SpriteRecord& hero = foundry.hero_sprite;
  const int16_t xs = Aligned(hero.x);
  if (hero.y >= 100) {
    if (foundry.dip_state != 0) return;
    foundry.walk_update_off = 1;
    foundry.dip_state = 1;
    hero.x = static_cast<int16_t>(xs + (foundry.walk_state < 0 ? 11 : foundry.walk_state > 0 ? 19 : 4));
    return;
  }
  if (foundry.elevator_ride != 0) return;
  foundry.fall_state = 1;
  if (foundry.walk_state < 0) hero.x = static_cast<int16_t>(xs + 10);
  if (foundry.walk_state > 0) hero.x = static_cast<int16_t>(xs + 18);
  foundry.drop_speed = 0;
  // The creature below sees the hero come through the floor.
  RoomCreatureRecord& creature = foundry.RoomCreature[foundry.current_room];
  uint16_t& last = foundry.LastGagByRoom[foundry.current_room];
  if (creature.frames != NO_CREATURE && creature.state >= 0 && creature.y != UPPER_FLOOR_Y &&
      last != AMUSE_BY_FALL_THROUGH) {
    last = AMUSE_BY_FALL_THROUGH;
    creature.state = static_cast<int16_t>(creature.state + AMUSE_STEP);
  }
}

void ApplySlideItem() {
  if (!foundry.jump_active) StartSlide();
}

void StartSlide() {
  // A running slide is an action too, so a second slide item does not restart it.
  if (foundry.current_action != 0) return;
  foundry.current_action = ACTION_SLIDE;
  foundry.slide_frame = 0;
  foundry.slide_speed = 8;
  foundry.input_locked = 1;
  // The creature's state is not tested here.
  RoomCreatureRecord* creature = CreatureOnHeroFloor();
  uint16_t& last = foundry.LastGagByRoom[foundry.current_room];
  if (creature && last != GAG_SLIDE_ITEM) {
    last = GAG_SLIDE_ITEM;
    creature->state = static_cast<int16_t>(creature->state + AMUSE_STEP);
  }
}

void ApplySlowItem() {
  if (foundry.jump_active) return;
  if (foundry.current_action != 0 && foundry.current_action != ACTION_SLOW_WALK) return;
  // Each further slow item restarts the time, so it counts from the last one touched.
  foundry.slow_start = tick_count;
  foundry.hero_speed = foundry.walk_state > 0 ? 1 : -1;
  foundry.current_action = ACTION_SLOW_WALK;
}

void PushBackFromWall() {
  SpriteRecord& hero = foundry.hero_sprite;
  int16_t s = static_cast<int16_t>(-foundry.hero_speed);
  // Position, not speed, picks the direction here, hence the abs: at 150 with speed 8 he goes to
  // 142, at 60 with speed -8 to 68.
  if (foundry.current_action == ACTION_SLIDE) {
    // Bounced back toward the middle of the room.
    if (hero.x >= 100) {
      s = static_cast<int16_t>(-std::abs(s));
      foundry.walk_state = -1;
    } else {
      s = static_cast<int16_t>(std::abs(s));
      foundry.walk_state = 1;
    }
    foundry.hero_speed = s;
    hero.x = static_cast<int16_t>(hero.x + s);
    return;
  }
  hero.x = static_cast<int16_t>(hero.x + s);
  // Standing, he looks only 8 ahead: pushed from 100 to 96, he next reads column 13, not the wall
  // in column 14.
  foundry.walk_state = 0;
}

void DoNoFloorEffect() {}

}  // namespace foundry

/*
 * Carries the hero between the two floors and into pits. The Up input boards an elevator, runs a
 * room's special or takes a pick-up; an elevator not yet in position leaves a wait flag, and
 * repeated calls finish the boarding. Rides, falls and the pit fall then advance a step per call
 * from counters in the foundry state. A fall through the floor may end in a pit, and the last pit
 * step costs a strike and restarts the strip.
 */
#include "foundry/elevators_and_falls.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/opaque_blit.h"
#include "common/pages.h"
#include "common/song.h"
#include "foundry/bombs_hook_pillars.h"
#include "foundry/creatures.h"
#include "foundry/foundry_state.h"
#include "foundry/hero.h"
#include "foundry/moving_gags.h"
#include "foundry/room_display.h"
#include "foundry/strikes_and_endings.h"
#include "platform/platform.h"

namespace foundry {

namespace {

constexpr int16_t SHAFT_OFFSET = 4;  // the hero stands 4 pixels left of the car

void EnterUpRide() {
  // Both flags are set before the car is checked, so the hero is held and his floor check is off
  // during the wait as well. UpdateElevator clears them at the top.
  foundry.input_locked = 1;
  foundry.floor_check_off = 1;
  if (foundry.elevator_frame != 4) {
    foundry.elevator_wait = 1;  // the frame loop calls again until the car is there
    return;
  }
  foundry.elevator_wait = 0;
  foundry.walk_state = 0;
  foundry.elevator_ride = 1;
  foundry.hero_sprite.x = static_cast<int16_t>(RoomFixtureTable[foundry.current_room].elevator_x - SHAFT_OFFSET);
  SetHeroPicture(51);
}

void EnterDownRide() {
  // Unlike the ride up, this one leaves floor_check_off alone, so its end has nothing to restore
  // there.
  if (foundry.elevator_frame != 1) {
    foundry.elevator_wait = 2;
    foundry.input_locked = 1;
    return;
  }
  foundry.elevator_wait = 0;
  foundry.walk_state = 0;
  foundry.elevator_ride = -1;
  foundry.input_locked = 1;
  foundry.hero_sprite.x = static_cast<int16_t>(RoomFixtureTable[foundry.current_room].elevator_x - SHAFT_OFFSET);
  SetHeroPicture(51);
}

// The landing of a fall through the floor: a pit under the hero's left
// part, or a stun.
void LandFromFall() {
  foundry.fall_step = 0;
  foundry.fall_state = 0;
  foundry.hero_sprite.y = LOWER_FLOOR_Y;
  foundry.no_hole_block = 0;
  // Three columns from the hero's left edge: at x 100 they are 12, 13 and 14. The first pit found
  // starts the pit fall in place of the stun.
  const int c = Column(foundry.hero_sprite.x);
  for (int k = 0; k < 3; k++) {
    if (IsPitCell(RoomCell(foundry.current_room, LOWER_ROW, c + k))) {
      FallIntoPit();
      return;
    }
  }
  StunHero();
}

}  // namespace

void HandleUpKey() {
  // A pending wait comes before any look at the map, so repeated calls keep trying the same
  // boarding whatever cells lie near the hero.
  if (foundry.elevator_wait == 1) {
    EnterUpRide();
    return;
  }
  if (foundry.elevator_wait == 2) {
    EnterDownRide();
    return;
  }
  const SpriteRecord& hero = foundry.hero_sprite;
  const int c = Column(hero.x + 6);
  const int row = hero.y >= 100 ? LOWER_ROW : UPPER_ROW;
  const uint16_t room = foundry.current_room;
  const uint16_t cells[3] = {RoomCell(room, row, c), RoomCell(room, row, c + 1), RoomCell(room, row, c - 1)};
  if ((cells[0] | cells[1] | cells[2]) & CELL_ELEVATOR) {
    if (ElevatorDirection[room] == -1) {
      if (hero.y == UPPER_FLOOR_Y) EnterDownRide();
    } else if (hero.y == LOWER_FLOOR_Y) {
      EnterUpRide();
    }
    // Returns even when the hero is on the wrong floor for this elevator, so a door hides any
    // special or pick-up beside it.
    return;
  }
  if ((cells[0] | cells[1] | cells[2]) & CELL_UP_SPECIAL) {
    UpSpecialTable[room]();
    return;
  }
  // The order of cells decides between neighbouring pick-ups: the hero's own column first, then
  // the right, then the left.
  for (uint16_t cell : cells) {
    if (!(cell & CELL_PICKUP)) continue;
    if (foundry.current_action != 0) return;
    foundry.selected_gag = cell & 0x000F;
    foundry.walk_state = 0;
    if (foundry.selected_gag == GAG_BOUNCE) StartBounce();
    if (foundry.selected_gag == GAG_VEHICLE) StartVehicle();
    return;
  }
}

void UpdateElevator() {
  const int16_t elevator_x = RoomFixtureTable[foundry.current_room].elevator_x;
  if (elevator_x == NO_FIXTURE) return;
  SpriteRecord& upper = foundry.elevator_upper_sprite;
  SpriteRecord& lower = foundry.elevator_lower_sprite;
  upper.x = lower.x = elevator_x;
  BlitOpaqueWords(upper, 32);  // the first 24 of the car's 40 rows
  BlitOpaqueWords(lower, 0);
  // Adding 7 and masking with 7 steps back by one, so 0 becomes 7. Up elevators run their pictures
  // backwards, down elevators forwards. The new picture shows on the next call, since the car is
  // already drawn.
  foundry.elevator_frame = (foundry.elevator_frame + (ElevatorDirection[foundry.current_room] >= 0 ? 7 : 1)) & 7;
  upper.seg = lower.seg = elevator_pictures[foundry.elevator_frame];

  SpriteRecord& hero = foundry.hero_sprite;
  if (foundry.elevator_ride == 1) {
    SetHeroPicture(51);
    hero.y = static_cast<int16_t>(hero.y - 3);
    // The 86 rows from 136 to 50 do not divide by 3: after 28 frames y is 52, and the 29th gives
    // 49, which is set to 50.
    if (hero.y <= UPPER_FLOOR_Y) {
      foundry.elevator_ride = 0;
      foundry.floor_check_off = 0;
      foundry.input_locked = 0;
      hero.y = UPPER_FLOOR_Y;
    }
  } else if (foundry.elevator_ride == -1) {
    SetHeroPicture(51);
    hero.y = static_cast<int16_t>(hero.y + 3);
    if (hero.y >= LOWER_FLOOR_Y) {
      foundry.elevator_ride = 0;
      foundry.input_locked = 0;
      hero.y = LOWER_FLOOR_Y;
    }
  }
}

void UpdateFall() {
  SpriteRecord& hero = foundry.hero_sprite;
  if (foundry.fall_state == 1) {
    foundry.walk_state = 0;
    // The table also ends the fall if the hero has not reached the floor. Its first ten steps add
    // up to 86, exactly the way from 50 to 136, so a fall from the upper floor lands on the
    // eleventh call.
    if (foundry.fall_step >= sizeof HoleFallSteps) {
      LandFromFall();
      return;
    }
    SetHeroPicture(foundry.fall_step <= 4 ? 51 : 17);
    foundry.holeblock_sprite.x = static_cast<int16_t>(hero.x & ~7);
    if (!foundry.no_hole_block) BlitMasked(foundry.holeblock_sprite);
    if (hero.y >= LOWER_FLOOR_Y) {
      LandFromFall();
      return;
    }
    hero.y = static_cast<int16_t>(hero.y + HoleFallSteps[foundry.fall_step]);
    foundry.fall_step++;
  } else if (foundry.fall_state == 2) {
    foundry.walk_state = 0;
    if (hero.y >= UPPER_FLOOR_Y) {
      foundry.fall_state = 0;
      hero.y = UPPER_FLOOR_Y;
      StunHero();
      return;
    }
    // The speed grows before it is applied: starting from 0 at y 39, y goes to 41, 45 and 51, and
    // the next call sets it to 50 and stuns the hero.
    foundry.drop_speed = static_cast<int16_t>(foundry.drop_speed + 2);
    hero.y = static_cast<int16_t>(hero.y + foundry.drop_speed);
  }
}

void FallIntoPit() {
  if (foundry.bounce_on == 1 || foundry.jump_active) return;
  foundry.input_locked = 1;
  // Has to come before current_action is cleared, since it acts only while that still says
  // GAG_HIDE. Otherwise hidden_state would stay set and keep blocking the catch.
  EndHideCutShort();
  foundry.current_action = 0;
  foundry.hero_draw_off = 0;
  foundry.walk_update_off = 1;
  // The first call just starts the clock; the first sinking step comes 256 ticks later.
  if (foundry.pit_timer == NO_PIT_FALL) {
    foundry.pit_timer = tick_count;
    return;
  }
  if (static_cast<uint16_t>(tick_count - foundry.pit_timer) >> 8 < 1) return;  // unsigned
  foundry.pit_timer = tick_count;
  SetHeroPicture(PitFallPictures[foundry.pit_step]);
  foundry.hero_sprite.y = static_cast<int16_t>(foundry.hero_sprite.y + 5);
  foundry.pit_step++;
  if (foundry.pit_step < 5) return;
  foundry.pit_step = 0;
  foundry.walk_update_off = 0;
  foundry.pit_timer = NO_PIT_FALL;
  foundry.input_locked = 0;
  foundry.hero_draw_off = 0;

  // The strike, and back to the start of the strip.
  ResetCreatureOnLeave(foundry.current_room);
  foundry.current_room = foundry.current_room >= 6 ? 6 : 0;
  ShowStrikeScreen();
  foundry.strike_total = static_cast<int8_t>(foundry.strike_total + 1);
  ShowStrikeScreenOrEnd();

  foundry.reversed_walk = 0;
  foundry.walk_state = 0;
  pc::BiosSetAllPalette(NormalPalette);
  foundry.current_action = 0;
  foundry.gag_start_tick = 0;
  foundry.fall_state = 0;
  foundry.dip_state = 0;
  foundry.jump_active = 0;
  foundry.selected_gag = GAG_NONE;
  foundry.hero_sprite.y = LOWER_FLOOR_Y;
  foundry.hero_sprite.x = 16;
  PrepareRoomFrame();
  CopyWorkBufferToPage();
  song_silenced = 1;
  ScrollToBackPage();
  if (!foundry.sound_off) song_silenced = 0;
}

void EndHideCutShort() {
  if (foundry.current_action != GAG_HIDE) return;
  foundry.hide_step = 0;
  foundry.hidden_state = 0;
}

}  // namespace foundry

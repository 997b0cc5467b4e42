#include "foundry/elevators_and_falls.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/opaque_blit.h"
#include "common/pages.h"
#include "common/song.h"
#include "foundry/bombs_hook_pillars.h"
#include "foundry/creatures.h"
#include "foundry/hero.h"
#include "foundry/level_state.h"
#include "foundry/moving_gags.h"
#include "foundry/room_display.h"
#include "foundry/strikes_and_endings.h"
#include "platform/platform.h"

namespace {

constexpr int16_t SHAFT_OFFSET = 4;  // the hero stands 4 pixels left of the car

void EnterUpRide() {
  level.input_locked = 1;
  level.floor_check_off = 1;
  if (level.elevator_frame != 4) {
    level.elevator_wait = 1;  // the frame loop calls again until the car is there
    return;
  }
  level.elevator_wait = 0;
  level.walk_state = 0;
  level.elevator_ride = 1;
  level.hero_sprite.x =
      static_cast<int16_t>(RoomFixtureTable[level.current_room].elevator_x - SHAFT_OFFSET);
  SetHeroPicture(51);
}

void EnterDownRide() {
  if (level.elevator_frame != 1) {
    level.elevator_wait = 2;
    level.input_locked = 1;
    return;
  }
  level.elevator_wait = 0;
  level.walk_state = 0;
  level.elevator_ride = -1;
  level.input_locked = 1;
  level.hero_sprite.x =
      static_cast<int16_t>(RoomFixtureTable[level.current_room].elevator_x - SHAFT_OFFSET);
  SetHeroPicture(51);
}

// The landing of a fall through the floor: a pit under the hero's left
// part, or a stun.
void LandFromFall() {
  level.fall_step = 0;
  level.fall_state = 0;
  level.hero_sprite.y = LOWER_FLOOR_Y;
  level.no_hole_block = 0;
  const int c = Column(level.hero_sprite.x);
  for (int k = 0; k < 3; k++) {
    if (IsPitCell(RoomCell(level.current_room, LOWER_ROW, c + k))) {
      FallIntoPit();
      return;
    }
  }
  StunHero();
}

}  // namespace

void HandleUpKey() {
  if (level.elevator_wait == 1) {
    EnterUpRide();
    return;
  }
  if (level.elevator_wait == 2) {
    EnterDownRide();
    return;
  }
  const SpriteRecord& hero = level.hero_sprite;
  const int c = Column(hero.x + 6);
  const int row = hero.y >= 100 ? LOWER_ROW : UPPER_ROW;
  const uint16_t room = level.current_room;
  const uint16_t cells[3] = {RoomCell(room, row, c), RoomCell(room, row, c + 1),
                             RoomCell(room, row, c - 1)};
  if ((cells[0] | cells[1] | cells[2]) & CELL_ELEVATOR) {
    if (ElevatorDirection[room] == -1) {
      if (hero.y == UPPER_FLOOR_Y) EnterDownRide();
    } else if (hero.y == LOWER_FLOOR_Y) {
      EnterUpRide();
    }
    return;
  }
  if ((cells[0] | cells[1] | cells[2]) & CELL_UP_SPECIAL) {
    UpSpecialTable[room]();
    return;
  }
  for (uint16_t cell : cells) {
    if (!(cell & CELL_PICKUP)) continue;
    if (level.current_action != 0) return;
    level.selected_gag = cell & 0x000F;
    level.walk_state = 0;
    if (level.selected_gag == GAG_BOUNCE) StartBounce();
    if (level.selected_gag == GAG_VEHICLE) StartVehicle();
    return;
  }
}

void UpdateElevator() {
  const int16_t elevator_x = RoomFixtureTable[level.current_room].elevator_x;
  if (elevator_x == NO_FIXTURE) return;
  SpriteRecord& upper = level.elevator_upper_sprite;
  SpriteRecord& lower = level.elevator_lower_sprite;
  upper.x = lower.x = elevator_x;
  BlitOpaqueWords(upper, 32);  // the first 24 of the car's 40 rows
  BlitOpaqueWords(lower, 0);
  level.elevator_frame =
      (level.elevator_frame + (ElevatorDirection[level.current_room] >= 0 ? 7 : 1)) & 7;
  upper.seg = lower.seg = elevator_pictures[level.elevator_frame];

  SpriteRecord& hero = level.hero_sprite;
  if (level.elevator_ride == 1) {
    SetHeroPicture(51);
    hero.y = static_cast<int16_t>(hero.y - 3);
    if (hero.y <= UPPER_FLOOR_Y) {
      level.elevator_ride = 0;
      level.floor_check_off = 0;
      level.input_locked = 0;
      hero.y = UPPER_FLOOR_Y;
    }
  } else if (level.elevator_ride == -1) {
    SetHeroPicture(51);
    hero.y = static_cast<int16_t>(hero.y + 3);
    if (hero.y >= LOWER_FLOOR_Y) {
      level.elevator_ride = 0;
      level.input_locked = 0;
      hero.y = LOWER_FLOOR_Y;
    }
  }
}

void UpdateFall() {
  SpriteRecord& hero = level.hero_sprite;
  if (level.fall_state == 1) {
    level.walk_state = 0;
    if (level.fall_step >= sizeof HoleFallSteps) {
      LandFromFall();
      return;
    }
    SetHeroPicture(level.fall_step <= 4 ? 51 : 17);
    level.holeblock_sprite.x = static_cast<int16_t>(hero.x & ~7);
    if (!level.no_hole_block) BlitMasked(level.holeblock_sprite);
    if (hero.y >= LOWER_FLOOR_Y) {
      LandFromFall();
      return;
    }
    hero.y = static_cast<int16_t>(hero.y + HoleFallSteps[level.fall_step]);
    level.fall_step++;
  } else if (level.fall_state == 2) {
    level.walk_state = 0;
    if (hero.y >= UPPER_FLOOR_Y) {
      level.fall_state = 0;
      hero.y = UPPER_FLOOR_Y;
      StunHero();
      return;
    }
    level.drop_speed = static_cast<int16_t>(level.drop_speed + 2);
    hero.y = static_cast<int16_t>(hero.y + level.drop_speed);
  }
}

void FallIntoPit() {
  if (level.bounce_on == 1 || level.jump_active) return;
  level.input_locked = 1;
  level.current_action = 0;
  level.hero_draw_off = 0;
  level.walk_update_off = 1;
  if (level.pit_timer == NO_PIT_FALL) {
    level.pit_timer = tick_count;
    return;
  }
  if (static_cast<uint16_t>(tick_count - level.pit_timer) >> 8 < 1) return;  // unsigned
  level.pit_timer = tick_count;
  SetHeroPicture(PitFallPictures[level.pit_step]);
  level.hero_sprite.y = static_cast<int16_t>(level.hero_sprite.y + 5);
  level.pit_step++;
  if (level.pit_step < 5) return;
  level.pit_step = 0;
  level.walk_update_off = 0;
  level.pit_timer = NO_PIT_FALL;
  level.input_locked = 0;
  level.hero_draw_off = 0;

  // The strike, and back to the start of the strip.
  ResetCreatureOnLeave(level.current_room);
  level.current_room = level.current_room >= 6 ? 6 : 0;
  ShowStrikeScreen();
  level.strike_total = static_cast<int8_t>(level.strike_total + 1);
  ShowStrikeScreenOrEnd();

  level.reversed_walk = 0;
  level.walk_state = 0;
  pc::BiosSetAllPalette(NormalPalette);
  level.current_action = 0;
  level.gag_start_tick = 0;
  level.fall_state = 0;
  level.dip_state = 0;
  level.jump_active = 0;
  level.selected_gag = GAG_NONE;
  level.hero_sprite.y = LOWER_FLOOR_Y;
  level.hero_sprite.x = 16;
  PrepareRoomFrame();
  CopyWorkBufferToPage();
  song_silenced = 1;
  ScrollToBackPage();
  if (!level.sound_off) song_silenced = 0;
}

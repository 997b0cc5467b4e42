// The bounce (gag 5): higher with every landing, steered by Left and
// Right, along the lower floor and through the rooms, until Down.
#include "foundry/creatures.h"
#include "foundry/foundry_program.h"
#include "foundry/gags.h"
#include "foundry/hero.h"
#include "foundry/level_state.h"
#include "foundry/moving_gags.h"
#include "foundry/room_display.h"

namespace {

constexpr int16_t FIRST_BOUNCE_HEIGHT = 5;
constexpr int16_t HIGHEST_BOUNCE = 11;
constexpr int16_t MOST_DRIFT = 3;

void Reverse() {
  level.bounce_step = static_cast<int16_t>(-level.bounce_step);
  level.bounce_steer = static_cast<int8_t>(-level.bounce_steer);
}

void BounceIntoRoom(int room, int16_t x) {
  ResetCreatureOnLeave(level.current_room);
  level.current_room = static_cast<uint16_t>(room);
  PrepareRoomFrame();
  level.hero_sprite.x = x;
}

void Land() {
  if (level.bounce_height < HIGHEST_BOUNCE) level.bounce_height++;
  level.bounce_vspeed = static_cast<int16_t>(-level.bounce_height);
  level.hero_sprite.y = LOWER_FLOOR_Y;
  SetHeroPicture(23);
  if (level.bounce_steer >= 0) {
    if (level.bounce_step < MOST_DRIFT) level.bounce_step++;
  } else if (level.bounce_step > -MOST_DRIFT) {
    level.bounce_step--;
  }
}

}  // namespace

void StartBounce() {
  level.current_action = GAG_BOUNCE;
  level.bounce_on = 1;
  level.input_locked = level.walk_update_off = level.floor_check_off = 1;
  level.bounce_steer = 0;
  level.bounce_height = FIRST_BOUNCE_HEIGHT;
  level.hero_speed = 0;
  level.no_catch = 1;
}

void UpdateBounce() {
  if (LeftActive()) level.bounce_steer = -1;
  if (RightActive()) level.bounce_steer = 1;
  if (DownActive()) {
    level.no_catch = 0;
    level.selected_gag = GAG_NONE;
    level.input_locked = level.walk_update_off = level.hero_draw_off = 0;
    level.current_action = 0;
    level.bounce_height = FIRST_BOUNCE_HEIGHT;
    level.bounce_vspeed = -FIRST_BOUNCE_HEIGHT;
    level.floor_check_off = 0;
    level.no_hole_block = 1;
    level.fall_state = 1;  // down to the floor without the hole block, stunned
    level.bounce_on = 0;
    AmuseRoomCreatureBelow(GAG_BOUNCE);
    return;
  }
  SpriteRecord& hero = level.hero_sprite;
  hero.y = static_cast<int16_t>(hero.y + level.bounce_vspeed);
  if (level.bounce_vspeed >= level.bounce_height) {
    Land();
    return;
  }
  level.bounce_vspeed++;
  hero.x = static_cast<int16_t>(hero.x + level.bounce_step);

  const uint16_t room = level.current_room;
  bool reverse = false;
  if (hero.x >= 320) {
    if (room == 10) {
      reverse = true;
    } else {
      reverse = IsExactWall(RoomCell(room + 1, LOWER_ROW, Column(hero.x - 320)));
    }
  } else {
    reverse = IsExactWall(RoomCell(room, LOWER_ROW, hero.x <= 0 ? 0 : Column(hero.x)));
  }
  if (reverse) Reverse();

  SetHeroPicture(level.bounce_step > 0 ? 25 : 26);
  if (hero.x < 0) {
    if (room == 0) {
      Reverse();
    } else {
      BounceIntoRoom(room - 1, static_cast<int16_t>(hero.x + 320));
    }
  } else if (hero.x >= 320) {
    if (room == 10) {
      Reverse();
    } else {
      BounceIntoRoom(room + 1, static_cast<int16_t>(hero.x - 320));
    }
  }
}

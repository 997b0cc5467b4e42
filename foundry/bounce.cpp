// The bounce (gag 5): higher with every landing, steered by Left and
// Right, along the lower floor and through the rooms, until Down.
#include "foundry/creatures.h"
#include "foundry/foundry_program.h"
#include "foundry/foundry_state.h"
#include "foundry/gags.h"
#include "foundry/hero.h"
#include "foundry/moving_gags.h"
#include "foundry/room_display.h"

namespace foundry {

namespace {

// Carries the hero along in arcs: each frame adds the vertical speed to y and then raises it by
// one, until it equals the bounce height and Land starts the next arc. Left and Right only set
// bounce_steer, which Land turns into sideways drift. Walls turn him through Reverse, and edges
// between rooms go through BounceIntoRoom. Down hands him over to the fall.
constexpr int16_t FIRST_BOUNCE_HEIGHT = 5;
constexpr int16_t HIGHEST_BOUNCE = 11;
constexpr int16_t MOST_DRIFT = 3;

// The steering turns with the drift; otherwise the next landing would push him back toward the
// wall.
void Reverse() {
  foundry.bounce_step = static_cast<int16_t>(-foundry.bounce_step);
  foundry.bounce_steer = static_cast<int8_t>(-foundry.bounce_steer);
}

void BounceIntoRoom(int room, int16_t x) {
  // Takes the number of the room being left, so it must come before current_room changes.
  ResetCreatureOnLeave(foundry.current_room);
  foundry.current_room = static_cast<uint16_t>(room);
  PrepareRoomFrame();
  foundry.hero_sprite.x = x;
}

void Land() {
  // Raised before it is used: the first landing makes the height 6 and the speed -6, and that arc
  // lands 13 frames later, on speed 6.
  if (foundry.bounce_height < HIGHEST_BOUNCE) foundry.bounce_height++;
  foundry.bounce_vspeed = static_cast<int16_t>(-foundry.bounce_height);
  foundry.hero_sprite.y = LOWER_FLOOR_Y;
  SetHeroPicture(23);
  if (foundry.bounce_steer >= 0) {
    if (foundry.bounce_step < MOST_DRIFT) foundry.bounce_step++;
  } else if (foundry.bounce_step > -MOST_DRIFT) {
    foundry.bounce_step--;
  }
}

}  // namespace

void StartBounce() {
  foundry.current_action = GAG_BOUNCE;
  foundry.bounce_on = 1;
  foundry.input_locked = foundry.walk_update_off = foundry.floor_check_off = 1;
  foundry.bounce_steer = 0;
  foundry.bounce_height = FIRST_BOUNCE_HEIGHT;
  foundry.hero_speed = 0;
  foundry.no_catch = 1;
}

void UpdateBounce() {
  if (LeftActive()) foundry.bounce_steer = -1;
  if (RightActive()) foundry.bounce_steer = 1;
  if (DownActive()) {
    foundry.no_catch = 0;
    foundry.selected_gag = GAG_NONE;
    foundry.input_locked = foundry.walk_update_off = foundry.hero_draw_off = 0;
    foundry.current_action = 0;
    foundry.bounce_height = FIRST_BOUNCE_HEIGHT;
    // StartBounce does not set the vertical speed, so it is left here at the -5 a first bounce
    // needs.
    foundry.bounce_vspeed = -FIRST_BOUNCE_HEIGHT;
    foundry.floor_check_off = 0;
    foundry.no_hole_block = 1;
    foundry.fall_state = 1;  // down to the floor without the hole block, stunned
    foundry.bounce_on = 0;
    AmuseRoomCreatureBelow(GAG_BOUNCE);
    return;
  }
  SpriteRecord& hero = foundry.hero_sprite;
  hero.y = static_cast<int16_t>(hero.y + foundry.bounce_vspeed);
  if (foundry.bounce_vspeed >= foundry.bounce_height) {
    Land();
    return;
  }
  foundry.bounce_vspeed++;
  hero.x = static_cast<int16_t>(hero.x + foundry.bounce_step);

  const uint16_t room = foundry.current_room;
  bool reverse = false;
  if (hero.x >= 320) {
    if (room == 10) {
      reverse = true;
    } else {
      reverse = IsExactWall(RoomCell(room + 1, LOWER_ROW, Column(hero.x - 320)));
    }
  } else {
    // At x 0 or less the hero is leaving to the left, and column 0 of the current room decides.
    reverse = IsExactWall(RoomCell(room, LOWER_ROW, hero.x <= 0 ? 0 : Column(hero.x)));
  }
  if (reverse) Reverse();

  SetHeroPicture(foundry.bounce_step > 0 ? 25 : 26);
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

}  // namespace foundry

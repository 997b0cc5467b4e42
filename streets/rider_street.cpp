/*
 * Turns the map flags around the rider into stops, bounces, hops and falls, and turns the crash
 * timers and held controls into pictures and positions. CheckRiderTerrain starts a fall by setting
 * fall_timer to 1; UpdateRiderPose counts it on and runs EndFall when it is over. Poses are
 * measured from wheel_sprite.y, which DrawRider puts back to the lane's height outside jumps,
 * ledges and lane changes.
 */
#include "streets/rider_street.h"

#include "common/handlers.h"
#include "common/joystick.h"
#include "streets/map_screen.h"
#include "streets/rider.h"
#include "streets/street_display.h"
#include "streets/street_map.h"
#include "streets/street_state.h"

namespace streets {

namespace {

constexpr uint16_t FALL_PICTURE = 12;
constexpr uint16_t BUMP_PICTURE = 15;
constexpr uint16_t HOLD_NEUTRAL = 0;
constexpr uint16_t HOLD_LEAN_LEFT = 1;
constexpr uint16_t HOLD_LEAN_RIGHT = 2;
constexpr uint16_t STOP_BACK_PIXELS = 8;
constexpr int16_t HOP_SPEED = 4;

bool LeftActive() { return KeyTable[SCAN_LEFT] != 0 || joy_flags[JOY_LEFT] != 0; }
bool RightActive() { return KeyTable[SCAN_RIGHT] != 0 || joy_flags[JOY_RIGHT] != 0; }
bool Crashing() { return street.bump_timer != 0 || street.fall_timer != 0; }

// Speed 0 and 8 px back; true when the street stopped at the lap's start.
bool StopRider() {
  street.rider_speed = 0;
  return MoveStreetBack(STOP_BACK_PIXELS);
}

bool HasHazard(uint16_t word, uint8_t hazard) { return (MapFlags(word) & hazard) != 0; }

// The end of a fall crash: the map screen with one strike more, then back
// to the street with a short grace.
void EndFall() {
  street.fall_timer = 0;
  street.rider_speed = 0;
  street.song_silenced = 1;
  // The frame just posted may not be on screen yet: until it is, the back
  // page is still the shown one.
  WaitForHandOver();
  // The street as shown now: the slide back ends where it left it.
  const uint16_t street_start = street.display_start;
  const uint16_t street_pan = street.display_pan;
  CopyMapScreenToPage();
  DrawDamageMeter();
  SlideToBackPage();
  street.strike_total++;
  AddDamageIcon();  // at the fifth strike the level ends here
  SlideBetweenPages(street_start, street_pan);
  FillSkyBothPages();
  FillStatusStrip();
  if (street.mute_toggle <= 0) street.song_silenced = 0;
  street.falling = 0;
  // Any state but 0 makes CheckRiderTerrain skip its hazard test, so the rider cannot fall again
  // at once on the hazard he still stands at.
  street.shield_state = 2;
  street.shield_timer = GRACE_FRAMES;
  // Needed because fall_timer is already 0 here, so Crashing() no longer keeps DrawRider from
  // adding the wheel.
  street.restart_frame = 1;
}

}  // namespace

void CheckRiderTerrain() {
  const int16_t rider_x = street.rider_sprite.x;
  const uint16_t w = ReadMapWordAhead(rider_x);
  const int16_t bottom = static_cast<int16_t>(street.rider_sprite.y + RiderPictureHeight(street.rider_picture));
  const bool jumping = street.jump_state != JUMP_NONE;
  // Walls count in the far lane only, and a rider on a ledge is above them unless he is dropping
  // off it.
  if (street.rider_lane == 0 && (!street.on_ledge || street.jump_state == JUMP_DOWN) &&
      (MapFlags(w) & (MAP_WALL | MAP_BLOCK))) {
    if (jumping) {
      // With a picture 32 high, y 76 gives 108 - 8 = 100 and bounces, while y 75 gives 99 and
      // clears the wall.
      if (bottom - 8 >= WALL_TOP_Y) {
        street.jump_frame = 5;
        street.jump_state = JUMP_PLAIN;
        street.jump_request = JUMP_PLAIN;
        street.on_ledge = 0;
      }
      return;
    }
    // At the lap's start the hazards are not looked at; otherwise the checks go on with the street
    // 8 px back.
    if (StopRider()) return;
  }
  if (jumping) return;
  if (street.on_ledge && (MapFlags(w) & MAP_LEDGE_EDGE)) {
    street.jump_state = JUMP_PLAIN;
    street.jump_request = JUMP_PLAIN;
    // A minimum only: 0 becomes 4, but 9 stays 9. on_ledge stays set during the hop.
    if (street.rider_speed < HOP_SPEED) street.rider_speed = HOP_SPEED;
    return;
  }
  // Read after any stop above, so it sees the street where it stands now.
  const uint16_t w2 = ReadMapWordAt(static_cast<int16_t>(rider_x + 32));
  if (street.on_ledge) {
    if (MapFlags(w2) & MAP_LEDGE_WALL) StopRider();
    return;
  }
  if (street.falling == 1 || street.shield_state != 0) return;
  const uint8_t hazard = street.rider_lane == 0 ? MAP_HAZARD_FAR : MAP_HAZARD_NEAR;
  // For x 128 these are the columns under 160 and 124; a hazard only under 144 does nothing.
  if (HasHazard(w2, hazard) || HasHazard(ReadMapWordAt(static_cast<int16_t>(rider_x - 4)), hazard)) {
    street.fall_timer = 1;
    street.jump_state = JUMP_NONE;
    street.jump_request = JUMP_NONE;
  }
}

void DrawRider() {
  if (street.jump_state != JUMP_NONE) return;
  SpriteRecord& wheel = street.wheel_sprite;
  if (!street.on_ledge) {
    // During a lane change the wheel's height is left to StepLaneChange; setting it here would
    // undo each step.
    if (street.lane_change_dir == 0) wheel.y = street.rider_lane == 0 ? FAR_LANE_Y : NEAR_LANE_Y;
    // The frame that ends a fall still shows the fall picture, which has
    // a wheel of its own.
    if (!Crashing() && !street.landed_flag && street.restart_frame == 0) {
      BlitRiderPicture(wheel, street.wheel_pictures[street.wheel_picture % WHEEL_PICTURES]);
    }
  }
  if (jump_button_held != 0) {
    SpriteRecord& hold = street.hold_sprite;
    if (street.on_ledge) {
      hold.y = static_cast<int16_t>(LedgeHeight(ReadMapWordAhead(street.rider_sprite.x)) - 15);
    } else {
      hold.y = static_cast<int16_t>(wheel.y - 16);
    }
    BlitRiderPicture(hold, street.hold_pictures[street.hold_picture % HOLD_PICTURES]);
  }
  BlitRiderPicture(street.rider_sprite, street.rider_pictures[street.rider_picture % RIDER_PICTURES]);
  // Cleared only by a draw outside a jump, so exactly one frame after a landing goes without the
  // wheel.
  street.landed_flag = 0;
}

void AdvanceWheelFrame() {
  street.wheel_frame = (street.wheel_frame + 1) % 4;
  street.wheel_picture = street.wheel_frame;
}

void ChooseHoldPose() {
  if (jump_button_held == 0 || Crashing()) return;
  street.hold_sprite.x = WHEEL_X + 8;
  street.hold_sprite.y = static_cast<int16_t>(street.wheel_sprite.y - 16);
  // Right wins when both directions are held, whereas UpdateRiderPose then shifts the rider left.
  if (RightActive()) {
    street.hold_picture = HOLD_LEAN_RIGHT;
  } else if (LeftActive()) {
    street.hold_picture = HOLD_LEAN_LEFT;
  } else {
    street.hold_picture = HOLD_NEUTRAL;
  }
}

void UpdateRiderPose() {
  street.rider_frame = (street.rider_frame + 1) % 4;
  bool crash = false;
  // The timer is raised before it is tested. Started at 1, with CRASH_FRAMES at 10, it shows the
  // bump for eight calls; the ninth clears it and goes on to a riding picture.
  if (street.bump_timer != 0) {
    street.rider_picture = BUMP_PICTURE;
    street.bump_timer++;
    if (street.bump_timer < CRASH_FRAMES) {
      crash = true;
    } else {
      street.bump_timer = 0;
    }
  }
  // A fall waits behind a bump: fall_timer does not move until the bump has run out.
  if (!crash && street.fall_timer != 0) {
    street.rider_picture = FALL_PICTURE;
    street.fall_timer++;
    if (street.fall_timer < CRASH_FRAMES) {
      street.falling = 1;
      crash = true;
    } else {
      EndFall();
      crash = true;  // drawn where he stood, in the fall picture
    }
  }
  if (!crash) street.rider_picture = street.rider_frame;
  SpriteRecord& rider = street.rider_sprite;
  const int16_t wheel_y = street.wheel_sprite.y;
  rider.x = WHEEL_X + 8;
  rider.y = static_cast<int16_t>(wheel_y - 16);
  if (street.fall_timer != 0) rider.y = static_cast<int16_t>(rider.y + 4);
  if (street.bump_timer != 0) rider.y = static_cast<int16_t>(rider.y - 8);
  if (jump_button_held != 0 && !Crashing()) {
    rider.y = static_cast<int16_t>(wheel_y - 32);
    if (LeftActive()) {
      rider.x = WHEEL_X;
    } else if (RightActive()) {
      rider.x = WHEEL_X + 16;
    } else {
      rider.x = WHEEL_X + 8;
    }
  }
}

}  // namespace streets

// The vehicle (gag 11): faster every frame, through the rooms, into walls
// and pillars, until X, a crash or the end of a strip.
#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/creatures.h"
#include "foundry/elevators_and_falls.h"
#include "foundry/foundry_program.h"
#include "foundry/foundry_state.h"
#include "foundry/hero.h"
#include "foundry/moving_gags.h"
#include "foundry/room_display.h"

namespace foundry {

namespace {

// The test is strict, so at 16 the vehicle still passes a pillar. Speed starts at 0 and changes by
// 2, so 18 is the slowest crash.
constexpr int16_t PILLAR_CRASH_SPEED = 16;
constexpr uint8_t STUCK = 2;
constexpr int16_t STUCK_RISE = 28;
// Reaching this count ends the ride. By then the vehicle has dropped 1 + 2 + ... + 6 = 21 pixels.
constexpr int16_t LAST_DROP_SPEED = 7;

// Other flags are ignored, so 0x60FF, which is also a pillar, counts as a wall, while 0x00FF lacks
// the floor-item flag and does not.
bool IsVehicleWall(uint16_t cell) {
  const uint8_t low = cell & 0xFF;
  return (cell & CELL_FLOOR_ITEM) && (low == 0xEE || low == 0xFF);
}

// The creature reset needs the old room number, so it comes before the switch; the frame is
// prepared after it.
void DriveIntoRoom(int room) {
  ResetCreatureOnLeave(foundry.current_room);
  foundry.current_room = static_cast<uint16_t>(room);
  PrepareRoomFrame();
}

// Every ride ends here: the hero down where the vehicle is, stunned, or
// into a pit under its left part.
void EndRide() {
  // Releases the locks StartVehicle set; both exits below rely on this.
  foundry.hero_draw_off = foundry.input_locked = foundry.walk_update_off = foundry.floor_check_off = 0;
  foundry.no_catch = 0;
  foundry.current_action = 0;
  foundry.vehicle_crash = 0;
  foundry.vehicle_speed = 0;
  foundry.vehicle_drop = 0;
  foundry.selected_gag = GAG_NONE;
  SpriteRecord& hero = foundry.hero_sprite;
  hero.x = foundry.vehicle_sprite.x;
  const int c = Column(hero.x);
  // Tests three columns from the vehicle's x: 100 gives 12, 13 and 14. Columns past the room's
  // edge read as empty.
  for (int k = 0; k < 3; k++) {
    if (IsPitCell(RoomCell(foundry.current_room, LOWER_ROW, c + k))) {
      foundry.walk_state = 0;
      SetHeroPicture(17);
      FallIntoPit();
      return;
    }
  }
  foundry.hero_stunned = 1;
  foundry.stun_start = tick_count;
  hero.y = LOWER_FLOOR_Y;
  foundry.walk_state = 0;
  SetHeroPicture(20);
}

// Thrown up against the pillar, its front at the pillar's near side.
void CrashIntoPillar(int room, int row, int front_column) {
  SpriteRecord& vehicle = foundry.vehicle_sprite;
  foundry.vehicle_crash = STUCK;
  foundry.vehicle_drop = 0;
  foundry.gag_start_tick = tick_count;
  vehicle.y = static_cast<int16_t>(vehicle.y - STUCK_RISE);
  // Taken from the speed, not vehicle_dir: during a turn the two can disagree.
  const bool rightward = foundry.vehicle_speed >= 0;
  int n = 0;
  // Counts pillar cells from the front back along the way it came. The caller found a pillar at
  // the front, so n is at least 1. Going left at x 100 with columns 12 and 13 pillar, n is 2 and x
  // stays 100 + 16 - 16 = 100.
  for (int c = front_column; c >= 0 && c < ROOM_COLUMNS; c += rightward ? -1 : 1) {
    if (!(RoomCell(room, row, c) & CELL_PILLAR)) break;
    n++;
  }
  vehicle.x = static_cast<int16_t>(rightward ? vehicle.x - 8 * n + 16 : vehicle.x + 8 * n - 16);
}

// Stuck in a pillar: two seconds, then a drop of six frames.
void UpdateStuckVehicle() {
  SpriteRecord& vehicle = foundry.vehicle_sprite;
  // A crash returns before UpdateVehicle's crossing rules, so an x outside the room is brought
  // into the neighbour here.
  if (vehicle.x < 0) {
    vehicle.x = static_cast<int16_t>(vehicle.x + 320);
    DriveIntoRoom(foundry.current_room - 1);
  } else if (vehicle.x >= 320) {
    vehicle.x = static_cast<int16_t>(vehicle.x - 320);
    DriveIntoRoom(foundry.current_room + 1);
  }
  vehicle.y = static_cast<int16_t>(vehicle.y + foundry.vehicle_drop);
  const int16_t* pillars = RoomFixtureTable[foundry.current_room].pillar_x;
  if (foundry.vehicle_speed >= 0) {
    vehicle.seg = hero_pictures[45];
    // Takes the first pillar from the left that x has not passed by more than 40. With pillars at
    // 88 and 216, x 110 becomes 84 and x 130 becomes 212. Repeating this each frame changes
    // nothing more.
    for (int k = 0; k < 3; k++) {
      if (pillars[k] == NO_FIXTURE) continue;
      if (vehicle.x <= pillars[k] + 40) {
        vehicle.x = static_cast<int16_t>(pillars[k] - 4);
        break;
      }
    }
  } else {
    vehicle.seg = hero_pictures[46];
    // Mirror image, searched from the right: with the same pillars, x 95 becomes 100.
    for (int k = 2; k >= 0; k--) {
      if (pillars[k] == NO_FIXTURE) continue;
      if (vehicle.x >= pillars[k] - 10) {
        vehicle.x = static_cast<int16_t>(pillars[k] + 12);
        break;
      }
    }
  }
  // Unsigned: a stamp more than 128 seconds old has passed too.
  if (static_cast<uint16_t>(tick_count - foundry.gag_start_tick) >> 8 >= 2) {
    foundry.vehicle_drop++;
    if (foundry.vehicle_drop >= LAST_DROP_SPEED) {
      EndRide();
      return;
    }
  }
  BlitMasked(vehicle);
}

}  // namespace

// Leaves vehicle_dir alone, so without a key the ride sets off the way it last faced.
// vehicle_crash must already be 0, as EndRide leaves it.
void StartVehicle() {
  foundry.current_action = GAG_VEHICLE;
  foundry.input_locked = foundry.hero_draw_off = foundry.walk_update_off = foundry.floor_check_off = 1;
  foundry.vehicle_speed = 0;
  foundry.vehicle_sprite.x = foundry.hero_sprite.x;
  foundry.vehicle_sprite.y = foundry.hero_sprite.y;
  foundry.no_catch = 1;
}

void UpdateVehicle() {
  if (foundry.vehicle_crash > 0) {
    UpdateStuckVehicle();
    return;
  }
  if (LeftActive()) {
    foundry.vehicle_dir = -1;
  } else if (RightActive()) {
    foundry.vehicle_dir = 1;
  }
  // Steering changes the speed, not the position: at 6 to the right, holding Left gives 4, 2, 0,
  // then -2.
  foundry.vehicle_speed = static_cast<int16_t>(foundry.vehicle_speed + (foundry.vehicle_dir == 1 ? 2 : -2));
  SpriteRecord& vehicle = foundry.vehicle_sprite;
  vehicle.x = static_cast<int16_t>(vehicle.x + foundry.vehicle_speed);

  int front = foundry.vehicle_speed >= 0 ? vehicle.x + 16 : vehicle.x;
  int room = foundry.current_room;
  // The front may be in the next room while the vehicle is still in this one: x 310 going right
  // puts it at 326, which is 6 there.
  if (front < 0) {
    room--;
    front += 320;
  } else if (front >= 320) {
    room++;
    front -= 320;
  }
  const int row = vehicle.y >= 55 ? LOWER_ROW : UPPER_ROW;
  const int column = Column(front);
  // A front cell past either end of the map, or more than a room away, is
  // empty: the crossing rules below end or turn the ride there.
  const uint16_t cell = RoomCell(room, row, column);
  // Walls come before pillars because one cell can be both. The step is undone first, since
  // EndRide puts the hero at the vehicle's x.
  if (IsVehicleWall(cell)) {
    vehicle.x = static_cast<int16_t>(vehicle.x - foundry.vehicle_speed);
    EndRide();
    return;
  }
  if ((cell & CELL_PILLAR) &&
      (foundry.vehicle_speed > PILLAR_CRASH_SPEED || foundry.vehicle_speed < -PILLAR_CRASH_SPEED)) {
    CrashIntoPillar(room, row, column);
    // Places and draws the crash in this same frame; returning keeps the hero's y from overwriting
    // the raised one below.
    UpdateStuckVehicle();
    return;
  }

  const uint16_t current = foundry.current_room;
  if (vehicle.x >= 320) {
    vehicle.x = 40;
    if (current == 4) {
      vehicle.x = 280;
      EndRide();
      return;
    }
    // From room 10 there is no room change: the ride goes on at 40 in the same room.
    if (current != 10) DriveIntoRoom(current + 1);
  } else if (vehicle.x < 0) {
    if (current == 6 || current == 0) {
      vehicle.x = current == 6 ? 40 : 8;
      EndRide();
      return;
    }
    vehicle.x = static_cast<int16_t>(vehicle.x + 320);
    DriveIntoRoom(current - 1);
  }

  vehicle.y = foundry.hero_sprite.y;
  vehicle.seg = hero_pictures[foundry.vehicle_dir == 1 ? 43 : 44];
  BlitMasked(vehicle);
  // Not reached while stuck, so X cannot cut that wait short.
  if (KeyHeld(SCAN_X)) EndRide();
}

}  // namespace foundry

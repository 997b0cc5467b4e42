// The vehicle (gag 11): faster every frame, through the rooms, into walls
// and pillars, until X, a crash or the end of a strip.
#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/creatures.h"
#include "foundry/elevators_and_falls.h"
#include "foundry/foundry_program.h"
#include "foundry/hero.h"
#include "foundry/level_state.h"
#include "foundry/moving_gags.h"
#include "foundry/room_display.h"

namespace {

constexpr int16_t PILLAR_CRASH_SPEED = 16;
constexpr uint8_t STUCK = 2;
constexpr int16_t STUCK_RISE = 28;
constexpr int16_t LAST_DROP_SPEED = 7;

bool IsVehicleWall(uint16_t cell) {
  const uint8_t low = cell & 0xFF;
  return (cell & CELL_FLOOR_ITEM) && (low == 0xEE || low == 0xFF);
}

bool KeyHeld(uint8_t scan) { return KeyTable[scan] != 0; }

void DriveIntoRoom(int room) {
  ResetCreatureOnLeave(level.current_room);
  level.current_room = static_cast<uint16_t>(room);
  PrepareRoomFrame();
}

// Every ride ends here: the hero down where the vehicle is, stunned, or
// into a pit under its left part.
void EndRide() {
  level.hero_draw_off = level.input_locked = level.walk_update_off = level.floor_check_off = 0;
  level.no_catch = 0;
  level.current_action = 0;
  level.vehicle_crash = 0;
  level.vehicle_speed = 0;
  level.vehicle_drop = 0;
  level.selected_gag = GAG_NONE;
  SpriteRecord& hero = level.hero_sprite;
  hero.x = level.vehicle_sprite.x;
  const int c = Column(hero.x);
  for (int k = 0; k < 3; k++) {
    if (IsPitCell(RoomCell(level.current_room, LOWER_ROW, c + k))) {
      level.walk_state = 0;
      SetHeroPicture(17);
      FallIntoPit();
      return;
    }
  }
  level.hero_stunned = 1;
  level.stun_start = tick_count;
  hero.y = LOWER_FLOOR_Y;
  level.walk_state = 0;
  SetHeroPicture(20);
}

// Thrown up against the pillar, its front at the pillar's near side.
void CrashIntoPillar(int room, int row, int front_column) {
  SpriteRecord& vehicle = level.vehicle_sprite;
  level.vehicle_crash = STUCK;
  level.vehicle_drop = 0;
  level.gag_start_tick = tick_count;
  vehicle.y = static_cast<int16_t>(vehicle.y - STUCK_RISE);
  const bool rightward = level.vehicle_speed >= 0;
  int n = 0;
  for (int c = front_column; c >= 0 && c < ROOM_COLUMNS; c += rightward ? -1 : 1) {
    if (!(RoomCell(room, row, c) & CELL_PILLAR)) break;
    n++;
  }
  vehicle.x = static_cast<int16_t>(rightward ? vehicle.x - 8 * n + 16 : vehicle.x + 8 * n - 16);
}

// Stuck in a pillar: two seconds, then a drop of six frames.
void UpdateStuckVehicle() {
  SpriteRecord& vehicle = level.vehicle_sprite;
  if (vehicle.x < 0) {
    vehicle.x = static_cast<int16_t>(vehicle.x + 320);
    DriveIntoRoom(level.current_room - 1);
  } else if (vehicle.x >= 320) {
    vehicle.x = static_cast<int16_t>(vehicle.x - 320);
    DriveIntoRoom(level.current_room + 1);
  }
  vehicle.y = static_cast<int16_t>(vehicle.y + level.vehicle_drop);
  const int16_t* pillars = RoomFixtureTable[level.current_room].pillar_x;
  if (level.vehicle_speed >= 0) {
    vehicle.seg = hero_pictures[45];
    for (int k = 0; k < 3; k++) {
      if (pillars[k] == NO_FIXTURE) continue;
      if (vehicle.x <= pillars[k] + 40) {
        vehicle.x = static_cast<int16_t>(pillars[k] - 4);
        break;
      }
    }
  } else {
    vehicle.seg = hero_pictures[46];
    for (int k = 2; k >= 0; k--) {
      if (pillars[k] == NO_FIXTURE) continue;
      if (vehicle.x >= pillars[k] - 10) {
        vehicle.x = static_cast<int16_t>(pillars[k] + 12);
        break;
      }
    }
  }
  // Unsigned: a stamp more than 128 seconds old has passed too.
  if (static_cast<uint16_t>(tick_count - level.gag_start_tick) >> 8 >= 2) {
    level.vehicle_drop++;
    if (level.vehicle_drop >= LAST_DROP_SPEED) {
      EndRide();
      return;
    }
  }
  BlitMasked(vehicle);
}

}  // namespace

void StartVehicle() {
  level.current_action = GAG_VEHICLE;
  level.input_locked = level.hero_draw_off = level.walk_update_off = level.floor_check_off = 1;
  level.vehicle_speed = 0;
  level.vehicle_sprite.x = level.hero_sprite.x;
  level.vehicle_sprite.y = level.hero_sprite.y;
  level.no_catch = 1;
}

void UpdateVehicle() {
  if (level.vehicle_crash > 0) {
    UpdateStuckVehicle();
    return;
  }
  if (LeftActive()) {
    level.vehicle_dir = -1;
  } else if (RightActive()) {
    level.vehicle_dir = 1;
  }
  level.vehicle_speed =
      static_cast<int16_t>(level.vehicle_speed + (level.vehicle_dir == 1 ? 2 : -2));
  SpriteRecord& vehicle = level.vehicle_sprite;
  vehicle.x = static_cast<int16_t>(vehicle.x + level.vehicle_speed);

  int front = level.vehicle_speed >= 0 ? vehicle.x + 16 : vehicle.x;
  int room = level.current_room;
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
  if (IsVehicleWall(cell)) {
    vehicle.x = static_cast<int16_t>(vehicle.x - level.vehicle_speed);
    EndRide();
    return;
  }
  if ((cell & CELL_PILLAR) &&
      (level.vehicle_speed > PILLAR_CRASH_SPEED || level.vehicle_speed < -PILLAR_CRASH_SPEED)) {
    CrashIntoPillar(room, row, column);
    UpdateStuckVehicle();
    return;
  }

  const uint16_t current = level.current_room;
  if (vehicle.x >= 320) {
    vehicle.x = 40;
    if (current == 4) {
      vehicle.x = 280;
      EndRide();
      return;
    }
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

  vehicle.y = level.hero_sprite.y;
  vehicle.seg = hero_pictures[level.vehicle_dir == 1 ? 43 : 44];
  BlitMasked(vehicle);
  if (KeyHeld(SCAN_X)) EndRide();
}

#include "foundry/gags.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/opaque_blit.h"
#include "foundry/hero.h"
#include "foundry/moving_gags.h"
#include "foundry/reach_and_hang.h"
#include "foundry/room_display.h"
#include "foundry/timed_gags.h"

const GagRoutine GagStartTable[GAGS] = {
    StartNothing,   StartNothing,  StartHang,      StartThrow,        StartThrow,
    StartBounce,    StartBlastGag, StartReach,     StartHide,         StartReversal,
    StartBoomerang, StartVehicle,  StartExtraPose, StartScriptedMove,
};

const GagRoutine GagUpdateTable[GAGS] = {
    UpdateNothing,   UpdateNothing,  UpdateHang,      UpdateSlide,        UpdateSlowWalk,
    UpdateBounce,    UpdateBlastGag, UpdateReach,     UpdateHide,         UpdateReversalTimer,
    UpdateBoomerang, UpdateVehicle,  UpdateExtraPose, UpdateScriptedMove,
};

namespace {

constexpr int THROW_SPIN_STEPS = 4;
constexpr uint8_t SlideItemSpin[THROW_SPIN_STEPS] = {6, 7, 6, 7};
constexpr uint8_t SlowItemSpin[THROW_SPIN_STEPS] = {0, 1, 0, 1};

void StartJump() {
  level.input_locked = 1;
  level.hero_speed = level.walk_state >= 0 ? 8 : -8;
  level.jump_active = 1;
  level.jump_offset = 0;
  KeyTable[SCAN_SPACE] = 0;  // a further jump needs a new press
}

// The cell at the hero's feet for the dip item.
void PlaceDipItemAtFeet() {
  level.walk_state = 0;
  const int row = level.hero_sprite.y >= 100 ? LOWER_ROW : UPPER_ROW;
  PlaceDipItem(row, static_cast<uint16_t>(level.hero_sprite.x + 8) >> 3);
}

// The amusement step; hero_below chooses the floor the creature must be on.
void Amuse(uint16_t id, bool hero_below, bool later) {
  RoomCreatureRecord& creature = level.RoomCreature[level.current_room];
  if (creature.state < 0) return;
  if (hero_below ? creature.y == UPPER_FLOOR_Y : creature.y == LOWER_FLOOR_Y) return;
  uint16_t& last = level.LastGagByRoom[level.current_room];
  if (last == id) return;  // the same gag twice in a row amuses once
  last = id;
  if (later) {
    level.delayed_amusement = static_cast<int16_t>(-(level.current_room + 1));
  } else {
    creature.state = static_cast<int16_t>(creature.state + AMUSE_STEP);
  }
}

// A flying item's screen x may run a screen past its room's edges: the
// room it is over, and its x there.
void ThrownItemRoom(int16_t* x, int* room) {
  if (*x < 0) {
    *x = static_cast<int16_t>(*x + 320);
    *room -= 1;
  } else if (*x >= 320) {
    *x = static_cast<int16_t>(*x - 320);
    *room += 1;
  }
}

// Where a thrown item lands: the cell, or lost.
void LandThrownItem() {
  int16_t x = level.thrown_sprite.x;
  int room = level.throw_room;
  ThrownItemRoom(&x, &room);
  // Past either end of the map the item is lost.
  const int column = x >> 3;
  if (room >= 0 && room < ROOMS && column >= 0 && column < ROOM_COLUMNS) {
    const int row = level.hero_sprite.y >= 55 ? LOWER_ROW : UPPER_ROW;
    uint16_t& cell = level.WalkMap[CellIndex(room, row, column)];
    if (!(cell & CELL_NO_LANDING)) {
      cell = static_cast<uint16_t>(CELL_FLOOR_ITEM | ((level.selected_gag << 4) & 0xFF) |
                                   (cell & 0x000F));
      DrawRoomItems();
    }
  }
  level.throw_phase = 0;
  level.selected_gag = GAG_NONE;
}

// The wall test of a flying item, in the item's own room on the hero's
// floor; past either end of the map counts as a wall.
bool ThrownItemAtWall() {
  int16_t x = level.thrown_sprite.x;
  int room = level.throw_room;
  ThrownItemRoom(&x, &room);
  if (room < 0 || room >= ROOMS) return true;
  const int row = level.hero_sprite.y >= 110 ? LOWER_ROW : UPPER_ROW;
  return IsExactWall(RoomCell(room, row, x >> 3));
}

}  // namespace

void StartNothing() {}
void UpdateNothing() {}

void HandleUseKey() {
  level.anim_timer = tick_count;
  if (level.fall_state != 0 || level.hero_stunned || level.dip_state != 0) return;
  if (level.current_action != 0) {
    if (level.current_action == GAG_HIDE && level.hide_step >= 5) StartJump();
    return;
  }
  if (level.selected_gag == GAG_NONE) {
    StartJump();
    return;
  }
  if (level.selected_gag == GAG_DIP_ITEM) {
    PlaceDipItemAtFeet();
    return;
  }
  GagStartTable[level.selected_gag]();
}

void PlaceDipItem(int row, int column) {
  // A column outside the room's row gives no place for the item.
  if (column < 0 || column >= ROOM_COLUMNS) return;
  const uint16_t room = level.current_room;
  auto cell_at = [&](int c) { return RoomCell(room, row, c); };
  if (cell_at(column) == CELL_NO_DROP || cell_at(column - 1) == CELL_NO_DROP ||
      cell_at(column + 1) == CELL_NO_DROP) {
    return;
  }
  SpriteRecord& hero = level.hero_sprite;
  if (hero.y <= 100) {
    for (int c = column - 2; c <= column + 2; c++) {
      if (cell_at(c) & CELL_PILLAR) return;
    }
    if ((cell_at(column) | cell_at(column - 1) | cell_at(column + 1)) & CELL_ELEVATOR) return;
  }
  hero.x = static_cast<int16_t>((hero.x & ~7) + 2);
  if (ItemType(cell_at(column - 1)) == 0 && ItemType(cell_at(column + 1)) == 0) {
    uint16_t& cell = level.WalkMap[CellIndex(room, row, column)];
    cell = static_cast<uint16_t>(CELL_FLOOR_ITEM | 0x10 | (cell & 0x000F));
  }
  level.selected_gag = GAG_NONE;
  DrawRoomItems();
}

void HandleDownKey() {
  level.walk_state = 0;
  switch (level.selected_gag) {
    case GAG_NONE: return;
    case GAG_DIP_ITEM: PlaceDipItemAtFeet(); return;
    case GAG_BOUNCE:
      // A bounce whose lock a stun has lifted: the same fall as its own Down.
      level.fall_state = 1;
      level.no_hole_block = 1;
      level.bounce_on = 0;
      level.walk_update_off = 0;
      level.drop_speed = 0;
      level.selected_gag = GAG_NONE;
      return;
    default:
      level.selected_gag = GAG_NONE;  // thrown away; its pick-up still offers it
      return;
  }
}

void UpdateGagInProgress() {
  if (level.reversal_active != 0) UpdateReversalTimer();
  if (level.current_action != 0) GagUpdateTable[level.current_action]();
}

void AmuseRoomCreature(uint16_t id) { Amuse(id, level.hero_sprite.y >= 100, false); }
void AmuseRoomCreatureLater(uint16_t id) { Amuse(id, level.hero_sprite.y >= 100, true); }
void AmuseRoomCreatureBelow(uint16_t id) { Amuse(id, true, false); }

void StartThrow() {
  level.throw_phase = 1;
  level.throw_origin_x = level.hero_sprite.x;
  level.throw_origin_y = level.hero_sprite.y;
  level.throw_dir = level.walk_state;
  level.throw_vspeed = -8;
  level.throw_room = level.current_room;
}

void UpdateThrownItem() {
  SpriteRecord& item = level.thrown_sprite;
  const bool rightward = level.throw_dir >= 0;
  switch (level.throw_phase) {
    case 1:
      SetHeroPicture(rightward ? 33 : 35);
      level.throw_phase = 2;
      return;
    case 2:
      SetHeroPicture(rightward ? 34 : 36);
      item.x = static_cast<int16_t>(level.throw_origin_x + (rightward ? 8 : -8));
      item.y = static_cast<int16_t>(level.throw_origin_y - 4);
      BlitMasked(item);
      level.throw_phase = 3;
      return;
    case 3: break;
    default: return;
  }
  const int16_t step = rightward ? 8 : -8;
  item.x = static_cast<int16_t>(item.x + step);
  if (ThrownItemAtWall()) item.x = static_cast<int16_t>(item.x - step);  // falls at the wall
  if (level.throw_vspeed > 8) {
    LandThrownItem();
    return;
  }
  level.throw_vspeed = static_cast<int16_t>(level.throw_vspeed + 2);
  item.y = static_cast<int16_t>(item.y + level.throw_vspeed);
  level.throw_spin = (level.throw_spin + 1) & 3;
  const uint8_t* spin = level.selected_gag == GAG_SLIDE_ITEM ? SlideItemSpin : SlowItemSpin;
  item.seg = gag_pictures[spin[level.throw_spin]];
  if (item.x < 0) {
    item.x = static_cast<int16_t>(item.x + 320);
    level.throw_room--;
  } else if (item.x >= 320) {
    item.x = static_cast<int16_t>(item.x - 320);
    level.throw_room++;
  }
  if (level.throw_room == level.current_room) BlitMasked(item);
}

void DrawSelectedGagIcon() {
  if (level.selected_gag < 1) return;
  level.icon_sprite.seg = gag_icons[level.selected_gag - 1];
  BlitOpaque(level.icon_sprite);
}

#include "foundry/gags.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/opaque_blit.h"
#include "foundry/hero.h"
#include "foundry/moving_gags.h"
#include "foundry/reach_and_hang.h"
#include "foundry/room_display.h"
#include "foundry/timed_gags.h"

namespace foundry {

const GagRoutine GagStartTable[GAGS] = {
    StartNothing, StartNothing, StartHang,     StartThrow,     StartThrow,   StartBounce,    StartBlastGag,
    StartReach,   StartHide,    StartReversal, StartBoomerang, StartVehicle, StartExtraPose, StartScriptedMove,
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
  foundry.input_locked = 1;
  foundry.hero_speed = foundry.walk_state >= 0 ? 8 : -8;
  foundry.jump_active = 1;
  foundry.jump_offset = 0;
  KeyTable[SCAN_SPACE] = 0;  // a further jump needs a new press
}

// The cell at the hero's feet for the dip item.
void PlaceDipItemAtFeet() {
  foundry.walk_state = 0;
  const int row = foundry.hero_sprite.y >= 100 ? LOWER_ROW : UPPER_ROW;
  PlaceDipItem(row, static_cast<uint16_t>(foundry.hero_sprite.x + 8) >> 3);
}

// The amusement step; hero_below chooses the floor the creature must be on.
void Amuse(uint16_t id, bool hero_below, bool later) {
  RoomCreatureRecord& creature = foundry.RoomCreature[foundry.current_room];
  if (creature.state < 0) return;
  if (hero_below ? creature.y == UPPER_FLOOR_Y : creature.y == LOWER_FLOOR_Y) return;
  uint16_t& last = foundry.LastGagByRoom[foundry.current_room];
  if (last == id) return;  // the same gag twice in a row amuses once
  last = id;
  if (later) {
    foundry.delayed_amusement = static_cast<int16_t>(-(foundry.current_room + 1));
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
  int16_t x = foundry.thrown_sprite.x;
  int room = foundry.throw_room;
  ThrownItemRoom(&x, &room);
  // Past either end of the map the item is lost.
  const int column = x >> 3;
  if (room >= 0 && room < ROOMS && column >= 0 && column < ROOM_COLUMNS) {
    const int row = foundry.hero_sprite.y >= 55 ? LOWER_ROW : UPPER_ROW;
    uint16_t& cell = foundry.WalkMap[CellIndex(room, row, column)];
    if (!(cell & CELL_NO_LANDING)) {
      cell = static_cast<uint16_t>(CELL_FLOOR_ITEM | ((foundry.selected_gag << 4) & 0xFF) | (cell & 0x000F));
      DrawRoomItems();
    }
  }
  foundry.throw_phase = 0;
  foundry.selected_gag = GAG_NONE;
}

// The wall test of a flying item, in the item's own room on the hero's
// floor; past either end of the map counts as a wall.
bool ThrownItemAtWall() {
  int16_t x = foundry.thrown_sprite.x;
  int room = foundry.throw_room;
  ThrownItemRoom(&x, &room);
  if (room < 0 || room >= ROOMS) return true;
  const int row = foundry.hero_sprite.y >= 110 ? LOWER_ROW : UPPER_ROW;
  return IsExactWall(RoomCell(room, row, x >> 3));
}

}  // namespace

void StartNothing() {}
void UpdateNothing() {}

void HandleUseKey() {
  foundry.anim_timer = tick_count;
  if (foundry.fall_state != 0 || foundry.hero_stunned || foundry.dip_state != 0) return;
  if (foundry.current_action != 0) {
    if (foundry.current_action == GAG_HIDE && foundry.hide_step >= 5) StartJump();
    return;
  }
  if (foundry.selected_gag == GAG_NONE) {
    StartJump();
    return;
  }
  if (foundry.selected_gag == GAG_DIP_ITEM) {
    PlaceDipItemAtFeet();
    return;
  }
  GagStartTable[foundry.selected_gag]();
}

void PlaceDipItem(int row, int column) {
  // A column outside the room's row gives no place for the item.
  if (column < 0 || column >= ROOM_COLUMNS) return;
  const uint16_t room = foundry.current_room;
  auto cell_at = [&](int c) { return RoomCell(room, row, c); };
  if (cell_at(column) == CELL_NO_DROP || cell_at(column - 1) == CELL_NO_DROP || cell_at(column + 1) == CELL_NO_DROP) {
    return;
  }
  SpriteRecord& hero = foundry.hero_sprite;
  if (hero.y <= 100) {
    for (int c = column - 2; c <= column + 2; c++) {
      if (cell_at(c) & CELL_PILLAR) return;
    }
    if ((cell_at(column) | cell_at(column - 1) | cell_at(column + 1)) & CELL_ELEVATOR) return;
  }
  hero.x = static_cast<int16_t>((hero.x & ~7) + 2);
  if (ItemType(cell_at(column - 1)) == 0 && ItemType(cell_at(column + 1)) == 0) {
    uint16_t& cell = foundry.WalkMap[CellIndex(room, row, column)];
    cell = static_cast<uint16_t>(CELL_FLOOR_ITEM | 0x10 | (cell & 0x000F));
  }
  foundry.selected_gag = GAG_NONE;
  DrawRoomItems();
}

void HandleDownKey() {
  foundry.walk_state = 0;
  switch (foundry.selected_gag) {
    case GAG_NONE: return;
    case GAG_DIP_ITEM: PlaceDipItemAtFeet(); return;
    case GAG_BOUNCE:
      // A bounce whose lock a stun has lifted: the same fall as its own Down.
      foundry.fall_state = 1;
      foundry.no_hole_block = 1;
      foundry.bounce_on = 0;
      foundry.walk_update_off = 0;
      foundry.drop_speed = 0;
      foundry.selected_gag = GAG_NONE;
      return;
    default:
      foundry.selected_gag = GAG_NONE;  // thrown away; its pick-up still offers it
      return;
  }
}

void UpdateGagInProgress() {
  if (foundry.reversal_active != 0) UpdateReversalTimer();
  if (foundry.current_action != 0) GagUpdateTable[foundry.current_action]();
}

void AmuseRoomCreature(uint16_t id) { Amuse(id, foundry.hero_sprite.y >= 100, false); }
void AmuseRoomCreatureLater(uint16_t id) { Amuse(id, foundry.hero_sprite.y >= 100, true); }
void AmuseRoomCreatureBelow(uint16_t id) { Amuse(id, true, false); }

void StartThrow() {
  foundry.throw_phase = 1;
  foundry.throw_origin_x = foundry.hero_sprite.x;
  foundry.throw_origin_y = foundry.hero_sprite.y;
  foundry.throw_dir = foundry.walk_state;
  foundry.throw_vspeed = -8;
  foundry.throw_room = foundry.current_room;
}

void UpdateThrownItem() {
  SpriteRecord& item = foundry.thrown_sprite;
  const bool rightward = foundry.throw_dir >= 0;
  switch (foundry.throw_phase) {
    case 1:
      SetHeroPicture(rightward ? 33 : 35);
      foundry.throw_phase = 2;
      return;
    case 2:
      SetHeroPicture(rightward ? 34 : 36);
      item.x = static_cast<int16_t>(foundry.throw_origin_x + (rightward ? 8 : -8));
      item.y = static_cast<int16_t>(foundry.throw_origin_y - 4);
      BlitMasked(item);
      foundry.throw_phase = 3;
      return;
    case 3: break;
    default: return;
  }
  const int16_t step = rightward ? 8 : -8;
  item.x = static_cast<int16_t>(item.x + step);
  if (ThrownItemAtWall()) item.x = static_cast<int16_t>(item.x - step);  // falls at the wall
  if (foundry.throw_vspeed > 8) {
    LandThrownItem();
    return;
  }
  foundry.throw_vspeed = static_cast<int16_t>(foundry.throw_vspeed + 2);
  item.y = static_cast<int16_t>(item.y + foundry.throw_vspeed);
  foundry.throw_spin = (foundry.throw_spin + 1) & 3;
  const uint8_t* spin = foundry.selected_gag == GAG_SLIDE_ITEM ? SlideItemSpin : SlowItemSpin;
  item.seg = gag_pictures[spin[foundry.throw_spin]];
  if (item.x < 0) {
    item.x = static_cast<int16_t>(item.x + 320);
    foundry.throw_room--;
  } else if (item.x >= 320) {
    item.x = static_cast<int16_t>(item.x - 320);
    foundry.throw_room++;
  }
  if (foundry.throw_room == foundry.current_room) BlitMasked(item);
}

void DrawSelectedGagIcon() {
  if (foundry.selected_gag < 1) return;
  foundry.icon_sprite.seg = gag_icons[foundry.selected_gag - 1];
  BlitOpaque(foundry.icon_sprite);
}

}  // namespace foundry

// The boomerang (gag 10): out fast, a dip at the turn, back ever faster.
#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/creatures.h"
#include "foundry/foundry_state.h"
#include "foundry/gags.h"
#include "foundry/moving_gags.h"

namespace foundry {

namespace {

// Throws the boomerang and moves it one frame per call, with the shared extra_sprite as its
// record. The speed starts at 14 and drops by 2 a frame, so once it is negative the same addition
// brings the boomerang back. Each update settles the room first, then the wall test, and draws and
// tests hits only in the hero's room. Clearing current_action ends the flight.
constexpr int16_t BOOMERANG_THROW_SPEED = 14;
constexpr int16_t BOOMERANG_GONE_SPEED = -26;

bool InMap(int room) { return room >= 0 && room < ROOMS; }

}  // namespace

void StartBoomerang() {
  const SpriteRecord& hero = foundry.hero_sprite;
  foundry.current_action = GAG_BOOMERANG;
  foundry.selected_gag = GAG_NONE;
  foundry.boomerang_speed = BOOMERANG_THROW_SPEED;
  // The record takes y before x.
  foundry.extra_sprite = {static_cast<int16_t>(hero.y + 8),
                          static_cast<int16_t>(foundry.walk_state >= 0 ? hero.x + 24 : hero.x),
                          2,
                          8,
                          gag_pictures[BOOMERANG_PICTURE],
                          64};
  foundry.boomerang_dir = foundry.walk_state;
  foundry.boomerang_room = foundry.current_room;
}

void UpdateBoomerang() {
  SpriteRecord& boomerang = foundry.extra_sprite;
  const int16_t s = foundry.boomerang_speed;
  boomerang.x = static_cast<int16_t>(boomerang.x + (foundry.boomerang_dir >= 0 ? s : -s));
  // A signed copy, so a step left out of room 0 gives -1, which InMap rejects before RoomCell is
  // asked. Going right, 318 + 12 = 330 becomes 10 in the next room.
  int room = foundry.boomerang_room;
  if (boomerang.x < 0) {
    room--;
    boomerang.x = static_cast<int16_t>(boomerang.x + 320);
  } else if (boomerang.x >= 320) {
    room++;
    boomerang.x = static_cast<int16_t>(boomerang.x - 320);
  }
  foundry.boomerang_room = static_cast<uint16_t>(room);
  // Past either end of the map there is no cell to fly through: it is gone.
  if (!InMap(room)) {
    foundry.current_action = 0;
    return;
  }
  const int row = boomerang.y >= 110 ? LOWER_ROW : UPPER_ROW;
  if (IsExactWall(RoomCell(room, row, Column(boomerang.x)))) {
    foundry.current_action = 0;
    return;
  }
  if (s == 2) boomerang.y = static_cast<int16_t>(boomerang.y + 2);
  if (s == 1 || s == 3 || s == 4) boomerang.y = static_cast<int16_t>(boomerang.y + 1);
  foundry.boomerang_speed = static_cast<int16_t>(s - 2);
  if (foundry.boomerang_room != foundry.current_room) {
    // The speed reaches -26 after 20 frames; a boomerang still in another room by then is given
    // up.
    if (foundry.boomerang_speed <= BOOMERANG_GONE_SPEED) foundry.current_action = 0;
    return;
  }
  BlitMasked(boomerang);
  SpriteRecord& hero = foundry.hero_sprite;
  // The speed is already lowered here: it is 12 on the first frame, so the thrower can be hit from
  // the second on, at 10. A jumping hero lets it pass.
  if (foundry.boomerang_speed < 12 && !foundry.jump_active &&
      TestOverlapNarrow(hero.x, boomerang.x, hero.y, boomerang.y)) {
    foundry.hero_stunned = 1;
    foundry.walk_update_off = 1;
    foundry.stun_start = tick_count;
    AmuseRoomCreatureLater(GAG_BOOMERANG);
    foundry.current_action = 0;
    return;
  }
  RoomCreatureRecord& creature = foundry.RoomCreature[foundry.current_room];
  if (creature.frames != NO_CREATURE && TestOverlapNarrow(creature.x, boomerang.x, creature.y, boomerang.y)) {
    creature.state = -1;
    foundry.creature_stun_time = tick_count;
    foundry.current_action = 0;
  }
}

}  // namespace foundry

// The boomerang (gag 10): out fast, a dip at the turn, back ever faster.
#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/creatures.h"
#include "foundry/gags.h"
#include "foundry/level_state.h"
#include "foundry/moving_gags.h"

namespace {

constexpr int16_t BOOMERANG_THROW_SPEED = 14;
constexpr int16_t BOOMERANG_GONE_SPEED = -26;

bool InMap(int room) { return room >= 0 && room < ROOMS; }

}  // namespace

void StartBoomerang() {
  const SpriteRecord& hero = level.hero_sprite;
  level.current_action = GAG_BOOMERANG;
  level.selected_gag = GAG_NONE;
  level.boomerang_speed = BOOMERANG_THROW_SPEED;
  level.extra_sprite = {static_cast<int16_t>(hero.y + 8),
                        static_cast<int16_t>(level.walk_state >= 0 ? hero.x + 24 : hero.x),
                        2,
                        8,
                        gag_pictures[BOOMERANG_PICTURE],
                        64};
  level.boomerang_dir = level.walk_state;
  level.boomerang_room = level.current_room;
}

void UpdateBoomerang() {
  SpriteRecord& boomerang = level.extra_sprite;
  const int16_t s = level.boomerang_speed;
  boomerang.x = static_cast<int16_t>(boomerang.x + (level.boomerang_dir >= 0 ? s : -s));
  int room = level.boomerang_room;
  if (boomerang.x < 0) {
    room--;
    boomerang.x = static_cast<int16_t>(boomerang.x + 320);
  } else if (boomerang.x >= 320) {
    room++;
    boomerang.x = static_cast<int16_t>(boomerang.x - 320);
  }
  level.boomerang_room = static_cast<uint16_t>(room);
  // Past either end of the map there is no cell to fly through: it is gone.
  if (!InMap(room)) {
    level.current_action = 0;
    return;
  }
  const int row = boomerang.y >= 110 ? LOWER_ROW : UPPER_ROW;
  if (IsExactWall(RoomCell(room, row, Column(boomerang.x)))) {
    level.current_action = 0;
    return;
  }
  if (s == 2) boomerang.y = static_cast<int16_t>(boomerang.y + 2);
  if (s == 1 || s == 3 || s == 4) boomerang.y = static_cast<int16_t>(boomerang.y + 1);
  level.boomerang_speed = static_cast<int16_t>(s - 2);
  if (level.boomerang_room != level.current_room) {
    if (level.boomerang_speed <= BOOMERANG_GONE_SPEED) level.current_action = 0;
    return;
  }
  BlitMasked(boomerang);
  SpriteRecord& hero = level.hero_sprite;
  if (level.boomerang_speed < 12 && !level.jump_active &&
      TestOverlapNarrow(hero.x, boomerang.x, hero.y, boomerang.y)) {
    level.hero_stunned = 1;
    level.walk_update_off = 1;
    level.stun_start = tick_count;
    AmuseRoomCreatureLater(GAG_BOOMERANG);
    level.current_action = 0;
    return;
  }
  RoomCreatureRecord& creature = level.RoomCreature[level.current_room];
  if (creature.frames != NO_CREATURE &&
      TestOverlapNarrow(creature.x, boomerang.x, creature.y, boomerang.y)) {
    creature.state = -1;
    level.creature_stun_time = tick_count;
    level.current_action = 0;
  }
}

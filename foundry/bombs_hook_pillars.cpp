/*
 * Runs the bomb, the swinging hook and the pillars of the foundry rooms. StartBomb and StartHook
 * only set a state; UpdateBomb and UpdateHook then advance it by one step a call and draw what is
 * visible. All state lives in the shared foundry record, and times are kept as tick_count marks. A
 * bomb falls, blasts and is used up, while a grabbed hook takes the hero from its swing through
 * room 5 into room 6.
 */
#include "foundry/bombs_hook_pillars.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/opaque_blit.h"
#include "foundry/creatures.h"
#include "foundry/foundry_state.h"
#include "foundry/hero.h"
#include "foundry/room_display.h"
#include "platform/platform.h"

namespace foundry {

// Entries 3, 7, 8 and 9 start a bomb and entry 4 the hook.
const UpSpecial UpSpecialTable[ROOMS] = {
    DoNoUpSpecial, DoNoUpSpecial, DoNoUpSpecial, StartBomb, StartHook,     DoNoUpSpecial,
    DoNoUpSpecial, StartBomb,     StartBomb,     StartBomb, DoNoUpSpecial,
};

// All sixteen colours map to one value, so the picture turns uniform without being redrawn; the
// last byte is the border, 0 in both tables.
const uint8_t FlashPalette[17] = {0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17,
                                  0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x17, 0x00};
const uint8_t NormalPalette[17] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10,
                                   0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x00};

namespace {

constexpr int16_t BombFallTable[8] = {13, 19, 28, 41, 56, 74, 96, 120};
constexpr int BOMB_FALL_FRAMES = 7;
constexpr int16_t BOMB_REST_Y = 10;
constexpr int16_t BLAST_Y = 120;
constexpr int16_t BLAST_TICKS = 128;

struct HookStep {
  int8_t dx;
  int8_t dy;
};
// Each step is relative to the last position, so a swing has to begin at HOOK_START_X,
// HOOK_START_Y. The steps add up to 67 across and 75 down, from (248, -76) to (315, -1).
constexpr HookStep HookPath[33] = {
    {-2, 42}, {-2, 7}, {-1, -2}, {-1, -7}, {0, -3}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 3}, {0, 2},
    {-1, 1},  {1, -1}, {0, -1},  {0, -3},  {0, -2}, {1, 0},  {1, 0}, {1, 1}, {1, 1}, {2, 2}, {3, 2},
    {4, 3},   {4, 3},  {5, 3},   {5, 3},   {5, 3},  {5, 3},  {6, 3}, {7, 3}, {7, 3}, {7, 3}, {7, 3},
};
constexpr uint16_t HOOK_PATH_STEPS = 33;
constexpr int16_t HOOK_START_X = 248;
constexpr int16_t HOOK_START_Y = -76;
constexpr int16_t HOOK_WAIT_TICKS = 128;
constexpr int16_t HOOK_RIDE_END_X = 320;

void SetPalette(const uint8_t* palette) { pc::BiosSetAllPalette(palette); }

// Picture, height and mask offset must change together. For a width of 4 bytes the mask lies at 4
// x 4 x 24 = 0x180 in the blast and 4 x 4 x 40 = 0x280 in the bomb.
void TakeBlastPicture(bool blast) {
  SpriteRecord& bomb = foundry.bomb_sprite;
  bomb.seg = gag_pictures[blast ? BLAST_PICTURE : BOMB_PICTURE];
  bomb.h = blast ? 24 : 40;
  bomb.mask_off = blast ? 0x180 : 0x280;
}

// The end of a blast: a lower-floor creature within it hides until the
// hero leaves the room; a hero within it is stunned.
void ApplyBlast() {
  const uint16_t room = foundry.bomb_room;
  const int16_t bomb_x = foundry.BombXTable[room];
  foundry.bomb_state = 0;
  TakeBlastPicture(false);
  foundry.flash_step = 0;
  RoomCreatureRecord& creature = foundry.RoomCreature[room];
  if (creature.frames != NO_CREATURE && TestOverlapWide(bomb_x, creature.x, BLAST_Y, creature.y)) {
    // UpdateBomb takes 0 here as no blasted room, which fits UpSpecialTable, where room 0 starts
    // no bomb.
    foundry.blasted_room = room;
    // Saved before the overwrite below, for UpdateBomb to put back.
    foundry.blasted_frames = creature.frames;
    creature.frames = NO_CREATURE;
  }
  SpriteRecord& hero = foundry.hero_sprite;
  if (TestOverlapWide(bomb_x, hero.x, BLAST_Y, hero.y)) {
    uint16_t& last = foundry.LastGagByRoom[room];
    // The creature's state rises only if it is not negative, the creature is off the upper floor
    // and the room's last gag was not already the bomb.
    if (creature.state >= 0 && creature.y != UPPER_FLOOR_Y && last != AMUSE_BY_BOMB) {
      last = AMUSE_BY_BOMB;
      creature.state = static_cast<int16_t>(creature.state + AMUSE_STEP);
    }
    foundry.hero_stunned = 1;
    foundry.walk_update_off = 1;
    foundry.stun_start = tick_count;
  }
  foundry.BombXTable[room] = -1;  // used up
  foundry.bomb_sprite.y = BOMB_REST_Y;
  foundry.bomb_sprite.h = 40;
  // Needed when the blast ends on the call right after the white one.
  SetPalette(NormalPalette);
}

void DrawHangingHero() {
  const SpriteRecord& hook = foundry.hook_sprite;
  foundry.extra_sprite = {
      static_cast<int16_t>(hook.y + 87), static_cast<int16_t>(hook.x + 4), 2, 8, gag_pictures[GRIP_PICTURE], 0x40};
  BlitMasked(foundry.extra_sprite);
  SpriteRecord& hero = foundry.hero_sprite;
  // The hero's position follows the hook's on every draw: a hook at (315, -1) puts him at (309,
  // 92).
  hero.x = static_cast<int16_t>(hook.x - 6);
  hero.y = static_cast<int16_t>(hook.y + 93);
  SetHeroPicture(37);
  BlitMasked(hero);
}

void PlaceHook(int16_t x, int16_t y) {
  foundry.hook_sprite.x = x;
  foundry.hook_sprite.y = y;
}

void SwingHook() {
  SpriteRecord& hook = foundry.hook_sprite;
  if (foundry.hook_step < HOOK_PATH_STEPS) {
    const HookStep& step = HookPath[foundry.hook_step];
    PlaceHook(static_cast<int16_t>(hook.x + step.dx), static_cast<int16_t>(hook.y + step.dy));
    BlitMaskedClipTop(hook);
    foundry.hook_step++;
    if (foundry.hook_grabbed) DrawHangingHero();
    return;
  }
  // After the path, the next swing at three seconds from the last.
  if (static_cast<int8_t>(static_cast<uint16_t>(tick_count - foundry.hook_time) >> 8) <= 2) return;
  // Reached when the high byte of the elapsed count is 3 or more: 767 ticks still wait, 768 go on.
  foundry.hook_time = tick_count;
  foundry.hook_step = 0;
  if (!foundry.hook_grabbed) {
    PlaceHook(HOOK_START_X, HOOK_START_Y);
    return;
  }
  // State 3 and room 5 belong together, since UpdateHook carries the hero only while that room is
  // current.
  foundry.hook_state = 3;
  ResetCreatureOnLeave(4);
  foundry.current_room = 5;
  PrepareRoomFrame();
  PlaceHook(0, -24);
  foundry.floor_check_off = 0;
}

// Through room 5 to the upper floor of room 6.
void CarryHero() {
  SpriteRecord& hook = foundry.hook_sprite;
  DrawHangingHero();
  // From x 0 at 4 a call, the ride ends on the 80th call.
  hook.x = static_cast<int16_t>(hook.x + 4);
  if (hook.x < HOOK_RIDE_END_X) return;
  foundry.fall_state = 2;
  foundry.hook_grabbed = 0;
  foundry.input_locked = 0;
  foundry.hero_draw_off = 0;
  // State 4 is final in this code: UpdateHook just draws the hook in room 5, and StartHook acts
  // only from state 0.
  foundry.hook_state = 4;
  PlaceHook(44, -58);
  foundry.hero_sprite.x = 44;
  foundry.hero_sprite.y = UPPER_FLOOR_Y;
  foundry.current_room = 6;
  EndCreatureFlight();
  PrepareRoomFrame();
}

}  // namespace

void DoNoUpSpecial() {}

void StartBomb() {
  // There is one bomb state for all rooms, so a second bomb cannot start until the first has
  // finished. A negative x means no bomb, or one used up.
  if (foundry.BombXTable[foundry.current_room] < 0 || foundry.bomb_state != 0) return;
  foundry.bomb_room = foundry.current_room;
  foundry.bomb_state = 1;
  foundry.bomb_fall_step = 0;
}

void UpdateBomb() {
  // This has to precede the return on a negative bomb_x, or entering a room without a bomb would
  // leave the creature hidden.
  if (foundry.blasted_room != 0 && foundry.current_room != foundry.blasted_room) {
    foundry.RoomCreature[foundry.blasted_room].frames = foundry.blasted_frames;
    foundry.blasted_room = 0;
  }
  // A started bomb keeps to its own room, so it goes on falling and blasting after the hero
  // leaves; only its drawing stops.
  const uint16_t room = foundry.bomb_state != 0 ? foundry.bomb_room : foundry.current_room;
  const int16_t bomb_x = foundry.BombXTable[room];
  if (bomb_x < 0) return;
  SpriteRecord& bomb = foundry.bomb_sprite;
  const bool shown = foundry.current_room == foundry.bomb_room;
  switch (foundry.bomb_state) {
    case 0:
      bomb.x = bomb_x;
      bomb.y = BOMB_REST_Y;
      BlitMasked(bomb);
      return;
    case 1:
      // Seven calls show heights 13 to 96, and the eighth sets BLAST_Y and begins the blast.
      if (foundry.bomb_fall_step < BOMB_FALL_FRAMES) {
        bomb.y = BombFallTable[foundry.bomb_fall_step];
        foundry.bomb_fall_step++;
        bomb.x = bomb_x;
        if (shown) BlitMasked(bomb);
        return;
      }
      bomb.y = BLAST_Y;
      TakeBlastPicture(true);
      if (shown) BlitMasked(bomb);
      foundry.bomb_state = 2;
      foundry.blast_start = tick_count;
      return;
    default:
      if (static_cast<int16_t>(tick_count - foundry.blast_start) >= BLAST_TICKS) {
        ApplyBlast();
        return;
      }
      bomb.y = BLAST_Y;
      // The whole screen white for one frame.
      if (foundry.flash_step == 0) {
        // The palette change does not depend on shown, so the flash is also seen from another
        // room.
        SetPalette(FlashPalette);
        foundry.flash_step = 1;
      } else if (foundry.flash_step == 1) {
        SetPalette(NormalPalette);
        foundry.flash_step = 2;
      }
      if (shown) BlitMasked(bomb);
      return;
  }
}

void StartHook() {
  if (foundry.hook_state != 0) return;
  foundry.hook_state = 1;
  foundry.hook_time = tick_count;
  PlaceHook(HOOK_START_X, HOOK_START_Y);
}

void UpdateHook() {
  switch (foundry.hook_state) {
    case 1:
      if (foundry.current_room < 4) return;  // paused in rooms 0-3
      // hook_time is not moved during the pause, so after a long stay in rooms 0-3 the wait is
      // already over.
      if (static_cast<int16_t>(tick_count - foundry.hook_time) >= HOOK_WAIT_TICKS) foundry.hook_state = 2;
      return;
    case 2:
      if (foundry.current_room < 4) return;
      SwingHook();
      return;
    case 3:
    case 4:
      if (foundry.current_room != 5) return;
      // Drawn before CarryHero, which puts the grip and the hero over it and then moves the hook
      // for the next call.
      BlitMaskedClipTop(foundry.hook_sprite);
      if (foundry.hook_state == 3) CarryHero();
      return;
    default: return;
  }
}

void DrawPillars() {
  const int16_t* pillars = RoomFixtureTable[foundry.current_room].pillar_x;
  // A negative first entry means no pillars at all, so a room with pillars must fill slot 0; later
  // slots may be empty one by one.
  if (pillars[0] < 0) return;
  for (int k = 0; k < 3; k++) {
    if (pillars[k] < 0) continue;
    foundry.pillar_sprite.x = pillars[k];
    BlitOpaqueTrimmed(foundry.pillar_sprite);
  }
}

}  // namespace foundry

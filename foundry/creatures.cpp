/*
 * Moves and draws the current room's creature one frame at a time and handles its catching the
 * hero. The creature's state picks the behaviour: 0 patrols, below 0 is stunned, 1 to 16 is amused
 * and anything higher flies away. Drawing goes through one shared sprite, and the stun, the
 * amusement and the flight keep their timers and progress in the foundry state rather than in the
 * creature's record. A flight under way blocks the catch, and leaving the room then removes the
 * creature.
 */
#include "foundry/creatures.h"

#include <cstdlib>

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/pages.h"
#include "common/song.h"
#include "foundry/foundry_state.h"
#include "foundry/room_display.h"
#include "foundry/strikes_and_endings.h"

namespace foundry {

namespace {

// Sideways offsets in pixels, one a frame. The last entry, 1, runs on evenly into entry 9, a 0,
// where the repeat begins.
constexpr int8_t BalloonWobble[35] = {0,  1,  2,  3,  4, 4, 3, 2, 1, 0, 0, -1, -2, -3, -4, -5, -6, -5,
                                      -4, -3, -2, -1, 0, 0, 1, 2, 3, 4, 5, 6,  5,  4,  3,  2,  1};
constexpr uint16_t WOBBLE_REPEAT_FROM = 9;

// Pictures of a creature's frame table.
constexpr int WALK_LEFT_PICTURES = 8;
constexpr int STUNNED_PICTURE = 20;
constexpr int LEAVING_PICTURE = 24;
constexpr int BALLOON_PICTURE = 25;

void DrawCreature(const RoomCreatureRecord& creature, int picture, int16_t x, int16_t y) {
  SpriteRecord& sprite = foundry.creature_sprite;
  sprite.seg = creature_pictures[creature.frames + picture];
  sprite.x = x;
  sprite.y = y;
  BlitMasked(sprite);
}

void Patrol(RoomCreatureRecord& creature) {
  int16_t n = static_cast<int16_t>(creature.x + creature.dx);
  int picture;
  if (creature.dx >= 0) {
    if (n >= creature.right_x) {
      // With right_x 256, dx 4 and x 252, n is 256, so dx becomes -4 and x stays 252. The walk
      // right stops short of its bound, while the walk left may stand on left_x itself.
      creature.dx = static_cast<int16_t>(-creature.dx);
      n = creature.x;  // stands still this frame and turns
    }
    if (n >= 304) n = 304;
    picture = creature.walk_frame;
  } else {
    if (n < creature.left_x) {
      creature.dx = static_cast<int16_t>(-creature.dx);
      n = creature.x;
    }
    if (n <= 0) n = 0;
    picture = WALK_LEFT_PICTURES + creature.walk_frame;
  }
  creature.x = n;
  creature.walk_frame = (creature.walk_frame + 1) & 7;
  DrawCreature(creature, picture, creature.x, creature.y);
  // Turns at floor items, walls and pits: going right it looks under x + 16.
  int column = static_cast<uint16_t>(creature.x) >> 3;
  // A turn at a bound has already changed dx, so this looks to the side the creature walks next,
  // not the one its picture faces.
  if (creature.dx >= 0) column += 2;
  const int row = creature.y >= 55 ? LOWER_ROW : UPPER_ROW;
  const uint16_t cell = RoomCell(foundry.current_room, row, column);
  if (cell & (CELL_FLOOR_ITEM | CELL_PIT)) {
    // Two steps back, the first undoing this frame's move: going from 140 to 144 with dx 4, x ends
    // at 136. The picture was already drawn at 144, so the jump shows on the next frame.
    int x = creature.x - 2 * creature.dx;
    creature.x = static_cast<int16_t>(x < 0 ? 0 : x > 320 ? 320 : x);
    creature.dx = static_cast<int16_t>(-creature.dx);
  }
}

void ShowStunned(RoomCreatureRecord& creature) {
  DrawCreature(creature, STUNNED_PICTURE, creature.x, creature.y);
  // The signed high byte counts units of 256 ticks: 1535 ticks give 5 and the stun goes on, 1536
  // give 6 and it ends.
  const int8_t seconds = static_cast<int8_t>(static_cast<uint16_t>(tick_count - foundry.creature_stun_time) >> 8);
  if (seconds > 5) creature.state = 0;
}

// Two pictures in turn, standing: the first until `first` ticks, the second
// until `cycle`, then the cycle starts again.
void ShowAmused(RoomCreatureRecord& creature) {
  const int16_t t = static_cast<int16_t>(tick_count - foundry.anim_timer);
  int p, q, first, cycle;
  if (creature.state <= 5) {
    const bool hero_right = foundry.hero_sprite.x >= creature.x;
    p = hero_right ? 16 : 18;
    q = p + 1;
    first = 64;
    cycle = 96;
  } else {
    p = creature.state <= 10 ? 20 : 22;
    q = p + 1;
    first = 100;
    cycle = 200;
  }
  // The second picture still shows on the frame that restarts the timer: for states up to 5, t =
  // 97 draws q and sets the timer afresh.
  int picture = t <= first ? p : q;
  if (t > cycle) foundry.anim_timer = tick_count;
  DrawCreature(creature, picture, creature.x, creature.y);
}

void FlyAway(RoomCreatureRecord& creature) {
  // A flying_y of 0 means that no flight has begun, so the end of a flight must put it back to 0
  // for the next one to take its own height and room.
  if (foundry.flying_y == 0) {
    foundry.flying_creature = foundry.current_room;
    foundry.flying_y = creature.y;
  }
  DrawCreature(creature, LEAVING_PICTURE, creature.x, creature.y);
  foundry.flying_y = static_cast<int16_t>(foundry.flying_y - 2);
  if (foundry.flying_y <= 0) {
    creature.frames = NO_CREATURE;  // gone for good
    foundry.wobble_index = 0;
    foundry.flying_y = 0;
    return;
  }
  DrawCreature(creature, BALLOON_PICTURE, static_cast<int16_t>(creature.x + BalloonWobble[foundry.wobble_index]),
               foundry.flying_y);
  // Wraps to 9 and not to 0, so the index stays nonzero from the first balloon frame to the last.
  // CheckCreatureCatch and EndCreatureFlight read it as the sign of a flight.
  foundry.wobble_index++;
  if (foundry.wobble_index == sizeof BalloonWobble) foundry.wobble_index = WOBBLE_REPEAT_FROM;
}

void CatchHero() {
  SpriteRecord& hero = foundry.hero_sprite;
  hero.x = 16;
  foundry.walk_state = 0;
  // A catch while hanging ends the hang as Down would: the floor check on.
  if (foundry.current_action == GAG_HANG) foundry.floor_check_off = 0;
  foundry.current_action = 0;
  foundry.walk_update_off = foundry.input_locked = foundry.reversed_walk = foundry.hero_draw_off = 0;
  foundry.throw_phase = 0;
  foundry.gag_start_tick = 0;
  // Taken before current_room changes below, so the reset reaches the creature that made the catch
  // and not one in the restart room.
  RoomCreatureRecord& creature = foundry.RoomCreature[foundry.current_room];
  if (creature.state != -1) creature.state = 0;
  foundry.current_room = foundry.current_room >= 6 ? 6 : 0;
  ShowStrikeScreen();
  foundry.strike_total = static_cast<int8_t>(foundry.strike_total + 1);
  ShowStrikeScreenOrEnd();
  foundry.selected_gag = GAG_NONE;
  hero.y = LOWER_FLOOR_Y;
  foundry.hero_stunned = 0;
  foundry.fall_state = 0;
  foundry.dip_state = 0;
  foundry.jump_active = 0;
  PrepareRoomFrame();
  CopyWorkBufferToPage();
  song_silenced = 1;
  ScrollToBackPage();
  if (!foundry.sound_off) song_silenced = 0;
}

}  // namespace

void UpdateRoomCreature() {
  RoomCreatureRecord& creature = foundry.RoomCreature[foundry.current_room];
  if (creature.frames == NO_CREATURE) return;
  if (creature.state == 0) {
    Patrol(creature);
  } else if (creature.state < 0) {
    ShowStunned(creature);
  } else if (creature.state <= 16) {
    ShowAmused(creature);
  } else {
    FlyAway(creature);
  }
}

void CheckCreatureCatch() {
  if (foundry.hidden_state != 0 || foundry.no_catch != 0) return;
  const RoomCreatureRecord& creature = foundry.RoomCreature[foundry.current_room];
  if (creature.frames == NO_CREATURE) return;
  if (!TestCreatureTouch(creature.x, foundry.hero_sprite.x, creature.y, foundry.hero_sprite.y)) return;
  if (foundry.wobble_index != 0) return;
  CatchHero();
}

bool TestCreatureTouch(int16_t a_x, int16_t b_x, int16_t a_y, int16_t b_y) {
  return std::abs(a_x - b_x) <= 12 && std::abs(a_y - b_y) < 24;
}

bool TestOverlapWide(int16_t a_x, int16_t b_x, int16_t a_y, int16_t b_y) {
  return std::abs(a_x - b_x) <= 24 && std::abs(a_y - b_y) < 24;
}

bool TestOverlapNarrow(int16_t a_x, int16_t b_x, int16_t a_y, int16_t b_y) {
  // With a_x at 100, b_x passes from 92 to 124: 8 to the left, 24 to the right.
  const bool across = (a_x <= b_x && b_x <= a_x + 24) || (b_x < a_x && a_x <= b_x + 8);
  return across && std::abs(a_y - b_y) < 24;
}

void ResetCreatureOnLeave(uint16_t room) {
  // Amusement and a flight not yet begun are forgotten; a stun stays.
  if (foundry.RoomCreature[room].state != -1) foundry.RoomCreature[room].state = 0;
  EndCreatureFlight();
}

void EndCreatureFlight() {
  if (foundry.wobble_index == 0) return;
  foundry.RoomCreature[foundry.flying_creature].frames = NO_CREATURE;
  foundry.wobble_index = 0;
  foundry.flying_y = 0;
}

}  // namespace foundry

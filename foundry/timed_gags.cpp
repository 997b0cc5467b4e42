#include "foundry/timed_gags.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/creatures.h"
#include "foundry/elevators_and_falls.h"
#include "foundry/gags.h"
#include "foundry/hero.h"
#include "foundry/room_display.h"

namespace {

struct BlastFrame {
  const uint8_t* hero;
  const uint8_t* overlay;
};
const BlastFrame BlastFrames[4] = {
    {hero_pictures[17], gag_pictures[BLAST_PICTURE]},
    {hero_pictures[20], hero_pictures[38]},
    {hero_pictures[21], hero_pictures[38]},
    {hero_pictures[22], hero_pictures[38]},
};
constexpr uint16_t BLAST_REPEATS = 8;

constexpr uint16_t HIDE_FRAMES = 135;
constexpr uint16_t HIDE_ENTRY_STEPS = 5;
constexpr uint8_t sink_pictures[HIDE_ENTRY_STEPS] = {39, 39, 40, 41, 42};

constexpr uint8_t SlideFrames[10] = {20, 21, 22, 20, 21, 22, 20, 21, 22, 20};

struct PathStep {
  uint8_t picture;
  int8_t dx;
  int8_t dy;
};
constexpr PathStep ScriptedMovePath[40] = {
    {47, 0, -8},  {47, 0, -3}, {47, 0, -2}, {47, 0, -1}, {47, 0, 0},  {47, 0, 1},  {47, 0, 2},
    {47, 0, 3},   {47, 0, 4},  {47, 0, 5},  {47, 0, 6},  {47, 0, 7},  {48, 1, -3}, {47, 1, -2},
    {48, 1, -1},  {47, 1, 0},  {48, 1, 1},  {47, 1, 2},  {48, 1, 3},  {47, 1, 0},  {48, 0, 0},
    {47, 0, 0},   {48, -1, 1}, {47, -2, 1}, {48, -3, 0}, {47, -4, 1}, {48, -3, 0}, {47, -2, 0},
    {48, -1, -1}, {47, 0, -1}, {48, 1, -1}, {47, 2, -1}, {48, 3, 0},  {47, 4, -1}, {48, 2, 0},
    {47, 1, 0},   {48, 1, 1},  {47, 1, 0},  {48, 1, 1},  {47, 0, 1},
};
constexpr uint16_t SCRIPT_STEPS = 40;
constexpr uint16_t SCRIPT_REPEAT_FROM = 22;
constexpr uint16_t SCRIPT_PASSES = 5;

// The high byte of the tick difference reaching n, read unsigned: a stamp
// more than 128 seconds old has passed too.
bool SecondsPassed(Tick since, uint8_t seconds) { return static_cast<uint16_t>(tick_count - since) >> 8 >= seconds; }

int16_t FloorY(int16_t y) { return y >= 100 ? LOWER_FLOOR_Y : UPPER_FLOOR_Y; }

// The slide leaves a room at its edge, as walking does.
void SlideIntoRoom(int room, int16_t x) {
  ResetCreatureOnLeave(level.current_room);
  level.current_room = static_cast<uint16_t>(room);
  PrepareRoomFrame();
  UpdateElevator();
  level.hero_sprite.x = x;
}

}  // namespace

void StartBlastGag() {
  level.current_action = GAG_BLAST;
  level.selected_gag = GAG_NONE;
  level.blast_step = 0;
  level.walk_update_off = level.input_locked = level.hero_draw_off = 1;
  AmuseRoomCreature(GAG_BLAST);
}

void UpdateBlastGag() {
  if (level.blast_step == 4) {
    level.blast_repeat++;
    if (level.blast_repeat < BLAST_REPEATS) {
      level.blast_step = 1;
    } else {
      level.blast_repeat = 0;
      level.selected_gag = GAG_NONE;
      level.current_action = 0;
      level.blast_step = 0;
      level.hero_draw_off = level.walk_update_off = level.input_locked = 0;
      SetHeroPicture(17);
      return;
    }
  }
  const BlastFrame& frame = BlastFrames[level.blast_step];
  level.hero_sprite.seg = frame.hero;
  BlitMasked(level.hero_sprite);
  level.hero_sprite.seg = frame.overlay;
  BlitMasked(level.hero_sprite);
  level.blast_step++;
}

void StartHide() {
  level.hidden_state = 1;
  level.current_action = GAG_HIDE;
  level.hide_time = HIDE_FRAMES;
  level.selected_gag = GAG_NONE;
}

void UpdateHide() {
  if (level.hide_step < HIDE_ENTRY_STEPS) {
    SetHeroPicture(sink_pictures[level.hide_step]);
    level.hide_step++;
    return;
  }
  level.selected_gag = GAG_NONE;
  level.hide_time--;
  if (level.hide_time > 0) {
    level.hero_sprite.seg = blank_picture.data();
    return;
  }
  level.hide_step = 0;
  level.current_action = 0;
  level.hidden_state = 2;  // the frame loop skips the next catch test
  SetHeroPicture(level.walk_state < 0 ? 18 : level.walk_state > 0 ? 16 : 17);
  level.selected_gag = GAG_NONE;
}

void StartReversal() {
  if (level.reversed_walk == 1) return;
  level.reversed_walk = 1;
  level.reversal_start = tick_count;
  level.reversal_active = 1;
  level.hero_speed = static_cast<int16_t>(-level.hero_speed);
  AmuseRoomCreature(AMUSE_BY_REVERSAL);
}

void UpdateReversalTimer() {
  if (!SecondsPassed(level.reversal_start, 5)) return;
  level.reversal_active = 0;
  level.reversed_walk = 0;
  level.selected_gag = GAG_NONE;  // whatever gag is in hand by then
  level.hero_speed = 0;
  level.walk_state = 0;
}

void StartExtraPose() {
  level.gag_start_tick = tick_count;
  level.current_action = GAG_EXTRA_POSE;
  level.input_locked = level.hero_draw_off = level.walk_update_off = 1;
  AmuseRoomCreature(GAG_EXTRA_POSE);
}

void UpdateExtraPose() {
  if (SecondsPassed(level.gag_start_tick, 5)) {
    level.current_action = 0;
    level.hero_draw_off = level.input_locked = level.walk_update_off = 0;
    level.selected_gag = GAG_NONE;
    return;
  }
  SetHeroPicture(17);
  BlitMasked(level.hero_sprite);
  level.extra_sprite = {level.hero_sprite.y,
                        static_cast<int16_t>(level.hero_sprite.x + 8),
                        2,
                        16,
                        gag_pictures[POSE_OVERLAY_PICTURE],
                        128};
  BlitMasked(level.extra_sprite);
}

void StartScriptedMove() {
  level.current_action = GAG_SCRIPTED_MOVE;
  level.script_step = 0;
  level.script_repeat = 0;
  level.walk_update_off = level.input_locked = 1;
  AmuseRoomCreature(GAG_SCRIPTED_MOVE);
}

void UpdateScriptedMove() {
  SpriteRecord& hero = level.hero_sprite;
  if (level.script_step == SCRIPT_STEPS) {
    level.script_repeat++;
    if (level.script_repeat < SCRIPT_PASSES) {
      level.script_step = SCRIPT_REPEAT_FROM;
    } else {
      level.selected_gag = GAG_NONE;
      level.current_action = 0;
      level.script_repeat = 0;
      level.script_step = 0;
      level.input_locked = level.walk_update_off = 0;
      hero.x = static_cast<int16_t>(hero.x - 8);
      hero.y = FloorY(hero.y);
      return;
    }
  }
  const PathStep& step = ScriptedMovePath[level.script_step];
  SetHeroPicture(step.picture);
  hero.x = static_cast<int16_t>(hero.x + step.dx);
  hero.y = static_cast<int16_t>(hero.y + step.dy);
  level.script_step++;
}

void UpdateSlide() {
  int16_t s = level.slide_speed;
  if (s <= 0) {
    level.current_action = 0;
    level.input_locked = 0;
    return;
  }
  if (level.walk_state < 0) {
    s = static_cast<int16_t>(-s);
  } else {
    level.walk_state = 1;
  }
  SpriteRecord& hero = level.hero_sprite;
  hero.x = static_cast<int16_t>(hero.x + s);
  level.hero_speed = s;
  const uint16_t room = level.current_room;
  if (hero.x >= 304) {
    if (room == 4 || room == 10) return;
    SlideIntoRoom(room + 1, 0);
  } else if (hero.x < -12) {
    if (room == 0 || room == 6) return;
    SlideIntoRoom(room - 1, static_cast<int16_t>(hero.x + 320));
  }
  level.slide_speed--;
  SetHeroPicture(SlideFrames[level.slide_frame]);
  level.slide_frame++;
}

void UpdateSlowWalk() {
  if (SecondsPassed(level.slow_start, 1)) {
    level.current_action = 0;
    level.input_locked = 0;
    level.hero_speed = level.walk_state >= 0 ? 4 : -4;
    return;
  }
  int16_t speed = level.walk_state > 0 ? 1 : -1;
  if (level.reversal_active != 0) speed = static_cast<int16_t>(-speed);
  level.hero_speed = speed;
}

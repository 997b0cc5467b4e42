/*
 * Runs the hero's gags and floor effects as small state machines held in the shared foundry state.
 * A start function sets the counters or tick stamp and any locks, and the matching update function
 * advances one step per call until it undoes them. The blast, hide, scripted move and slide count
 * calls, while the reversal, extra pose and slow walk compare tick_count with a stamp. The slide
 * needs slide_speed and slide_frame set before its first update, and the slow walk needs
 * slow_start. The reversal leaves current_action alone, so it can run beside another action.
 */
#include "foundry/timed_gags.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/creatures.h"
#include "foundry/elevators_and_falls.h"
#include "foundry/gags.h"
#include "foundry/hero.h"
#include "foundry/room_display.h"

namespace foundry {

namespace {

// Both pictures are drawn at the hero's position, the overlay second so that it covers the hero.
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
// Entry 0 shows once and entries 1 to 3 eight times: 1 + 3 * 8 = 25 drawn frames.
constexpr uint16_t BLAST_REPEATS = 8;

// Counted down before it is tested, so 135 gives 134 blank frames and the 135th call ends the
// hide.
constexpr uint16_t HIDE_FRAMES = 135;
constexpr uint16_t HIDE_ENTRY_STEPS = 5;
constexpr uint8_t sink_pictures[HIDE_ENTRY_STEPS] = {39, 39, 40, 41, 42};

// One entry per moving frame: a slide starting at speed 8 uses the first eight, and a starting
// speed above 10 would index past the end.
constexpr uint8_t SlideFrames[10] = {20, 21, 22, 20, 21, 22, 20, 21, 22, 20};

struct PathStep {
  uint8_t picture;
  int8_t dx;
  int8_t dy;
};
// Steps 0-21 play once and move the hero 8 right and 14 down. Steps 22-39 net 0 across and 1 down
// per pass, so five passes leave him 8 right and 19 down.
constexpr PathStep ScriptedMovePath[40] = {
    {47, 0, -8}, {47, 0, -3}, {47, 0, -2}, {47, 0, -1}, {47, 0, 0},   {47, 0, 1},  {47, 0, 2},  {47, 0, 3},
    {47, 0, 4},  {47, 0, 5},  {47, 0, 6},  {47, 0, 7},  {48, 1, -3},  {47, 1, -2}, {48, 1, -1}, {47, 1, 0},
    {48, 1, 1},  {47, 1, 2},  {48, 1, 3},  {47, 1, 0},  {48, 0, 0},   {47, 0, 0},  {48, -1, 1}, {47, -2, 1},
    {48, -3, 0}, {47, -4, 1}, {48, -3, 0}, {47, -2, 0}, {48, -1, -1}, {47, 0, -1}, {48, 1, -1}, {47, 2, -1},
    {48, 3, 0},  {47, 4, -1}, {48, 2, 0},  {47, 1, 0},  {48, 1, 1},   {47, 1, 0},  {48, 1, 1},  {47, 0, 1},
};
constexpr uint16_t SCRIPT_STEPS = 40;
constexpr uint16_t SCRIPT_REPEAT_FROM = 22;
constexpr uint16_t SCRIPT_PASSES = 5;

// The high byte of the tick difference reaching n, read unsigned: a stamp
// more than 128 seconds old has passed too (SecondsPassed reads it signed).
bool SecondsPassedUnsigned(Tick since, uint8_t seconds) {
  // The cast keeps the difference right when the counter wraps: from 65000 to 744 is 1280 ticks,
  // and 1280 >> 8 is 5.
  return static_cast<uint16_t>(tick_count - since) >> 8 >= seconds;
}

int16_t FloorY(int16_t y) { return y >= 100 ? LOWER_FLOOR_Y : UPPER_FLOOR_Y; }

// The slide leaves a room at its edge, as walking does.
void SlideIntoRoom(int room, int16_t x) {
  // Must come before current_room changes, because it resets the creature of the room being left.
  ResetCreatureOnLeave(foundry.current_room);
  foundry.current_room = static_cast<uint16_t>(room);
  PrepareRoomFrame();
  UpdateElevator();
  foundry.hero_sprite.x = x;
}

}  // namespace

void StartBlastGag() {
  foundry.current_action = GAG_BLAST;
  foundry.selected_gag = GAG_NONE;
  foundry.blast_step = 0;
  foundry.walk_update_off = foundry.input_locked = foundry.hero_draw_off = 1;
  AmuseRoomCreature(GAG_BLAST);
}

// Draws the hero itself, since hero_draw_off is set. The call that finds the last pass done
// restores picture 17 and draws nothing.
void UpdateBlastGag() {
  if (foundry.blast_step == 4) {
    foundry.blast_repeat++;
    if (foundry.blast_repeat < BLAST_REPEATS) {
      foundry.blast_step = 1;
    } else {
      foundry.blast_repeat = 0;
      foundry.selected_gag = GAG_NONE;
      foundry.current_action = 0;
      foundry.blast_step = 0;
      foundry.hero_draw_off = foundry.walk_update_off = foundry.input_locked = 0;
      SetHeroPicture(17);
      return;
    }
  }
  const BlastFrame& frame = BlastFrames[foundry.blast_step];
  foundry.hero_sprite.seg = frame.hero;
  BlitMasked(foundry.hero_sprite);
  foundry.hero_sprite.seg = frame.overlay;
  BlitMasked(foundry.hero_sprite);
  foundry.blast_step++;
}

void StartHide() {
  foundry.hidden_state = 1;
  foundry.current_action = GAG_HIDE;
  foundry.hide_time = HIDE_FRAMES;
  foundry.selected_gag = GAG_NONE;
}

void UpdateHide() {
  if (foundry.hide_step < HIDE_ENTRY_STEPS) {
    SetHeroPicture(sink_pictures[foundry.hide_step]);
    foundry.hide_step++;
    return;
  }
  // Repeated on each call after the entry pictures, so a gag picked up while hidden is lost.
  foundry.selected_gag = GAG_NONE;
  foundry.hide_time--;
  if (foundry.hide_time > 0) {
    // The hide leaves hero_draw_off alone; the blank picture is what makes him vanish.
    foundry.hero_sprite.seg = blank_picture.data();
    return;
  }
  foundry.hide_step = 0;
  foundry.current_action = 0;
  foundry.hidden_state = 2;  // the frame loop skips the next catch test
  SetHeroPicture(foundry.walk_state < 0 ? 18 : foundry.walk_state > 0 ? 16 : 17);
  foundry.selected_gag = GAG_NONE;
}

void StartReversal() {
  // A second start would negate the speed back, -4 to 4, and restart the five seconds.
  if (foundry.reversed_walk == 1) return;
  foundry.reversed_walk = 1;
  foundry.reversal_start = tick_count;
  foundry.reversal_active = 1;
  foundry.hero_speed = static_cast<int16_t>(-foundry.hero_speed);
  AmuseRoomCreature(AMUSE_BY_REVERSAL);
}

// Does not check that a reversal is running, so call it only while one is: an old stamp would stop
// the hero and empty his hand.
void UpdateReversalTimer() {
  if (!SecondsPassedUnsigned(foundry.reversal_start, 5)) return;
  foundry.reversal_active = 0;
  foundry.reversed_walk = 0;
  foundry.selected_gag = GAG_NONE;  // whatever gag is in hand by then
  foundry.hero_speed = 0;
  foundry.walk_state = 0;
}

void StartExtraPose() {
  foundry.gag_start_tick = tick_count;
  foundry.current_action = GAG_EXTRA_POSE;
  foundry.input_locked = foundry.hero_draw_off = foundry.walk_update_off = 1;
  AmuseRoomCreature(GAG_EXTRA_POSE);
}

void UpdateExtraPose() {
  if (SecondsPassedUnsigned(foundry.gag_start_tick, 5)) {
    foundry.current_action = 0;
    foundry.hero_draw_off = foundry.input_locked = foundry.walk_update_off = 0;
    foundry.selected_gag = GAG_NONE;
    return;
  }
  SetHeroPicture(17);
  BlitMasked(foundry.hero_sprite);
  // 2 bytes wide is 16 pixels, by 16 rows; 128 is 4 planes * 2 * 16.
  foundry.extra_sprite = {foundry.hero_sprite.y,
                          static_cast<int16_t>(foundry.hero_sprite.x + 8),
                          2,
                          16,
                          gag_pictures[POSE_OVERLAY_PICTURE],
                          128};
  BlitMasked(foundry.extra_sprite);
}

void StartScriptedMove() {
  foundry.current_action = GAG_SCRIPTED_MOVE;
  foundry.script_step = 0;
  foundry.script_repeat = 0;
  foundry.walk_update_off = foundry.input_locked = 1;
  AmuseRoomCreature(GAG_SCRIPTED_MOVE);
}

void UpdateScriptedMove() {
  SpriteRecord& hero = foundry.hero_sprite;
  if (foundry.script_step == SCRIPT_STEPS) {
    foundry.script_repeat++;
    if (foundry.script_repeat < SCRIPT_PASSES) {
      foundry.script_step = SCRIPT_REPEAT_FROM;
    } else {
      foundry.selected_gag = GAG_NONE;
      foundry.current_action = 0;
      foundry.script_repeat = 0;
      foundry.script_step = 0;
      foundry.input_locked = foundry.walk_update_off = 0;
      // Takes back the path's 8 pixels of drift; FloorY then removes the 19 down, as in 136 to 155
      // and back to 136.
      hero.x = static_cast<int16_t>(hero.x - 8);
      hero.y = FloorY(hero.y);
      return;
    }
  }
  const PathStep& step = ScriptedMovePath[foundry.script_step];
  SetHeroPicture(step.picture);
  hero.x = static_cast<int16_t>(hero.x + step.dx);
  hero.y = static_cast<int16_t>(hero.y + step.dy);
  foundry.script_step++;
}

void UpdateSlide() {
  // The speed is also the frames left: from 8 the hero moves 8 + 7 + ... + 1 = 36 pixels, and the
  // ninth call ends the slide.
  int16_t s = foundry.slide_speed;
  if (s <= 0) {
    foundry.current_action = 0;
    foundry.input_locked = 0;
    return;
  }
  if (foundry.walk_state < 0) {
    s = static_cast<int16_t>(-s);
  } else {
    foundry.walk_state = 1;
  }
  SpriteRecord& hero = foundry.hero_sprite;
  hero.x = static_cast<int16_t>(hero.x + s);
  foundry.hero_speed = s;
  const uint16_t room = foundry.current_room;
  if (hero.x >= 304) {
    if (room == 4 || room == 10) return;
    SlideIntoRoom(room + 1, 0);
  } else if (hero.x < -12) {
    if (room == 0 || room == 6) return;
    // Keeps the overshoot, so -13 becomes 307, while entering from the left starts at 0.
    SlideIntoRoom(room - 1, static_cast<int16_t>(hero.x + 320));
  }
  foundry.slide_speed--;
  SetHeroPicture(SlideFrames[foundry.slide_frame]);
  foundry.slide_frame++;
}

void UpdateSlowWalk() {
  if (SecondsPassedUnsigned(foundry.slow_start, 1)) {
    foundry.current_action = 0;
    foundry.input_locked = 0;
    foundry.hero_speed = foundry.walk_state >= 0 ? 4 : -4;
    return;
  }
  int16_t speed = foundry.walk_state > 0 ? 1 : -1;
  // Worked out afresh on each call, so a reversal that starts or ends midway turns the creep at
  // once.
  if (foundry.reversal_active != 0) speed = static_cast<int16_t>(-speed);
  foundry.hero_speed = speed;
}

}  // namespace foundry

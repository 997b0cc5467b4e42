/*
 * Moves and draws a marching group whose arrival at a limit loses the level, and runs the hero's
 * dip as a state machine that advances one step per call. dip_state goes from 1 (sinking) to 2
 * (climbing out) and back to 0, or in room 10 possibly to 3, the finale, which leads to the win
 * ending. The march and the dip meet in the shared foundry state: the finale halts the march,
 * starts its figure at the march's x, and switches the march's front and rear figures off and on.
 */
#include "foundry/march_and_dip.h"

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "foundry/creatures.h"
#include "foundry/foundry_state.h"
#include "foundry/hero.h"
#include "foundry/room_display.h"
#include "foundry/strikes_and_endings.h"

namespace foundry {

namespace {

constexpr int16_t MARCH_Y = 167;
constexpr uint16_t MARCH_STEP_FRAMES = 40;
// Fourteen steps of picture 9, then two of picture 10. A missing entry would be 0 and show picture
// 0, so the length must follow MARCH_BLINKS.
constexpr uint8_t BLINK_TABLE[MARCH_BLINKS] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10};

// Indexed by sink_step. The last picture is replaced by the blank one in the same call, when
// EndSink runs.
constexpr uint8_t sink_pictures[5] = {39, 39, 40, 41, 42};

struct ClimbStep {
  uint8_t dx;
  int8_t dy;
};
// The offsets add up: 9 + 8 + ... + 1 lifts the hero 45 pixels, the way down ends 4 below the
// floor, and a small hop brings him level again, 4 to the right.
constexpr ClimbStep ClimbOutPath[29] = {
    {0, 0},  {0, -9}, {0, -8}, {0, -7}, {0, -6}, {0, -5}, {0, -4}, {0, -3}, {0, -2}, {0, -1},
    {0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 5},  {0, 6},  {0, 7},  {0, 8},  {0, 9},  {0, 4},
    {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, 0},  {1, 1},  {1, 2},  {1, 3},  {0, 0},
};
constexpr uint16_t CLIMB_STEPS = 29;

struct FinaleStep {
  uint8_t picture;
  int8_t dx;
  int8_t dy;
};
// The steps total 1 right and 13 down, so a march at x 60 leaves the figure at 61, 180.
constexpr FinaleStep FinalePath[32] = {
    {11, 47, -7}, {11, 0, 1},   {11, 0, 2},  {11, 0, 3},  {12, 0, 3},  {12, -2, -4}, {13, -2, -2}, {13, -2, -1},
    {13, -2, 0},  {13, -2, 1},  {13, -2, 2}, {13, -2, 3}, {12, 0, 3},  {12, 0, 1},   {13, -3, -4}, {13, -3, -3},
    {13, -3, -2}, {13, -3, -1}, {13, -3, 0}, {13, -3, 1}, {13, -3, 2}, {13, -3, 3},  {12, -2, 3},  {12, -1, -2},
    {13, -1, -1}, {13, -1, -1}, {13, -1, 0}, {13, -1, 1}, {13, -1, 2}, {13, 0, 3},   {13, 0, 4},   {12, 0, 3},
};
constexpr uint16_t FINALE_PATH_STEPS = 32;
constexpr uint16_t FINALE_FRAMES = 70;
constexpr uint16_t FIGURES_LEAVE_STEP = 7;
constexpr int16_t FINALE_DIP_X = 88;

// One figure of the group at an offset from the march position.
void DrawFigure(int picture, int16_t dx, int16_t y, bool left_margin) {
  const PictureShape shape = MARCH_SHAPES[picture];
  const SpriteRecord figure{y,
                            static_cast<int16_t>(foundry.march_sprite.x + dx),
                            shape.w,
                            shape.h,
                            march_pictures[picture],
                            static_cast<uint16_t>(4 * shape.w * shape.h)};
  // D, C and E have negative offsets and lie left of x 0 while the march is near the edge.
  if (left_margin) {
    BlitMaskedLeftMargin(figure);
  } else {
    BlitMasked(figure);
  }
}

// Runs in the fifth sink frame. Room 10 returns before the last line, so its -1 in DipXTable is
// not used as a place.
void EndSink() {
  SpriteRecord& hero = foundry.hero_sprite;
  hero.seg = blank_picture.data();
  foundry.sink_step = 0;
  foundry.dip_state = 2;
  hero.y = LOWER_FLOOR_Y;
  if (foundry.current_room == 10) {
    if (hero.x <= FINALE_DIP_X) {
      ResetCreatureOnLeave(10);
      foundry.current_room = 9;
      PrepareRoomFrame();
      hero.x = static_cast<int16_t>(DipXTable[9] - 8);
    } else {
      foundry.march_halted = 1;
      foundry.finale_sprite.x = foundry.march_sprite.x;
      foundry.finale_sprite.y = MARCH_Y;
      foundry.finale_step = 0;
      foundry.dip_state = 3;
      foundry.hero_draw_off = 1;
      foundry.walk_update_off = 1;
    }
    return;
  }
  hero.x = static_cast<int16_t>(DipXTable[foundry.current_room] - 8);
}

// Takes 70 calls: 32 along the path, then 38 that just count. The 32nd falls through the return,
// so the same call that draws the last step also enables the march's rear figures.
void UpdateFinale() {
  if (foundry.finale_step < FINALE_PATH_STEPS) {
    const FinaleStep& step = FinalePath[foundry.finale_step];
    SpriteRecord& figure = foundry.finale_sprite;
    // The record's width and height stay as they are, so pictures 11 to 13 are drawn at one size.
    figure.seg = march_pictures[step.picture];
    figure.x = static_cast<int16_t>(figure.x + step.dx);
    figure.y = static_cast<int16_t>(figure.y + step.dy);
    BlitMasked(figure);
    foundry.finale_step++;
    if (foundry.finale_step >= FIGURES_LEAVE_STEP) foundry.march_figures_off = 1;
    if (foundry.finale_step < FINALE_PATH_STEPS) return;
  } else {
    foundry.finale_step++;
  }
  if (foundry.finale_step >= FINALE_FRAMES) PlayFoundryWinEnding();
  foundry.march_extras_off = 0;
  foundry.hero_draw_off = foundry.walk_update_off = foundry.floor_check_off = 1;
  foundry.dip_state = 3;
}

}  // namespace

void UpdateTimeLimitMarch() {
  SpriteRecord& group = foundry.march_sprite;
  if (group.x >= MARCH_LIMIT_X) {
    foundry.strike_total = 5;
    ShowStrikeScreen();
    PlayFoundryLoseEnding();
  }
  if (!foundry.march_halted) {
    bool waiting = false;
    if (foundry.march_deadline != 0) {
      // The signed 16-bit difference holds across the wrap of tick_count: 0x0100 - 0xFF00 is 512,
      // still ahead. A deadline of 0 means none.
      if (static_cast<int16_t>(foundry.march_deadline - tick_count) > 0) {
        waiting = true;
      } else {
        foundry.march_deadline = 0;
      }
    }
    // The count is advanced outside this function and not cleared while waiting, so the first step
    // can come in the very call that ends the wait.
    if (!waiting && static_cast<int16_t>(foundry.march_frame_count) >= MARCH_STEP_FRAMES) {
      foundry.march_frame_count = 0;
      group.x++;
    }
  }
  BlitMaskedLeftMargin(group);
  if (!foundry.march_figures_off) {
    DrawFigure(0 + foundry.march_front_step, 50, 173, false);  // A
    DrawFigure(6 + foundry.march_front_step, 98, 183, false);  // B
    foundry.march_front_step = (foundry.march_front_step + 1) % 3;
  }
  // Stepped before use, so a start at 0 shows entry 1 first.
  foundry.march_blink_step = (foundry.march_blink_step + 1) % MARCH_BLINKS;
  DrawFigure(BLINK_TABLE[foundry.march_blink_step], -39, 178, true);  // D
  if (!foundry.march_extras_off) {
    DrawFigure(3 + foundry.march_rear_step, -40, 189, true);  // C
    DrawFigure(6 + foundry.march_rear_step, -63, 182, true);  // E
    foundry.march_rear_step = (foundry.march_rear_step + 1) % 3;
  }
}

void UpdateDip() {
  if (foundry.dip_state == 0) return;
  foundry.input_locked = 1;
  foundry.walk_state = 0;
  SpriteRecord& hero = foundry.hero_sprite;
  switch (foundry.dip_state) {
    case 1:
      SetHeroPicture(sink_pictures[foundry.sink_step]);
      hero.y = static_cast<int16_t>(hero.y + 6);
      // Overrides the + 6 above; the y values run 141, 144, 150, 156.
      if (foundry.sink_step == 0) hero.y = 141;
      if (foundry.sink_step == 1) hero.y = static_cast<int16_t>(hero.y - 3);
      if (foundry.sink_step == 4) {
        EndSink();
      } else {
        foundry.sink_step++;
      }
      return;
    case 2:
      SetHeroPicture(17);
      // The path takes 29 calls; the 30th puts him on the floor and gives control back.
      if (foundry.climb_step < CLIMB_STEPS) {
        const ClimbStep& step = ClimbOutPath[foundry.climb_step];
        hero.x = static_cast<int16_t>(hero.x + step.dx);
        hero.y = static_cast<int16_t>(hero.y + step.dy);
        foundry.climb_step++;
      } else {
        foundry.climb_step = 0;
        foundry.dip_state = 0;
        foundry.sink_step = 0;
        foundry.input_locked = 0;
        foundry.walk_update_off = 0;
        hero.y = LOWER_FLOOR_Y;
      }
      return;
    case 3: UpdateFinale(); return;
  }
}

}  // namespace foundry

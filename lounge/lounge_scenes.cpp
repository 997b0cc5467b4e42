/*
 * Steps the lounge's picture scripts through state kept in the shared `lounge` record. The
 * entrance, drunk sequence and crow timeline advance at most one entry a call, so they move only
 * while the caller keeps calling; the drunk sequence also holds the call during an entry's delay.
 * The time-up ending instead runs to its end in one call, on the display pages. Both crow routines
 * use the same sprite records, one stamping the background and the other drawing on the composed
 * frame.
 */
#include "lounge/lounge_scenes.h"

#include <iterator>

#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/page_variants.h"
#include "lounge/lounge_blit.h"
#include "lounge/lounge_waits.h"
#include "platform/platform.h"

namespace lounge {

// clang-format off
const SpriteRecord entrance_layout[3] = {
    {60, -32, 6, 56, nullptr, 0x540},
    {48, -4, 8, 72, nullptr, 0x900},
    {64, 24, 6, 56, nullptr, 0x540},
};
const uint8_t entrance_frames[3] = {15, 14, 15};  // of toblft.cmp

const FrameSize drunk_frame_sizes[DRUNK_FRAMES] = {
    {6, 40}, {6, 48}, {8, 88}, {8, 48}, {8, 48}, {8, 48}, {4, 32}, {4, 32},
    {4, 32}, {4, 32}, {4, 48}, {6, 32}, {6, 32}, {4, 32}, {4, 32},
};

// A lap takes 8 * 170 + 8 * 85 = 2040 ticks, about 8 s. Column n belongs to crow n, and only the
// picture pointer changes between steps, so a frame must fit that crow's sprite size.
const CrowStep crow_timeline[CROW_STEPS] = {
    {170, {0, 5, 9}},  {85, {1, 6, 10}}, {170, {0, 5, 9}},  {85, {1, 6, 10}},
    {170, {0, 7, 11}}, {85, {1, 8, 12}}, {170, {0, 7, 11}}, {85, {1, 8, 12}},
    {170, {0, 5, 13}}, {85, {1, 6, 14}}, {170, {0, 5, 13}}, {85, {3, 6, 14}},
    {170, {2, 7, 11}}, {85, {3, 8, 12}}, {170, {2, 7, 11}}, {85, {1, 8, 12}},
};
// clang-format on

namespace {

constexpr uint8_t WATCHING_POSE[CROWS] = {4, 5, 15};

// clang-format off
// The seven fixed pictures that script entries add: frame, x, y.
constexpr int16_t drunk_placements[7][3] = {
    {0, 104, 112}, {10, 120, 0}, {10, 120, 12}, {10, 120, 38},
    {3, 104, 16},  {4, 104, 16}, {5, 104, 15},
};

// A row's code picks a fixed picture to draw first, and its own frame goes over it: {4, 8, 112, 8}
// draws frame 3 at (104, 16), then frame 8 at (112, 8). Rows pair by index with drunk_delays.
constexpr DrunkScriptEntry drunk_script[] = {
    {DRUNK_EMPTY_FRAME, 0, 0, 0},
    {0, 6, 122, 89}, {0, 6, 118, 89}, {0, 6, 122, 89}, {0, 6, 118, 89},
    {0, 6, 122, 89}, {0, 6, 120, 89}, {0, 6, 122, 89}, {0, 6, 120, 89},
    {0, 7, 120, 89}, {0, 6, 122, 87},
    {0, 7, 118, 89}, {0, 7, 122, 89}, {0, 7, 118, 89}, {0, 7, 122, 89},
    {0, 7, 118, 89}, {0, 7, 122, 89}, {0, 7, 118, 89}, {0, 7, 120, 89},
    {DRUNK_NO_PLACEMENT, 1, 104, 104}, {DRUNK_NO_PLACEMENT, 2, 104, 72},
    {4, 8, 112, 8}, {5, 9, 112, 8}, {6, 8, 112, 8}, {4, 9, 112, 8}, {5, 8, 112, 8}, {6, 9, 112, 8},
    {4, 8, 112, 8}, {5, 9, 112, 8}, {6, 8, 112, 8}, {4, 9, 112, 8}, {5, 8, 112, 8}, {6, 9, 112, 8},
    {4, 8, 112, 8}, {5, 9, 112, 8}, {6, 8, 112, 8}, {4, 9, 112, 8}, {5, 8, 112, 8}, {6, 9, 112, 8},
    {4, 8, 112, 8}, {5, 9, 112, 8}, {6, 8, 112, 8}, {4, 9, 112, 8}, {5, 8, 112, 8}, {6, 9, 112, 8},
    {1, 3, 104, 16}, {1, 4, 104, 17}, {1, 5, 104, 18}, {1, 3, 104, 16}, {1, 4, 104, 17},
    {1, 5, 104, 18}, {1, 3, 104, 16}, {1, 4, 104, 17}, {1, 5, 104, 18}, {1, 3, 104, 16},
    {1, 4, 104, 17}, {1, 5, 104, 18}, {1, 3, 104, 16}, {1, 4, 104, 17}, {1, 5, 104, 18},
    {1, 3, 104, 20}, {1, 4, 104, 24}, {2, 5, 104, 32}, {3, 3, 104, 48},
    {DRUNK_NO_PLACEMENT, 11, 112, 93}, {DRUNK_NO_PLACEMENT, 12, 112, 93},
    {DRUNK_NO_PLACEMENT, 13, 128, 69}, {DRUNK_NO_PLACEMENT, 14, 128, 69},
    {DRUNK_END, DRUNK_END, 0, 0},
};

// Ticks waited before each entry is shown.
constexpr uint16_t drunk_delays[] = {
    10, 10, 10, 10, 10, 0,  0,  0,  0,  512, 512, 10, 10, 10, 10, 0,  0,  0,  0,  10, 10, 10, 10,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10,  10,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10,  10,  10, 10, 10, 10, 10, 0,  0,  10, 512, 0, 0, 512,
};
// clang-format on
static_assert(std::size(drunk_script) == DRUNK_SCRIPT_ENTRIES);
static_assert(std::size(drunk_delays) == DRUNK_SCRIPT_ENTRIES);

struct FridgePart {
  uint8_t frame;
  int16_t x;
  int16_t y;
  uint16_t w;
  uint16_t h;
};
// Widths are in bytes of 8 pixels: 18 bytes reach x = 144, where the 22-byte strip carries on to
// 320.
constexpr FridgePart fridge_layout[4] = {
    {0, 0, 0, 18, 134}, {2, 144, 109, 22, 4}, {3, 144, 101, 2, 8}, {4, 0, 134, 40, 66}};
constexpr FridgePart fridge_door = {1, 0, 0, 18, 149};

void DrawDrunkFrame(int16_t frame, int16_t x, int16_t y) {
  const uint16_t w = drunk_frame_sizes[frame].w;
  const uint16_t h = drunk_frame_sizes[frame].h;
  // The mask follows four colour planes of w * h bytes, so frame 0, 6 bytes by 40 rows, has its
  // mask at 960.
  lounge.drunk_sprite = SpriteRecord{y, x, w, h, buffers.drunk_frames[frame], static_cast<uint16_t>(4 * w * h)};
  BlitMasked(lounge.drunk_sprite);
}

void SetCrowPictures(const uint8_t (&frames)[CROWS]) {
  for (int i = 0; i < CROWS; i++) lounge.crow_sprites[i].seg = buffers.crow_frames[frames[i]];
}

void DrawFridgePart(const FridgePart& part) {
  lounge.part_sprite = SpriteRecord{part.y, part.x, part.w, part.h, buffers.fridge_pictures[part.frame], 0};
  BlitOpaqueToPage(lounge.part_sprite);
}

void EndDrunkScript() {
  lounge.drunk_script_pos = 0;
  lounge.drunk_state = 0;
  lounge.hero_walker.step = 11;
}

}  // namespace

void RunHeroEntrance() {
  if (lounge.intro_state == 0) return;
  if (lounge.intro_state >= 3) {
    lounge.hero_hidden = 0;
    lounge.intro_state = 0;
    return;
  }
  // A stamp of 0 holds the entrance back. The comparison is strict and signed: a stamp of 1280
  // lets the first picture through at tick 1281, while a count past 32767 reads as negative.
  if (lounge.entrance_time == 0 || static_cast<int16_t>(tick_count) <= lounge.entrance_time) return;
  SpriteRecord sprite = entrance_layout[lounge.entrance_index];
  sprite.seg = buffers.hero_frames[entrance_frames[lounge.entrance_index]];
  BlitMasked(sprite);
  lounge.entrance_index++;
  if (lounge.entrance_index == 3) {
    // State 3 makes the next call close the entrance, and resetting the index keeps it inside the
    // three-entry tables.
    lounge.entrance_time = 0;
    lounge.intro_state = 3;
    lounge.hero_walker.table = 1;
    lounge.hero_walker.step = 0;
    lounge.hero_walker.target_table = 3;
    lounge.hero_hidden = 0;
    lounge.entrance_index = 0;
  }
}

void RunDrunkSequence() {
  if (lounge.drunk_state == 0) return;
  if (lounge.drunk_state == 1) {
    if (!SecondsPassed(lounge.drunk_start, 5) || lounge.bouncer_away != 1 || lounge.hero_walker.step > 3) return;
    lounge.drunk_state = 2;
  }
  // The crows go in before the drunk pictures, which therefore cover them where they overlap.
  PoseCrows();
  const DrunkScriptEntry& entry = drunk_script[lounge.drunk_script_pos];
  const int16_t delay = static_cast<int16_t>(drunk_delays[lounge.drunk_script_pos]);
  if (delay != 0) {
    // The wrapped difference keeps the wait right when tick_count rolls over: from 65530 to 4 is
    // 10 ticks.
    const uint16_t mark = tick_count;
    while (static_cast<int16_t>(tick_count - mark) < delay) pc::Idle();
  }
  if (entry.code == DRUNK_EMPTY_FRAME) {
    lounge.drunk_script_pos++;
    return;
  }
  if (entry.code >= 0 && entry.code <= 6) {
    const int16_t(&placement)[3] = drunk_placements[entry.code];
    DrawDrunkFrame(placement[0], placement[1], placement[2]);
  } else if (entry.code != DRUNK_NO_PLACEMENT) {
    EndDrunkScript();
    return;
  }
  if (entry.frame <= DRUNK_END) {
    EndDrunkScript();
    return;
  }
  DrawDrunkFrame(entry.frame, entry.x, entry.y);
  lounge.drunk_script_pos++;
}

void AnimateCrows() {
  const int16_t elapsed = static_cast<int16_t>(tick_count - lounge.crow_step_start);
  if (elapsed < crow_timeline[lounge.crow_step].ticks) return;
  lounge.crow_step = static_cast<uint16_t>((lounge.crow_step + 1) % CROW_STEPS);
  // Restarting from now means a late call moves one step and does not catch up on missed ones.
  lounge.crow_step_start = tick_count;
  SetCrowPictures(crow_timeline[lounge.crow_step].frame);
  for (int i = 0; i < CROWS; i++) StampMaskedIntoBackground(lounge.crow_sprites[i]);
}

// Replaces the pictures in the shared records but leaves the stamped background alone, so the pose
// must be drawn again for each frame; AnimateCrows sets its own pictures at its next step.
void PoseCrows() {
  SetCrowPictures(WATCHING_POSE);
  for (int i = 0; i < CROWS; i++) BlitMasked(lounge.crow_sprites[i]);
}

void RunTimeUpEnding() {
  for (const FridgePart& part : fridge_layout) DrawFridgePart(part);
  lounge.song_silenced = 1;
  ScrollToBackPageBlocked();
  Wait512Ticks();
  // The back page needs the same fridge before the door, balloon and figure are added, since the
  // flip shows it whole. The figure comes after the balloon because it is XORed into it.
  CopyShownToBack();
  DrawFridgePart(fridge_door);
  lounge.balloon_sprite.seg = buffers.balloon_picture;
  BlitMaskedToPage(lounge.balloon_sprite);
  lounge.figure_sprite.seg = buffers.figure_picture;
  BlitXorFigure(lounge.figure_sprite);
  FlipPageAtRetrace();
  Wait512Ticks();
  Wait512Ticks();
}

}  // namespace lounge

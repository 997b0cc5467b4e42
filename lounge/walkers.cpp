/*
 * Moves, schedules and draws the figures that circle the tables, working throughout on the shared
 * lounge state. The two waiters share one set of helpers: WaiterOf binds a waiter's fields by
 * reference, and MoveWaiter, ScheduleWaiter and DrawWaiter work through them. A waiter's duty
 * cycle lives in its entering, leaving and away flags. Scheduling starts an entrance or a walk
 * out, moving turns leaving from 1 to 2 at the exit, and drawing plays the animations and clears
 * the flags, so the cycle stalls if one of the three calls stops. The hero follows the same route
 * table but has no duty cycle.
 */
#include "lounge/walkers.h"

#include "common/handlers.h"
#include "common/joystick.h"
#include "common/masked_blit.h"
#include "common/pc_ports.h"
#include "common/random.h"
#include "lounge/lounge_blit.h"
#include "lounge/table_graph.h"
#include "lounge/table_items.h"
#include "platform/platform.h"

namespace lounge {

namespace {

constexpr int16_t WALK_OUT_TABLE = 1;
constexpr int16_t WALK_OUT_STEP = 10;
constexpr int16_t TOUR_STEP = 15;
constexpr int16_t TOUR_ARRIVALS = 7;
constexpr int16_t WAITER_UNCLIPPED_MAX_X = 270;  // the 48-pixel picture then lies inside the row

struct Waiter {
  WalkerRecord& walker;
  int index;
  uint16_t& work_start;
  uint16_t& leave_time;
  uint16_t& tour_count;
  int8_t seconds_away;
  int8_t seconds_at_work;
};

// Duty times in seconds: away, then at work.
constexpr int8_t DRINK_WAITER_AWAY = 9;
constexpr int8_t DRINK_WAITER_AT_WORK = 15;
constexpr int8_t ITEM_WAITER_AWAY = 8;
constexpr int8_t ITEM_WAITER_AT_WORK = 23;

// The members refer into lounge, so a write through the returned Waiter changes the shared state.
// A value other than DRINK_WAITER gives the item waiter.
Waiter WaiterOf(int which) {
  if (which == DRINK_WAITER) {
    return Waiter{lounge.drink_waiter,     DRINK_WAITER,      lounge.drink_work_start, lounge.drink_leave_time,
                  lounge.drink_tour_count, DRINK_WAITER_AWAY, DRINK_WAITER_AT_WORK};
  }
  return Waiter{lounge.item_waiter,     ITEM_WAITER,      lounge.item_work_start, lounge.item_leave_time,
                lounge.item_tour_count, ITEM_WAITER_AWAY, ITEM_WAITER_AT_WORK};
}

bool OnFirstTour(int which) { return which == DRINK_WAITER ? lounge.intro_state == 1 : lounge.item_tour == 1; }

void EndFirstTour(int which) {
  if (which == DRINK_WAITER) {
    lounge.intro_state = 2;
  } else {
    lounge.item_tour = 2;
  }
}

// Steps the walker along its circuit, changing table at the route's switch step.
void FollowRoute(WalkerRecord& walker) {
  // The entry names the next table on the way, which need not be the target: from table 1 towards
  // 5 it is table 3, left at step 0 and entered at step 6. The Advance that follows then makes it
  // step 7.
  const RouteEntry e = route_table[walker.table][walker.target_table];
  if (walker.step == e.switch_step) {
    walker.step = e.new_step;
    walker.table = e.next_table;
  }
}

void Advance(WalkerRecord& walker, int16_t steps) {
  walker.step = static_cast<int16_t>((walker.step + steps) % CIRCUIT_STEPS);
}

void OnWaiterArrived(int which) {
  Waiter w = WaiterOf(which);
  if (OnFirstTour(which)) {
    // Counting from 0, arrivals 1 to 6 send the waiter on to the table of that number, and the
    // seventh sends it out.
    const int16_t n = static_cast<int16_t>(w.tour_count + 1);
    if (n == TOUR_ARRIVALS) {
      WalkOut(which);
      w.tour_count = 0;
      EndFirstTour(which);
    } else {
      w.tour_count = n;
      w.walker.target_table = n;
      w.walker.target_step = TOUR_STEP;
    }
    return;
  }
  // Tables run from 0 to 6, so 7 names none. The target then stays, and the waiter meets it again
  // 16 moves later and draws anew.
  const uint16_t r = NextRandom() & 7;
  if (r == 7) return;  // once more around the same table
  w.walker.target_table = static_cast<int16_t>(r);
  w.walker.target_step = static_cast<int16_t>(NextRandom() & 15);
}

void MoveWaiter(int which) {
  Waiter w = WaiterOf(which);
  const int i = w.index;
  if (lounge.waiter_entering[i] || lounge.waiter_leaving[i] == 2 || lounge.waiter_away[i]) return;
  FollowRoute(w.walker);
  // A waiter on its way out skips arrivals, because a newly drawn target would replace the exit.
  if (w.walker.table == w.walker.target_table && w.walker.step == w.walker.target_step &&
      lounge.waiter_leaving[i] != 1) {
    OnWaiterArrived(which);
  }
  if (lounge.waiter_leaving[i] == 1 && w.walker.table == WALK_OUT_TABLE && w.walker.step == WALK_OUT_STEP) {
    lounge.waiter_leaving[i] = 2;
    // Set together with leaving 2 so that ScheduleWaiter takes its away branch. Another WalkOut
    // would put leaving back to 1 and cut off the leave animation.
    lounge.waiter_away[i] = 1;
    return;
  }
  Advance(w.walker, 1);
}

void ScheduleWaiter(int which) {
  Waiter w = WaiterOf(which);
  const int i = w.index;
  // DrawWaiter ends the entrance, clearing this flag with the third picture.
  if (lounge.waiter_entering[i]) return;
  if (lounge.waiter_away[i]) {
    if (SecondsPassed(w.leave_time, w.seconds_away)) {
      w.work_start = tick_count;
      lounge.waiter_entering[i] = 1;
      lounge.waiter_away[i] = 0;
      lounge.waiter_leaving[i] = 0;
    }
  } else if (SecondsPassed(w.work_start, w.seconds_at_work)) {
    // Renewed every frame until the waiter is away.
    WalkOut(which);
  }
}

SpriteRecord WaiterPicture(uint8_t frame, int16_t x, int16_t y) {
  return SpriteRecord{y, x, WAITER_W, WAITER_H, buffers.waiter_frames[frame], WAITER_MASK};
}

void DrawWaiter(int which) {
  Waiter w = WaiterOf(which);
  const int i = w.index;
  SpriteRecord& sprite = lounge.waiter_sprite;
  if (lounge.waiter_entering[i]) {
    const PlacedFrame step = waiter_enter_steps[lounge.waiter_enter_index[i]++];
    // The picture was copied before this test, so the third one is still drawn in the frame that
    // ends the entrance.
    if (lounge.waiter_enter_index[i] == 3) {
      lounge.waiter_enter_index[i] = 0;
      lounge.waiter_entering[i] = 0;
      w.walker.table = 1;
      w.walker.step = 15;
      lounge.waiter_away[i] = 0;
      w.work_start = tick_count;
    }
    sprite = WaiterPicture(step.frame, step.x, step.y);
    BlitMasked(sprite);
  } else if (lounge.waiter_leaving[i] == 2) {
    // This branch comes before the away test because away is already 1 while the four pictures
    // play.
    const PlacedFrame step = waiter_leave_steps[lounge.waiter_leave_index[i]++];
    sprite = WaiterPicture(step.frame, step.x, step.y);
    BlitMasked(sprite);
    if (lounge.waiter_leave_index[i] == 4) {
      lounge.waiter_leave_index[i] = 0;
      lounge.waiter_away[i] = 1;
      lounge.waiter_leaving[i] = 0;
    }
  } else if (!lounge.waiter_away[i]) {
    const TablePosition at = WalkerPosition(w.walker, waiter_circuits);
    sprite = WaiterPicture(waiter_frames[w.walker.table][w.walker.step], at.x, at.y);
    if (at.x >= 0 && at.x <= WAITER_UNCLIPPED_MAX_X) {
      BlitMaskedUnclipped(sprite);
    } else {
      BlitMasked(sprite);
    }
  }
}

bool PickUpControlHeld() {
  if (KeyTable[SCAN_SPACE]) return true;
  // A pressed button reads as a 0 bit. The port is left alone while joy_centre_x is 0.
  return joy_centre_x != 0 && (pc::In8(GAME_PORT) & BUTTON_1) == 0;
}

}  // namespace

void WalkOut(int waiter) {
  Waiter w = WaiterOf(waiter);
  lounge.waiter_leaving[w.index] = 1;
  w.walker.target_table = WALK_OUT_TABLE;
  w.walker.target_step = WALK_OUT_STEP;
  w.leave_time = tick_count;
}

void MoveDrinkWaiter() { MoveWaiter(DRINK_WAITER); }
void MoveItemWaiter() { MoveWaiter(ITEM_WAITER); }
void OnDrinkWaiterArrived() { OnWaiterArrived(DRINK_WAITER); }
void OnItemWaiterArrived() { OnWaiterArrived(ITEM_WAITER); }

void MoveHero() {
  WalkerRecord& hero = lounge.hero_walker;
  FollowRoute(hero);
  // Drunk at table 3 he spins there.
  Advance(hero, lounge.drunk_state == 1 && hero.table == 3 ? 2 : 1);
}

void ScheduleDrinkWaiter() {
  if (lounge.drunk_state != 0) return;
  if (lounge.intro_state != 0) {
    // The stamp is held at the current tick, so the time away counts from the end of the intro.
    lounge.drink_leave_time = tick_count;
    return;
  }
  ScheduleWaiter(DRINK_WAITER);
}

void ScheduleItemWaiter() {
  if (lounge.drunk_state != 0 || lounge.intro_state != 0) return;
  ScheduleWaiter(ITEM_WAITER);
}

void DrawDrinkWaiter() { DrawWaiter(DRINK_WAITER); }
void DrawItemWaiter() { DrawWaiter(ITEM_WAITER); }

void DrawHeroWalker() {
  if (lounge.hero_hidden == 1) return;
  const WalkerRecord& hero = lounge.hero_walker;
  const FrameSize size = hero_frame_sizes[hero.step];
  const TablePosition at = WalkerPosition(hero, hero_circuits);
  // The mask offset follows the frame size: 10 by 56 gives 2240.
  lounge.hero_walker_sprite = SpriteRecord{at.y,
                                           at.x,
                                           size.w,
                                           size.h,
                                           buffers.hero_frames[hero_frames[hero.table][hero.step]],
                                           static_cast<uint16_t>(4 * size.w * size.h)};
  BlitMasked(lounge.hero_walker_sprite);
  if (PickUpControlHeld()) PickUpTableItem();
}

void ChooseTargetTable(int direction) {
  const uint8_t t = direction_table[lounge.hero_walker.table][direction];
  // With no table that way, the old target and choice_delay both stay.
  if (t == NO_TABLE) return;
  lounge.hero_walker.target_table = t;
  lounge.choice_delay = CHOICE_DELAY_FRAMES;
}

}  // namespace lounge

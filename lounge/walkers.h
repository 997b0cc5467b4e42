// The three walkers that circle the tables: the drink waiter, the item
// waiter and the hero. Each moves one circuit step a frame and changes
// table where two circuits touch; the waiters pick their own targets and
// come and go on a duty schedule, the hero goes where the player sends him.
#pragma once

#include "lounge/lounge_state.h"

namespace lounge {

void MoveDrinkWaiter();
void MoveItemWaiter();
void MoveHero();
void OnDrinkWaiterArrived();
void OnItemWaiterArrived();
void ScheduleDrinkWaiter();
void ScheduleItemWaiter();
void DrawDrinkWaiter();
void DrawItemWaiter();
// Also reads the pick-up control.
void DrawHeroWalker();

// Sends the waiter (DRINK_WAITER or ITEM_WAITER) out through table 1, step 10.
void WalkOut(int waiter);
// direction: DIR_DOWN, DIR_UP, DIR_LEFT or DIR_RIGHT.
void ChooseTargetTable(int direction);

}  // namespace lounge

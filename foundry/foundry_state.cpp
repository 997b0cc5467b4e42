/*
 * Holds the level's one shared record and restores its declared starting values.
 */
#include "foundry/foundry_state.h"

namespace foundry {

FoundryState foundry;

void ResetFoundryState() { foundry = FoundryState{}; }

}  // namespace foundry

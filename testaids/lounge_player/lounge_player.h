// A player for the lounge's tests: before each game frame it reads the
// level's state and presses or releases keys, heading for the nearest
// table with items and holding the space bar only over items (never over
// a drink). Keys pressed before a frame act on the frame after it.
#pragma once

namespace lounge {

// Plays until the level ends the program. `press` sends one key event
// (a launcher key name, down or up) and records it as its caller needs.
[[noreturn]] void PlayLounge(void (*press)(const char* key, bool down));

}  // namespace lounge

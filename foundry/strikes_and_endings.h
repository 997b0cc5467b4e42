// The strike screens between lives and the two endings of the level.
#pragma once

namespace foundry {

// strike_total buckets, scrolled in, 2 seconds; the song stays silenced.
void ShowStrikeScreen();
// strike_total buckets, flipped in, 2 seconds; at 5 the lose ending.
void ShowStrikeScreenOrEnd();
[[noreturn]] void PlayFoundryLoseEnding();
[[noreturn]] void PlayFoundryWinEnding();
void InstallFoundryLoseSong();

}  // namespace foundry

// The street level's own keyboard and timer handlers: four ticks a
// display frame locked to the vertical retrace, the display hand-over,
// the jump control's timing, the song step, and the waits.
#pragma once

#include <cstdint>

namespace streets {

// The phase-0 tick waits for the retrace at most this many status reads,
// then goes on as if it had come (a display without a retrace bit).
constexpr uint16_t RETRACE_POLL_LIMIT = 0xFFFF;
// A wait for the retrace that took this many reads re-locks the timer.
constexpr uint16_t RELOCK_READS = 100;

void InstallStreetHandlers();
void StreetTickIsr();
void StreetKeyboardIsr();
void StreetSongTick();

void Wait512Ticks();
void Wait256Ticks();
void WaitTickBlocks(int8_t blocks);

void InstallLoseSong();

// The jump kind the Up and Down controls ask for (keyboard or stick).
uint8_t ChooseJumpKind(bool up, bool down);

// The timer periods from the measured frame (start-up steps 8 and 9).
void SetTickPeriods(uint16_t frame_clocks);

}  // namespace streets

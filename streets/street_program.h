// The street program: start-up, the intro on the map screen, the frame
// loop, and the three ends (quit, lose, finish) with their hand-off writes.
#pragma once

namespace streets {

// The machine-speed test counts at most this many status reads between
// two retraces on a slow machine.
constexpr unsigned SLOW_MACHINE_READS = 3400;

void RunStreetLevel();
void RunStreetFrame();
[[noreturn]] void EndStreetLevel();
[[noreturn]] void PlayLoseEnding();
[[noreturn]] void ExitStreetLevel();
[[noreturn]] void ExitRouteFinished();

// Start-up steps that tests drive one by one.
void ReadStreetHandOff();
void SetUpStreetDisplay();
void TestMachineSpeed();
void PlayIntro();

}  // namespace streets

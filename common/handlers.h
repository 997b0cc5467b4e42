// The keyboard and timer interrupt handlers, their installation, and the
// busy wait in whole seconds. The frame loops see the keyboard only
// through KeyTable and time only through tick_count.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint16_t TICK_DIVISOR = 0x1235;       // 256 ticks a second
constexpr uint16_t PIT_RESTORE_COUNT = 0xFFFF;  // not 0000h (65536)
constexpr int KEY_TABLE_BYTES = 128;

// Scan codes of the keys the programs read in KeyTable.
constexpr uint8_t SCAN_ESC = 0x01;
constexpr uint8_t SCAN_P = 0x19;
constexpr uint8_t SCAN_X = 0x2D;
constexpr uint8_t SCAN_M = 0x32;
constexpr uint8_t SCAN_SPACE = 0x39;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_DOWN = 0x50;

// FFh while the key with that scan code is held, 00h after its release.
extern uint8_t KeyTable[KEY_TABLE_BYTES];
inline bool KeyHeld(uint8_t scan) { return KeyTable[scan] != 0; }
// Advanced by TickIsr; wraps. Compare 16-bit differences only.
extern uint16_t tick_count;
extern uint16_t wait_mark;
extern pc::Isr saved_int9;
extern pc::Isr saved_int1c;
// The song step TickIsr takes on every tick: SongTick unless the program
// plays its songs with a step of its own.
extern void (*song_step)();

void KeyboardIsr();
void TickIsr();
void InstallHandlers();
void RemoveHandlers();
// seconds: 0 to 127. Only while the handlers are installed.
void WaitSeconds(int8_t seconds);

// The ports of the PC's chips that the programs talk to directly (the
// EGA's are in ega_registers.h).
#pragma once

#include <cstdint>

constexpr uint16_t PIC_COMMAND_PORT = 0x20;   // interrupt controller
constexpr uint8_t PIC_EOI = 0x20;             // non-specific end of interrupt
constexpr uint16_t PIT_CHANNEL0_PORT = 0x40;  // timer interrupt rate
constexpr uint16_t PIT_CHANNEL2_PORT = 0x42;  // speaker tone
constexpr uint16_t PIT_CONTROL_PORT = 0x43;
constexpr uint16_t KEYBOARD_DATA_PORT = 0x60;
constexpr uint16_t KEYBOARD_CONTROL_PORT = 0x61;  // also the speaker gate, bits 0 and 1
constexpr uint16_t SPEAKER_PORT = 0x61;
constexpr uint16_t GAME_PORT = 0x201;

constexpr uint8_t PIT_CHANNEL0_MODE2 = 0x34;  // channel 0, low then high byte, rate generator, binary

// Game port bits: an axis reads 1 while its one-shot runs; a button reads 0
// while pressed.
constexpr uint8_t AXIS_X = 0x01;    // stick A, horizontal
constexpr uint8_t AXIS_Y = 0x02;    // stick A, vertical
constexpr uint8_t BUTTON_1 = 0x10;  // stick A, the fire button

// The keyboard and its controller: set-1 make and break codes with E0
// prefixes, typematic repeat of the last key pressed, and port 60h holding
// one byte until the handler acknowledges it through port 61h bit 7.
//
// Delivery. A byte enters port 60h when it is empty, at the earliest
// KEY_BYTE_GAP after the last acknowledge, and raises IRQ1. The acknowledge
// is the pulse of bit 7 of port 61h: written set, then clear (the clear
// ends it). Bytes that arrive meanwhile wait in the keyboard's queue;
// bytes that find the queue full are lost.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace pc {

constexpr uint16_t KEYBOARD_DATA_PORT = 0x60;
// Port 61h, the system control port:
//   bit 7  keyboard acknowledge (a pulse: set, then clear)
//   bit 1  speaker data: the speaker follows channel 2 while set
//   bit 0  timer channel 2's gate
constexpr uint16_t SYSTEM_CONTROL_PORT = 0x61;
constexpr uint8_t KEYBOARD_ACK_BIT = 0x80;
constexpr uint8_t SPEAKER_DATA_BIT = 0x02;
constexpr uint8_t TIMER2_GATE_BIT = 0x01;
constexpr uint8_t SPEAKER_BITS = SPEAKER_DATA_BIT | TIMER2_GATE_BIT;  // both set: the tone sounds

// Set-1 scan codes: a break code is the make code with bit 7 set; a grey
// key's codes follow the prefix E0h.
constexpr uint8_t SCAN_BREAK_BIT = 0x80;
constexpr uint8_t SCAN_PREFIX_E0 = 0xE0;

constexpr int KEY_QUEUE_BYTES = 256;
constexpr SubClocks KEY_BYTE_GAP = SUBCLOCKS_PER_SECOND / 2000;      // 0.5 ms
constexpr SubClocks TYPEMATIC_DELAY = SUBCLOCKS_PER_SECOND / 2;      // 500 ms
constexpr SubClocks TYPEMATIC_INTERVAL = SUBCLOCKS_PER_SECOND / 10;  // 10 a second

struct KeyboardState {
  uint8_t queue[KEY_QUEUE_BYTES];  // bytes the keyboard has sent, not yet in port 60h
  uint16_t queue_head, queue_count;
  uint8_t data;              // port 60h
  bool data_full;            // waiting for the acknowledge
  SubClocks next_byte_time;  // when the next queued byte may enter port 60h
  uint8_t port61;            // as last written (speaker bits 0, 1; ack bit 7)
  uint8_t held[128];         // keys held, by base scan code (bit 0 plain, bit 1 grey/E0)
  uint8_t typematic_key;     // the key that repeats (0: none)
  bool typematic_grey;
  SubClocks typematic_next;
};

// A key event by base scan code; `grey` sends the E0 prefix first. A key
// already held is not pressed again, one not held is not released.
void KeyDown(uint8_t code, bool grey);
void KeyUp(uint8_t code, bool grey);
// Looks up a key by the launcher's name: esc, space, enter, tab,
// backspace, up, down, left, right (the grey cursor keys), lshift, rshift,
// ctrl, alt, f1-f10, a-z, 0-9, kp0-kp9 (keypad digits). false for an
// unknown name.
bool KeyByName(const char* name, uint8_t* code, bool* grey);

bool KeyboardPortWrite(uint16_t port, uint8_t value);
bool KeyboardPortRead(uint16_t port, uint8_t* value);
SubClocks KeyboardNextEvent();
void KeyboardService();

}  // namespace pc

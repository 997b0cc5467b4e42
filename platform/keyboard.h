// The keyboard and its controller: set-1 make and break codes with E0
// prefixes, typematic repeat of the last key held, and port 60h holding
// one byte until the handler acknowledges it through port 61h bit 7.
#pragma once

#include <cstdint>

namespace pc {

constexpr int KEY_QUEUE_BYTES = 256;

struct KeyboardState {
  uint8_t queue[KEY_QUEUE_BYTES];   // bytes the keyboard has sent, not yet in port 60h
  uint16_t queue_head, queue_count;
  uint8_t data;                     // port 60h
  bool data_full;                   // waiting for the acknowledge
  uint64_t next_byte_time;          // when the next queued byte may enter port 60h
  uint8_t port61;                   // as last written (speaker bits 0, 1; ack bit 7)
  uint8_t held[128];                // keys held, by base scan code (1 = held, 2 = grey/E0)
  uint8_t typematic_key;            // the key that repeats (0: none)
  bool typematic_grey;
  uint64_t typematic_next;
};

// A key event by base scan code; `grey` sends the E0 prefix first.
void KeyDown(uint8_t code, bool grey);
void KeyUp(uint8_t code, bool grey);
// Looks up a key by name (esc, space, enter, up, down, left, right, a
// letter, a digit, ...). false for an unknown name.
bool KeyByName(const char* name, uint8_t* code, bool* grey);

bool KeyboardPortWrite(uint16_t port, uint8_t value);
bool KeyboardPortRead(uint16_t port, uint8_t* value);
uint64_t KeyboardNextEvent();
void KeyboardService();

}  // namespace pc

/*
 * Turns key events into scan-code bytes in a ring queue and hands them to the program one at a
 * time. KeyboardService moves the oldest byte into the port 60h latch and raises IRQ 1; the latch
 * then stays full until KeyboardPortWrite sees the acknowledge bit fall. KeyboardNextEvent gives
 * the earliest time at which the service has work, and a new byte or an acknowledge passes that
 * time to ScheduleAt.
 */
#include "platform/keyboard.h"

#include <cstring>

#include "platform/machine.h"

namespace pc {

namespace {

uint8_t HeldBit(bool grey) { return grey ? 2 : 1; }

// Sends the bytes of one key event; all or nothing when the queue is full.
void Send(uint8_t code, bool grey) {
  KeyboardState& k = TheMachine().keyboard;
  const int bytes = grey ? 2 : 1;
  // Room for the whole event is checked before anything is stored, so the queue never holds a
  // prefix without its code. With 255 bytes waiting, a plain code still fits but a grey one is
  // dropped.
  if (k.queue_count + bytes > KEY_QUEUE_BYTES) return;
  if (grey) k.queue[(k.queue_head + k.queue_count++) % KEY_QUEUE_BYTES] = SCAN_PREFIX_E0;
  k.queue[(k.queue_head + k.queue_count++) % KEY_QUEUE_BYTES] = code;
  ScheduleAt(KeyboardNextEvent());
}

struct KeyName {
  const char* name;
  uint8_t code;
  bool grey;
};

// Cursor and keypad keys share codes, such as 0x48 for both "up" and "kp8"; only the grey flag
// tells them apart.
constexpr KeyName KEY_NAMES[] = {
    {"esc", 0x01, false},       {"space", 0x39, false},  {"enter", 0x1C, false},  {"tab", 0x0F, false},
    {"backspace", 0x0E, false}, {"up", 0x48, true},      {"down", 0x50, true},    {"left", 0x4B, true},
    {"right", 0x4D, true},      {"lshift", 0x2A, false}, {"rshift", 0x36, false}, {"ctrl", 0x1D, false},
    {"alt", 0x38, false},       {"f1", 0x3B, false},     {"f2", 0x3C, false},     {"f3", 0x3D, false},
    {"f4", 0x3E, false},        {"f5", 0x3F, false},     {"f6", 0x40, false},     {"f7", 0x41, false},
    {"f8", 0x42, false},        {"f9", 0x43, false},     {"f10", 0x44, false},    {"kp0", 0x52, false},
    {"kp1", 0x4F, false},       {"kp2", 0x50, false},    {"kp3", 0x51, false},    {"kp4", 0x4B, false},
    {"kp5", 0x4C, false},       {"kp6", 0x4D, false},    {"kp7", 0x47, false},    {"kp8", 0x48, false},
    {"kp9", 0x49, false},
};

// The letter keys in alphabetical order.
constexpr uint8_t LETTER_CODES[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

void KeyDown(uint8_t code, bool grey) {
  KeyboardState& k = TheMachine().keyboard;
  code &= 0x7F;
  // Each code has separate bits for its plain and grey key, so both can be held at once.
  if (k.held[code] & HeldBit(grey)) return;
  k.held[code] |= HeldBit(grey);
  Send(code, grey);
  k.typematic_key = code;
  k.typematic_grey = grey;
  k.typematic_next = Now() + TYPEMATIC_DELAY;
  ScheduleAt(k.typematic_next);
}

void KeyUp(uint8_t code, bool grey) {
  KeyboardState& k = TheMachine().keyboard;
  code &= 0x7F;
  if (!(k.held[code] & HeldBit(grey))) return;
  k.held[code] &= static_cast<uint8_t>(~HeldBit(grey));
  Send(code | SCAN_BREAK_BIT, grey);
  // Releasing some other key leaves the repeat running. When the repeating key itself goes up, an
  // earlier key that is still held does not take over again.
  if (k.typematic_key == code && k.typematic_grey == grey) k.typematic_key = 0;
}

bool KeyByName(const char* name, uint8_t* code, bool* grey) {
  *grey = false;
  // An empty name skips this block and matches nothing in the table. A single character is worked
  // out from its range: "c" is index 2, 0x2E, and "9" is 0x02 + 8 = 0x0A.
  if (name[0] != '\0' && name[1] == '\0') {
    if (name[0] >= 'a' && name[0] <= 'z') {
      *code = LETTER_CODES[name[0] - 'a'];
      return true;
    }
    if (name[0] >= '1' && name[0] <= '9') {
      *code = static_cast<uint8_t>(0x02 + name[0] - '1');
      return true;
    }
    if (name[0] == '0') {
      *code = 0x0B;
      return true;
    }
  }
  for (const KeyName& k : KEY_NAMES) {
    if (std::strcmp(k.name, name) == 0) {
      *code = k.code;
      *grey = k.grey;
      return true;
    }
  }
  return false;
}

bool KeyboardPortWrite(uint16_t port, uint8_t value) {
  if (port != SYSTEM_CONTROL_PORT) return port == KEYBOARD_DATA_PORT;  // nothing is sent to the keyboard
  KeyboardState& k = TheMachine().keyboard;
  const uint8_t old = k.port61;
  k.port61 = value;
  // Only the change of bit 7 from set to clear counts, and only while a byte is waiting. The data
  // byte itself stays, so port 60h still reads the same until the next one arrives.
  if ((old & KEYBOARD_ACK_BIT) && !(value & KEYBOARD_ACK_BIT) && k.data_full) {
    k.data_full = false;
    k.next_byte_time = Now() + KEY_BYTE_GAP;
    ScheduleAt(KeyboardNextEvent());
  }
  // Comparing old and new bits keeps an acknowledge pulse from touching the timer gate or the
  // speaker.
  if ((old ^ value) & TIMER2_GATE_BIT) PitSetGate(2, value & TIMER2_GATE_BIT);
  if ((old ^ value) & SPEAKER_BITS) SpeakerUpdate();
  return true;
}

bool KeyboardPortRead(uint16_t port, uint8_t* value) {
  const KeyboardState& k = TheMachine().keyboard;
  if (port == KEYBOARD_DATA_PORT) {
    *value = k.data;
    return true;
  }
  if (port == SYSTEM_CONTROL_PORT) {
    *value = k.port61;
    return true;
  }
  return false;
}

uint64_t KeyboardNextEvent() {
  const KeyboardState& k = TheMachine().keyboard;
  uint64_t next = NEVER;
  if (!k.data_full && k.queue_count > 0) next = k.next_byte_time;
  if (k.typematic_key != 0 && k.typematic_next < next) next = k.typematic_next;
  return next;
}

void KeyboardService() {
  KeyboardState& k = TheMachine().keyboard;
  const uint64_t now = Now();
  if (k.typematic_key != 0 && k.typematic_next <= now) {
    Send(k.typematic_key, k.typematic_grey);
    // Counts from the time the repeat was due, not from now, so a late service does not shift the
    // rhythm: due at 500 ms and served at 503 ms, the next is still due at 600 ms.
    k.typematic_next += TYPEMATIC_INTERVAL;
  }
  // Comes after the repeat, so a repeat queued above can enter an empty port in the same call.
  if (!k.data_full && k.queue_count > 0 && k.next_byte_time <= now) {
    k.data = k.queue[k.queue_head];
    k.queue_head = static_cast<uint16_t>((k.queue_head + 1) % KEY_QUEUE_BYTES);
    k.queue_count--;
    k.data_full = true;
    RaiseIrq(1);
  }
}

}  // namespace pc

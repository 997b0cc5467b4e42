// The BIOS keyboard and timer: the system's handlers for vectors 8, 9 and
// 1Ch, and the keyboard service (int 16h) over the 16-key buffer.
#include "platform/bios.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {

namespace {

constexpr uint8_t SCAN_CTRL = 0x1D;
constexpr uint8_t SCAN_LSHIFT = 0x2A;
constexpr uint8_t SCAN_RSHIFT = 0x36;
constexpr uint8_t SCAN_ALT = 0x38;
constexpr uint8_t SCAN_CAPS_LOCK = 0x3A;
constexpr uint8_t SCAN_NUM_LOCK = 0x45;
constexpr uint8_t SCAN_SCROLL_LOCK = 0x46;
constexpr uint8_t SCAN_ENTER = 0x1C;
constexpr uint8_t SCAN_SLASH = 0x35;
constexpr uint8_t SCAN_KEYPAD_FIRST = 0x47;  // keypad 7
constexpr uint8_t SCAN_KEYPAD_LAST = 0x53;   // keypad .

// US layout: the character of each key without and with Shift (0: none).
struct KeyChars {
  char plain, shifted;
};
constexpr int TABLE_KEYS = 0x54;
// Indexed by scan code, 84 entries up to 0x53. The keypad rows hold digits in both columns,
// because Translate decides between digit and cursor key by Num Lock.
constexpr KeyChars KEY_CHARS[TABLE_KEYS] = {
    {0, 0},     {27, 27},   {'1', '!'}, {'2', '@'}, {'3', '#'},  {'4', '$'}, {'5', '%'}, {'6', '^'},  {'7', '&'},
    {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'}, {'=', '+'},  {8, 8},     {9, 0},     {'q', 'Q'},  {'w', 'W'},
    {'e', 'E'}, {'r', 'R'}, {'t', 'T'}, {'y', 'Y'}, {'u', 'U'},  {'i', 'I'}, {'o', 'O'}, {'p', 'P'},  {'[', '{'},
    {']', '}'}, {13, 13},   {0, 0},     {'a', 'A'}, {'s', 'S'},  {'d', 'D'}, {'f', 'F'}, {'g', 'G'},  {'h', 'H'},
    {'j', 'J'}, {'k', 'K'}, {'l', 'L'}, {';', ':'}, {'\'', '"'}, {'`', '~'}, {0, 0},     {'\\', '|'}, {'z', 'Z'},
    {'x', 'X'}, {'c', 'C'}, {'v', 'V'}, {'b', 'B'}, {'n', 'N'},  {'m', 'M'}, {',', '<'}, {'.', '>'},  {'/', '?'},
    {0, 0},     {'*', '*'}, {0, 0},     {' ', ' '}, {0, 0},      {0, 0},     {0, 0},     {0, 0},      {0, 0},
    {0, 0},     {0, 0},     {0, 0},     {0, 0},     {0, 0},      {0, 0},     {0, 0},     {0, 0},      {'7', '7'},
    {'8', '8'}, {'9', '9'}, {'-', '-'}, {'4', '4'}, {'5', '5'},  {'6', '6'}, {'+', '+'}, {'1', '1'},  {'2', '2'},
    {'3', '3'}, {'0', '0'}, {'.', '.'},
};

// Testing lower case is enough, since the plain column holds letters only in that form.
bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// Shift, Ctrl and Alt follow the key; the lock keys toggle once a press.
bool TrackShift(BiosState& b, uint8_t key, bool released) {
  uint8_t bit;
  bool lock = false;
  switch (key) {
    case SCAN_LSHIFT: bit = SHIFT_LEFT; break;
    case SCAN_RSHIFT: bit = SHIFT_RIGHT; break;
    case SCAN_CTRL: bit = SHIFT_CTRL; break;
    case SCAN_ALT: bit = SHIFT_ALT; break;
    case SCAN_CAPS_LOCK:
      bit = SHIFT_CAPS_LOCK;
      lock = true;
      break;
    case SCAN_NUM_LOCK:
      bit = SHIFT_NUM_LOCK;
      lock = true;
      break;
    case SCAN_SCROLL_LOCK:
      bit = SHIFT_SCROLL_LOCK;
      lock = true;
      break;
    default: return false;
  }
  if (!lock) {
    // Left and right Shift have a bit each, so releasing one while the other is held leaves Shift
    // in force.
    b.shift_flags = released ? static_cast<uint8_t>(b.shift_flags & ~bit) : static_cast<uint8_t>(b.shift_flags | bit);
  } else if (released) {
    b.locks_held = static_cast<uint8_t>(b.locks_held & ~bit);
  } else if (!(b.locks_held & bit)) {
    // Caps Lock pressed with both fields 0 sets its bit in each. Repeats find it in locks_held and
    // do nothing, the release clears it there only, and the next press toggles the flag back.
    b.locks_held |= bit;
    b.shift_flags ^= bit;
  }
  // True also for repeats and releases, so that no shift or lock key reaches the key buffer.
  return true;
}

// The character of a key pressed with the present shift states.
char Translate(const BiosState& b, uint8_t key, bool grey) {
  if (grey) {
    if (key == SCAN_ENTER) return 13;
    if (key == SCAN_SLASH) return '/';
    return 0;  // the grey cursor and editing keys
  }
  if (key >= TABLE_KEYS) return 0;
  const bool shift = (b.shift_flags & (SHIFT_LEFT | SHIFT_RIGHT)) != 0;
  const KeyChars chars = KEY_CHARS[key];
  // Comes before the letter test, so Alt wins over Ctrl and Shift. The key is still stored, with
  // its scan code and character 0.
  if (b.shift_flags & SHIFT_ALT) return 0;
  if (IsLetter(chars.plain)) {
    // Exclusive or: Shift and Caps Lock cancel out, so both together give a small letter.
    const bool upper = shift != ((b.shift_flags & SHIFT_CAPS_LOCK) != 0);
    // Ctrl+C: 'c' is 0x63, and 0x63 & 0x1F is 3.
    if (b.shift_flags & SHIFT_CTRL) return static_cast<char>(chars.plain & 0x1F);
    return upper ? chars.shifted : chars.plain;
  }
  // Keypad minus and plus lie inside this range but give their character whatever Num Lock says.
  if (key >= SCAN_KEYPAD_FIRST && key <= SCAN_KEYPAD_LAST && chars.plain != '-' && chars.plain != '+') {
    const bool digits = shift != ((b.shift_flags & SHIFT_NUM_LOCK) != 0);
    return digits ? chars.plain : 0;
  }
  return shift ? chars.shifted : chars.plain;
}

void Store(BiosState& b, uint16_t key) {
  if (b.key_count >= BIOS_KEY_BUFFER) return;  // full: the key is lost
  // The write slot is derived from head and count: head 14 with 3 keys waiting gives 17 % 16, slot
  // 1.
  b.keys[(b.key_head + b.key_count) % BIOS_KEY_BUFFER] = key;
  b.key_count++;
}

// Needs at least one key in the buffer: at 0 the 8-bit count would wrap to 255. BiosWaitKey makes
// sure of that first.
uint16_t Take(BiosState& b) {
  const uint16_t key = b.keys[b.key_head];
  b.key_head = static_cast<uint8_t>((b.key_head + 1) % BIOS_KEY_BUFFER);
  b.key_count--;
  return key;
}

}  // namespace

void BiosKeyboardIsr() {
  BiosState& b = TheMachine().bios;
  const uint8_t code = In8(KEYBOARD_DATA_PORT);
  // The prefix is only remembered here and applies to the next byte alone. It still goes through
  // the acknowledgement below, like any other byte.
  if (code == SCAN_PREFIX_E0) {
    b.e0_prefix = true;
  } else {
    const bool grey = b.e0_prefix;
    b.e0_prefix = false;
    // 0x9E, for example, is the release of key 0x1E.
    const uint8_t key = code & 0x7F;
    const bool released = (code & SCAN_BREAK_BIT) != 0;
    // TrackShift stands first because it must see releases too; for other keys a release stores
    // nothing.
    if (!TrackShift(b, key, released) && !released) {
      const char c = Translate(b, key, grey);
      // The scan code goes in the high byte: plain 'a' is stored as 0x1E61. The inner cast keeps a
      // negative char from spreading into it.
      Store(b, static_cast<uint16_t>(key << 8 | static_cast<uint8_t>(c)));
    }
  }
  const uint8_t port61 = In8(SYSTEM_CONTROL_PORT);
  // The acknowledge bit is raised and the old port value put back, which makes a pulse and leaves
  // the other bits as they were.
  Out8(SYSTEM_CONTROL_PORT, port61 | KEYBOARD_ACK_BIT);
  Out8(SYSTEM_CONTROL_PORT, port61);
  Out8(PIC_COMMAND_PORT, PIC_EOI);
}

void BiosTimerIsr() {
  TheMachine().bios.timer_ticks++;
  // The hook runs before the EOI, so the interrupt controller holds back the next timer interrupt
  // until it returns. An empty vector is skipped.
  if (const Isr user = GetVector(0x1C)) user();
  Out8(PIC_COMMAND_PORT, PIC_EOI);
}

void BiosUserTick() {}

uint16_t BiosWaitKey() {
  // The service waits with interrupts enabled, and returns with the
  // caller's flag.
  const bool enabled = InterruptsEnabled();
  // Keys arrive only through the keyboard interrupt, so waiting with interrupts off would never
  // end.
  EnableInterrupts();
  BiosState& b = TheMachine().bios;
  while (b.key_count == 0) Idle();
  const uint16_t key = Take(b);
  if (!enabled) DisableInterrupts();
  return key;
}

bool BiosKeyWaiting(uint16_t* key) {
  const BiosState& b = TheMachine().bios;
  if (b.key_count == 0) return false;
  // Only looks: the key stays in the buffer, and the next BiosWaitKey returns it. A null pointer
  // just asks whether one is there.
  if (key) *key = b.keys[b.key_head];
  return true;
}

}  // namespace pc

// The keyboard: one byte in port 60h per acknowledge, E0 prefixes,
// typematic repeats, names; and the BIOS handler's translation into the
// key buffer that the keyboard service reads.
#include <gtest/gtest.h>

#include <vector>

#include "platform/cpu.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

// Schedules the end again on every pass, so an Idle that returns early for another event does not
// cut the time short.
void RunFor(double seconds) {
  const uint64_t end = Now() + SecondsToSub(seconds);
  while (Now() < end) {
    ScheduleAt(end);
    Idle();
  }
}

struct Arrival {
  uint8_t byte;
  uint64_t time;
};
// The handler takes no arguments, so it shares its record and its switch with the tests through
// globals; the KeyboardTest constructor resets both.
std::vector<Arrival> g_bytes;
bool g_acknowledge;

// A program's handler: takes the byte and, when told, acknowledges it.
void RecordingIsr() {
  g_bytes.push_back({In8(0x60), Now()});
  if (g_acknowledge) {
    // Writing the value back first with bit 7 set and then as it was read makes the falling edge
    // that frees port 60h, and leaves the speaker bits alone.
    const uint8_t v = In8(0x61);
    Out8(0x61, v | 0x80);
    Out8(0x61, v);
  }
  // Ends the interrupt at the interrupt controller even when the byte is not acknowledged. What
  // holds the next byte back is then the full port, not an IRQ 1 still in service.
  Out8(0x20, 0x20);
}

std::vector<uint8_t> Bytes() {
  std::vector<uint8_t> out;
  for (const Arrival& a : g_bytes) out.push_back(a.byte);
  return out;
}

class KeyboardTest : public ::testing::Test {
 protected:
  // The machine is a member, so it already exists when this body runs and SetVector has one to act
  // on.
  KeyboardTest() {
    g_bytes.clear();
    g_acknowledge = true;
    SetVector(9, RecordingIsr);
  }
  MachineScope scope;
};

TEST_F(KeyboardTest, MakeAndBreakCodesWithPrefixesForGreyKeys) {
  struct Case {
    const char* name;
    uint8_t code;
    bool grey;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"letter", 0x1E, false, {0x1E, 0x9E}},
      {"keypad 8", 0x48, false, {0x48, 0xC8}},
      {"grey up", 0x48, true, {0xE0, 0x48, 0xE0, 0xC8}},
      {"right ctrl", 0x1D, true, {0xE0, 0x1D, 0xE0, 0x9D}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_bytes.clear();
    KeyDown(c.code, c.grey);
    KeyUp(c.code, c.grey);
    // Four bytes at least 0.5 ms apart fit easily into 50 ms.
    RunFor(0.05);
    EXPECT_EQ(Bytes(), c.bytes);
  }
}

TEST_F(KeyboardTest, PortHoldsOneByteUntilTheAcknowledge) {
  g_acknowledge = false;
  KeyDown(0x1E, false);
  // This byte waits in the queue, since the first is never acknowledged by the handler here.
  KeyDown(0x30, false);
  RunFor(0.05);
  ASSERT_EQ(Bytes(), std::vector<uint8_t>{0x1E});
  EXPECT_EQ(In8(0x60), 0x1E);  // read again: still the same byte
  // Set bit 7 alone: not yet.
  Out8(0x61, 0x80);
  RunFor(0.05);
  EXPECT_EQ(g_bytes.size(), 1u);
  Out8(0x61, 0x00);
  const uint64_t acked = Now();
  RunFor(0.05);
  ASSERT_EQ(Bytes(), (std::vector<uint8_t>{0x1E, 0x30}));
  EXPECT_GE(g_bytes[1].time, acked + KEY_BYTE_GAP);
  // The window of 0.1 ms leaves room for the interrupt and the handler's port read.
  EXPECT_LT(g_bytes[1].time, acked + KEY_BYTE_GAP + SecondsToSub(0.0001));
}

TEST_F(KeyboardTest, BytesWaitWhileInterruptsAreOff) {
  DisableInterrupts();
  for (uint8_t code : {0x10, 0x11, 0x12}) {
    KeyDown(code, false);
    KeyUp(code, false);
  }
  // The first byte enters the port and raises IRQ 1, which stays pending; the other five wait in
  // the queue. Both keys and codes must come out in order once interrupts are on.
  RunFor(0.5);
  EXPECT_TRUE(g_bytes.empty());
  EnableInterrupts();
  RunFor(0.05);
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{0x10, 0x90, 0x11, 0x91, 0x12, 0x92}));
  // No second IRQ 1 is raised before the first byte is acknowledged, so none can be lost.
  EXPECT_EQ(TheMachine().pic.lost[1], 0u);
}

TEST_F(KeyboardTest, TypematicRepeatsTheLastKeyHeld) {
  KeyDown(0x48, true);
  RunFor(1.05);
  // The make at once, then repeats from 500 ms on, ten a second.
  std::vector<uint8_t> expected;
  // One make at 0 ms and six repeats at 500, 600, 700, 800, 900 and 1000 ms make seven within 1.05
  // s.
  for (int i = 0; i < 7; i++) expected.insert(expected.end(), {0xE0, 0x48});
  EXPECT_EQ(Bytes(), expected);
  ASSERT_GE(g_bytes.size(), 4u);
  // Each make is two bytes, so entry 2 is the prefix of the first repeat and entry 0 that of the
  // first make.
  const double first_repeat = static_cast<double>(g_bytes[2].time - g_bytes[0].time) / SUBCLOCKS_PER_SECOND;
  EXPECT_NEAR(first_repeat, 0.5, 0.001);

  // A second key takes over the repeat; releasing it ends all repeats.
  g_bytes.clear();
  KeyDown(0x39, false);
  RunFor(0.75);
  KeyUp(0x39, false);
  RunFor(1.0);
  // The makes fall at 0, 500, 600 and 700 ms, then comes the break. The grey key is still held
  // through the last second but sends nothing.
  EXPECT_EQ(Bytes(), (std::vector<uint8_t>{0x39, 0x39, 0x39, 0x39, 0xB9}));
  // A key held is not pressed again; one not held is not released.
  g_bytes.clear();
  // This key has been down since the start of the test, so the call must add no byte and start no
  // repeat.
  KeyDown(0x48, true);
  KeyUp(0x1E, false);
  RunFor(0.1);
  EXPECT_TRUE(g_bytes.empty());
}

// The unknown names show that a match needs the whole name in lower case: "kp" is only the start
// of a name, and "A" is outside the letter range.
TEST(KeyByNameTest, LauncherNames) {
  struct Case {
    const char* name;
    bool known;
    uint8_t code;
    bool grey;
  };
  const Case cases[] = {
      {"esc", true, 0x01, false},
      {"space", true, 0x39, false},
      {"enter", true, 0x1C, false},
      {"tab", true, 0x0F, false},
      {"backspace", true, 0x0E, false},
      {"up", true, 0x48, true},
      {"down", true, 0x50, true},
      {"left", true, 0x4B, true},
      {"right", true, 0x4D, true},
      {"lshift", true, 0x2A, false},
      {"rshift", true, 0x36, false},
      {"ctrl", true, 0x1D, false},
      {"alt", true, 0x38, false},
      {"f1", true, 0x3B, false},
      {"f10", true, 0x44, false},
      {"a", true, 0x1E, false},
      {"m", true, 0x32, false},
      {"n", true, 0x31, false},
      {"y", true, 0x15, false},
      {"z", true, 0x2C, false},
      {"1", true, 0x02, false},
      {"9", true, 0x0A, false},
      {"0", true, 0x0B, false},
      {"kp0", true, 0x52, false},
      {"kp1", true, 0x4F, false},
      {"kp5", true, 0x4C, false},
      {"kp9", true, 0x49, false},
      {"f11", false, 0, false},
      {"", false, 0, false},
      {"A", false, 0, false},
      {"kp", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both start with values no expected result has in full, so a lookup that left either one
    // unwritten would show.
    uint8_t code = 0xFF;
    bool grey = true;
    ASSERT_EQ(KeyByName(c.name, &code, &grey), c.known);
    if (!c.known) continue;
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(grey, c.grey);
  }
}

// The system's own handler in vector 9.
void Press(const char* name) {
  uint8_t code;
  bool grey;
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(KeyByName(name, &code, &grey)) << name;
  KeyDown(code, grey);
  KeyUp(code, grey);
  // A grey key sends four bytes, which need about 2 ms, so 10 ms is enough to deliver them all.
  RunFor(0.01);
}

// Press and release are separate calls here, so a modifier can stay down around a Press.
void Hold(const char* name, bool down) {
  uint8_t code;
  bool grey;
  ASSERT_TRUE(KeyByName(name, &code, &grey)) << name;
  if (down) {
    KeyDown(code, grey);
  } else {
    KeyUp(code, grey);
  }
  RunFor(0.01);
}

// Empties the key buffer through the keyboard service.
std::vector<uint16_t> Keys() {
  std::vector<uint16_t> out;
  while (BiosKeyWaiting()) out.push_back(BiosWaitKey());
  return out;
}

class BiosKeyboardTest : public ::testing::Test {
 protected:
  MachineScope scope;
};

// KeyByName has no names for the lock keys, so the tests send their scan codes directly.
constexpr uint8_t CAPS_LOCK = 0x3A;
constexpr uint8_t NUM_LOCK = 0x45;

TEST(BiosKeyboardTranslationTest, ShiftAndLocks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> toggles;  // lock keys tapped first
    bool shift;
    const char* key;
    uint16_t expected;
  };
  // Each expected word has the scan code in its high byte and the character in its low byte:
  // 0x1579 is code 0x15 with "y", 0x79. Keys without a character have 0 there. Num Lock is on in a
  // fresh machine, so one tap turns it off.
  const Case cases[] = {
      {"y", {}, false, "y", 0x1579},
      {"Shift y", {}, true, "y", 0x1559},
      {"Caps y", {CAPS_LOCK}, false, "y", 0x1559},
      {"Caps Shift y", {CAPS_LOCK}, true, "y", 0x1579},
      {"Caps twice n", {CAPS_LOCK, CAPS_LOCK}, false, "n", 0x316E},
      {"Shift n", {}, true, "n", 0x314E},
      {"top-row 1", {}, false, "1", 0x0231},
      {"top-row 2 shifted", {}, true, "2", 0x0340},
      {"Caps leaves digits", {CAPS_LOCK}, false, "2", 0x0332},
      {"keypad 1, Num Lock on", {}, false, "kp1", 0x4F31},
      {"keypad 2, Num Lock on", {}, false, "kp2", 0x5032},
      {"keypad 0", {}, false, "kp0", 0x5230},
      {"keypad 1, Num Lock off", {NUM_LOCK}, false, "kp1", 0x4F00},
      {"keypad 1, Shift undoes Num Lock", {}, true, "kp1", 0x4F00},
      {"Enter", {}, false, "enter", 0x1C0D},
      {"Esc", {}, false, "esc", 0x011B},
      {"space", {}, false, "space", 0x3920},
      {"grey up", {}, false, "up", 0x4800},
      {"f1", {}, false, "f1", 0x3B00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine for each case keeps lock states and leftover keys from reaching the next one.
    MachineScope fresh;
    for (uint8_t lock : c.toggles) {
      KeyDown(lock, false);
      KeyUp(lock, false);
    }
    RunFor(0.01);
    if (c.shift) Hold("lshift", true);
    Press(c.key);
    if (c.shift) Hold("lshift", false);
    EXPECT_EQ(Keys(), std::vector<uint16_t>{c.expected});
  }
}

TEST_F(BiosKeyboardTest, GreyKeypadKeysAndControlLetters) {
  KeyDown(0x1C, true);  // keypad Enter
  KeyUp(0x1C, true);
  KeyDown(0x35, true);  // keypad /
  KeyUp(0x35, true);
  RunFor(0.01);
  Hold("ctrl", true);
  Press("c");
  Hold("ctrl", false);
  Hold("alt", true);
  Press("x");
  Hold("alt", false);
  // Ctrl with "c" gives character 3, and Alt with "x" gives character 0 beside the scan code.
  EXPECT_EQ(Keys(), (std::vector<uint16_t>{0x1C0D, 0x352F, 0x2E03, 0x2D00}));
  // Ctrl and Alt must have cleared their flags on release, which leaves only Num Lock.
  EXPECT_EQ(TheMachine().bios.shift_flags, SHIFT_NUM_LOCK);
}

TEST_F(BiosKeyboardTest, HeldLockKeyTogglesOnceAndRepeatsFillTheBuffer) {
  KeyDown(CAPS_LOCK, false);
  RunFor(2.0);  // many typematic makes
  KeyUp(CAPS_LOCK, false);
  RunFor(0.01);
  // The repeated makes must not flip the lock again, or its final state would depend on how long
  // the key was held.
  EXPECT_EQ(TheMachine().bios.shift_flags & SHIFT_CAPS_LOCK, SHIFT_CAPS_LOCK);
  EXPECT_TRUE(Keys().empty());

  // A held letter repeats into the buffer, which keeps 16 and drops the rest.
  Hold("a", true);
  RunFor(3.0);
  Hold("a", false);
  // The first make and 26 repeats up to 3.0 s give 27 keys, more than the buffer takes while
  // nothing reads it. They are capitals, 0x41, because Caps Lock is still on.
  EXPECT_EQ(Keys(), std::vector<uint16_t>(BIOS_KEY_BUFFER, 0x1E41));
}

TEST_F(BiosKeyboardTest, AcknowledgeKeepsTheSpeakerBits) {
  // The divisor goes to channel 2 low byte first: 1000 is 0x03E8, so 0xE8 and then 0x03.
  Out8(0x42, 1000 & 0xFF);
  Out8(0x42, 1000 >> 8);
  Out8(0x61, 0x03);
  ASSERT_EQ(TheMachine().speaker.divisor, 1000u);
  // The make and the break each bring an acknowledge pulse on port 61h. Bits 0 and 1 do not change
  // in it, so the speaker log must not grow.
  const uint64_t logged = TheMachine().speaker.log_count;
  Press("y");
  EXPECT_EQ(In8(0x61), 0x03);
  EXPECT_EQ(TheMachine().speaker.log_count, logged);
  EXPECT_EQ(Keys(), std::vector<uint16_t>{0x1579});
}

TEST_F(BiosKeyboardTest, ServicesWaitAndPeek) {
  uint16_t key = 0;
  EXPECT_FALSE(BiosKeyWaiting(&key));
  Press("n");
  EXPECT_TRUE(BiosKeyWaiting(&key));
  EXPECT_EQ(key, 0x316E);
  EXPECT_TRUE(BiosKeyWaiting());  // a peek leaves it
  EXPECT_EQ(BiosWaitKey(), 0x316E);
  EXPECT_FALSE(BiosKeyWaiting());

  // The wait takes interrupts even when the caller had them off, and
  // returns with the caller's flag.
  DisableInterrupts();
  // With interrupts off the byte cannot reach the buffer yet, so the wait below starts with
  // nothing to return.
  KeyDown(0x15, false);
  const uint64_t t0 = Now();
  EXPECT_EQ(BiosWaitKey(), 0x1579);
  EXPECT_FALSE(InterruptsEnabled());
  // Under 10 ms means the key came from the first make, long before the repeat at 500 ms.
  EXPECT_LT(Now() - t0, SecondsToSub(0.01));
}

}  // namespace
}  // namespace pc

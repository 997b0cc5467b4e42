// The keyboard and timer handlers: the key table, the tick rate, the
// vectors and timer counts around install and remove, and WaitSeconds.
#include "common/handlers.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/test_support.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform.h"

namespace {

int g_key_interrupts;
// Counts, then passes on to KeyboardIsr, which must still run: it reads the code and sends the
// acknowledge and EOI.
void CountingKeyboardIsr() {
  g_key_interrupts++;
  KeyboardIsr();
}

// Lets the keyboard deliver everything it holds.
void Drain() {
  // Both places count: a byte may have left the queue and still wait in the data register. The
  // extra 10 ms give the handler time to finish the last one. A failed ASSERT here ends Drain, not
  // the test that called it.
  pc::KeyboardState& k = pc::TheMachine().keyboard;
  ASSERT_TRUE(test::RunUntil([&] { return k.queue_count == 0 && !k.data_full; }));
  test::RunFor(0.01);
}

// Bytes straight from the keyboard, for sequences KeyDown cannot make.
void SendRaw(const std::vector<uint8_t>& bytes) {
  pc::KeyboardState& k = pc::TheMachine().keyboard;
  for (uint8_t b : bytes) {
    // Appends at the ring's tail, head plus count modulo its size. Nothing checks for a full
    // queue, so callers must send short sequences; the longest here is 6 bytes.
    k.queue[(k.queue_head + k.queue_count) % pc::KEY_QUEUE_BYTES] = b;
    k.queue_count++;
  }
  // The queue was filled directly, so its delivery has to be scheduled here as well.
  pc::ScheduleAt(pc::KeyboardNextEvent());
}

// scope is a member and so is built before the constructor body: ResetLibrary already runs on the
// new machine.
class HandlersTest : public ::testing::Test {
 protected:
  HandlersTest() {
    test::ResetLibrary();
    g_key_interrupts = 0;
  }
  pc::MachineScope scope;
};

// Down and Up use code and grey, Raw uses only raw, and Hold uses none of them.
struct KeyStep {
  enum Kind { Down, Up, Raw, Hold } kind;
  uint8_t code;
  bool grey;
  std::vector<uint8_t> raw;
};

KeyStep Down(uint8_t code, bool grey = false) { return {KeyStep::Down, code, grey, {}}; }
KeyStep Up(uint8_t code, bool grey = false) { return {KeyStep::Up, code, grey, {}}; }
KeyStep Raw(std::vector<uint8_t> bytes) { return {KeyStep::Raw, 0, false, bytes}; }
KeyStep Hold() { return {KeyStep::Hold, 0, false, {}}; }  // long enough to repeat

// preset marks entries that a stray code should clear; starting from 00h, the clearing would leave
// no trace.
struct KeyCase {
  const char* name;
  std::vector<KeyStep> steps;
  std::vector<uint8_t> held;         // entries at FFh afterwards; all others 00h
  std::vector<uint8_t> preset = {};  // entries at FFh before
};

// KeyboardIsr knows no prefixes: a byte with bit 7 set clears the entry of its low seven bits. E0h
// thus clears 60h. In the last case 54h, 7Fh and 7Eh set their entries, then FEh & 7Fh = 7Eh
// clears that one again, leaving 54h and 7Fh, the table's last entry.
TEST(KeyTableTest, FollowsMakeAndBreakCodes) {
  const KeyCase cases[] = {
      {"make", {Down(0x1E)}, {0x1E}},
      {"make then break", {Down(0x1E), Up(0x1E)}, {}},
      {"two keys, one released", {Down(0x1E), Down(0x39), Up(0x1E)}, {0x39}},
      {"held through repeats", {Down(0x1E), Hold()}, {0x1E}},
      {"repeats then break", {Down(0x1E), Hold(), Up(0x1E)}, {}},
      // E0h clears entry 60h; the grey key lands on its keypad twin.
      {"grey arrow", {Down(0x48, true)}, {0x48}, {0x60}},
      {"grey arrow released", {Down(0x48, true), Up(0x48, true)}, {}, {0x60}},
      // Pause: E1 1D 45 E1 9D C5; E1h clears entry 61h.
      {"pause sequence", {Raw({0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5})}, {}, {0x61}},
      {"high codes", {Raw({0x54, 0x7F, 0x7E, 0xFE})}, {0x54, 0x7F}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    pc::MachineScope fresh;
    test::ResetLibrary();
    InstallHandlers();
    // Comes after the reset and the install, so that the marks are in place when the first code
    // arrives.
    for (uint8_t code : c.preset) KeyTable[code] = 0xFF;
    for (const KeyStep& s : c.steps) {
      switch (s.kind) {
        case KeyStep::Down: pc::KeyDown(s.code, s.grey); break;
        case KeyStep::Up: pc::KeyUp(s.code, s.grey); break;
        case KeyStep::Raw: SendRaw(s.raw); break;
        case KeyStep::Hold: test::RunFor(1.5); break;
      }
      // Each step's bytes are handled before the next step begins, which keeps makes and breaks in
      // order.
      Drain();
    }
    // The whole table is compared, so a code that lands in a wrong entry fails the case too.
    std::vector<uint8_t> expected(KEY_TABLE_BYTES, 0x00);
    for (uint8_t code : c.held) expected[code] = 0xFF;
    EXPECT_EQ(std::vector<uint8_t>(KeyTable, KeyTable + KEY_TABLE_BYTES), expected);
    // The system's key buffer gets nothing while the handler is in.
    EXPECT_EQ(pc::TheMachine().bios.key_count, 0);
    RemoveHandlers();
  }
}

TEST_F(HandlersTest, TypematicRepeatsReachTheHandler) {
  InstallHandlers();
  // Must follow InstallHandlers, which would otherwise put KeyboardIsr back in the vector.
  pc::SetVector(9, CountingKeyboardIsr);
  pc::KeyDown(0x1E, false);
  test::RunFor(1.5);
  // The first make code and at least two repeats.
  EXPECT_GE(g_key_interrupts, 3);
  EXPECT_EQ(KeyTable[0x1E], 0xFF);
}

TEST_F(HandlersTest, AcknowledgeKeepsTheSpeakerBits) {
  InstallHandlers();
  // Turns on bits 0 and 1 before the key arrives; the handler's pulse of bit 7 has to write them
  // back unchanged.
  pc::Out8(0x61, pc::In8(0x61) | 0x03);
  pc::KeyDown(0x1E, false);
  Drain();
  EXPECT_EQ(KeyTable[0x1E], 0xFF);
  EXPECT_EQ(pc::In8(0x61) & 0x03, 0x03);
}

TEST_F(HandlersTest, InstallAndRemoveSwapVectorsAndTimerCount) {
  const pc::Isr system9 = pc::GetVector(9);
  const pc::Isr system1c = pc::GetVector(0x1C);
  const uint8_t mode = pc::TheMachine().pit.channel[0].mode;
  test::InstallAndSettle();
  EXPECT_EQ(pc::GetVector(9), &KeyboardIsr);
  EXPECT_EQ(pc::GetVector(0x1C), &TickIsr);
  EXPECT_EQ(saved_int9, system9);
  EXPECT_EQ(saved_int1c, system1c);
  EXPECT_EQ(pc::TheMachine().pit.channel[0].count, TICK_DIVISOR);
  EXPECT_EQ(pc::TheMachine().pit.channel[0].mode, mode);  // no control word

  // 256 ticks a second.
  const uint16_t before = tick_count;
  test::RunFor(2.0);
  // The 16-bit cast keeps the difference right across a wrap. One tick of tolerance covers where
  // in a tick the two seconds begin.
  const int ticks = static_cast<uint16_t>(tick_count - before);
  EXPECT_NEAR(ticks, 512, 1);

  RemoveHandlers();
  EXPECT_EQ(pc::GetVector(9), system9);
  EXPECT_EQ(pc::GetVector(0x1C), system1c);
  EXPECT_TRUE(pc::InterruptsEnabled());
  // The timer takes a new count when the running period ends, so the check waits well beyond one
  // period.
  test::RunFor(0.1);
  EXPECT_EQ(pc::TheMachine().pit.channel[0].count, PIT_RESTORE_COUNT);
  const uint16_t after = tick_count;
  test::RunFor(0.5);
  EXPECT_EQ(tick_count, after);  // tick_count rests while the handlers are out
}

TEST_F(HandlersTest, SongStepRunsOncePerTick) {
  // Static because song_step is a plain function pointer: its lambda cannot capture a local.
  static int steps;
  steps = 0;
  song_step = [] { steps++; };
  test::InstallAndSettle();
  // Ticks may have run while the install settled, so both counters are compared from here on.
  const uint16_t before = tick_count;
  const int before_steps = steps;
  test::RunFor(0.5);
  EXPECT_EQ(steps - before_steps, static_cast<uint16_t>(tick_count - before));
}

TEST_F(HandlersTest, WaitSecondsCountsWholeSecondsOfTicks) {
  struct Case {
    int8_t seconds;
    uint16_t start;
    int ticks;
  };
  const Case cases[] = {
      {0, 100, 0},
      {1, 0, 256},
      {1, 0xFF80, 256},  // across the wrap
      {2, 0xFFFF, 512},
  };
  test::InstallAndSettle();
  // WaitSeconds looks at the high byte of the elapsed ticks. From FF80h, 256 ticks lead to 0080h,
  // and the 16-bit difference 0100h has high byte 1, so the wait ends.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.seconds} << " s from " << c.start);
    // Start on a tick boundary.
    const uint16_t now = tick_count;
    ASSERT_TRUE(test::RunUntil([&] { return tick_count != now; }));
    tick_count = c.start;
    const uint64_t t0 = pc::Now();
    WaitSeconds(c.seconds);
    EXPECT_EQ(static_cast<uint16_t>(tick_count - c.start), c.ticks);
    EXPECT_EQ(wait_mark, c.start);
    const double elapsed = static_cast<double>(pc::Now() - t0) / pc::SUBCLOCKS_PER_SECOND;
    // 4661 is TICK_DIVISOR in decimal, the timer clocks in one tick.
    EXPECT_NEAR(elapsed, c.seconds * 256 * 4661.0 / pc::PIT_HZ, 0.001);
  }
}

}  // namespace

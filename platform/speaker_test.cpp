// The speaker: its log of tones from channel 2 and port 61h, the new
// divisor taken at the reload or when the gate rises, and the bell.
#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "platform/platform.h"

namespace pc {
namespace {

constexpr uint64_t CLK = SUBCLOCKS_PER_CLOCK;

void RunTo(uint64_t t) {
  while (Now() < t) {
    ScheduleAt(t);
    Idle();
  }
}

void SetDivisor(uint16_t divisor) {
  Out8(0x42, divisor & 0xFF);
  Out8(0x42, divisor >> 8);
}

class SpeakerTest : public ::testing::Test {
 protected:
  SpeakerTest() { first_ = TheMachine().speaker.log_count; }
  // The events logged since the test began.
  std::vector<SpeakerEvent> Log() const {
    const SpeakerState& s = TheMachine().speaker;
    std::vector<SpeakerEvent> out;
    for (uint64_t i = first_; i < s.log_count; i++) out.push_back(s.log[i % SPEAKER_LOG_EVENTS]);
    return out;
  }
  std::vector<uint32_t> Divisors() const {
    std::vector<uint32_t> out;
    for (const SpeakerEvent& e : Log()) out.push_back(e.divisor);
    return out;
  }
  MachineScope scope;
  uint64_t first_ = 0;
};

TEST_F(SpeakerTest, ToneWhileGateAndDataAreSet) {
  // Channel 2 as the system leaves it: a count alone sets the tone.
  SetDivisor(2000);
  struct Step {
    uint8_t port61;
    uint32_t sounding;
  };
  const Step steps[] = {
      {0x02, 0}, {0x01, 0}, {0x03, 2000}, {0x83, 2000}, {0x03, 2000}, {0x01, 0}, {0x4B, 2000}, {0x48, 0},
  };
  std::vector<uint32_t> expected;
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.port61));
    Out8(0x61, s.port61);
    EXPECT_EQ(In8(0x61), s.port61);  // read back as written
    EXPECT_EQ(TheMachine().speaker.divisor, s.sounding);
    if (expected.empty() ? s.sounding != 0 : expected.back() != s.sounding) expected.push_back(s.sounding);
    RunTo(Now() + SecondsToSub(0.01));
  }
  EXPECT_EQ(Divisors(), expected);
  const std::vector<SpeakerEvent> log = Log();
  for (size_t i = 1; i < log.size(); i++) EXPECT_LT(log[i - 1].time, log[i].time);
}

TEST_F(SpeakerTest, NewDivisorSoundsFromTheReloadOrTheGate) {
  SetDivisor(1000);
  Out8(0x61, 0x03);
  const uint64_t start = (Now() / CLK + 1) * CLK;  // the gate reloads on the next clock
  RunTo(start + 300 * CLK);
  SetDivisor(3000);
  EXPECT_EQ(TheMachine().speaker.divisor, 1000u);
  RunTo(start + 2000 * CLK);
  const std::vector<SpeakerEvent> sounding = Log();
  ASSERT_EQ(sounding.size(), 2u);
  EXPECT_EQ(sounding[1].divisor, 3000u);
  EXPECT_EQ(sounding[1].time, start + 1000 * CLK);

  // The song's way: off, the next divisor, on: the new tone at once.
  Out8(0x61, 0x00);
  SetDivisor(1500);
  Out8(0x61, 0x03);
  EXPECT_EQ(TheMachine().speaker.divisor, 1500u);
  // A control word stops the channel, and the tone.
  Out8(0x43, 0xB6);
  EXPECT_EQ(TheMachine().speaker.divisor, 0u);
  SetDivisor(1200);
  EXPECT_EQ(TheMachine().speaker.divisor, 1200u);
  EXPECT_EQ(Divisors(), (std::vector<uint32_t>{1000, 3000, 0, 1500, 0, 1200}));
}

TEST_F(SpeakerTest, BellSoundsAnEighthOfASecondAndRestoresThePort) {
  Out8(0x43, 0xB4);  // channel 2 in mode 2, as a program might leave it
  SetDivisor(5000);
  Out8(0x61, 0x0C);
  const uint64_t t0 = Now();
  DosPutChar('\a');
  EXPECT_EQ(TheMachine().speaker.bells, 1u);
  const std::vector<SpeakerEvent> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].divisor, BELL_DIVISOR);
  EXPECT_EQ(log[1].divisor, 0u);
  EXPECT_NEAR(static_cast<double>(log[1].time - log[0].time) / SUBCLOCKS_PER_SECOND, BELL_SECONDS, 0.0001);
  EXPECT_GE(log[0].time, t0);
  EXPECT_EQ(In8(0x61), 0x0C);
  const PitChannel& c2 = TheMachine().pit.channel[2];
  EXPECT_EQ(c2.mode, 3);
  EXPECT_EQ(c2.access, 3);
  // The song's next note sets its divisor without a control word.
  SetDivisor(2500);
  Out8(0x61, 0x0F);
  EXPECT_EQ(TheMachine().speaker.divisor, 2500u);
}

}  // namespace
}  // namespace pc

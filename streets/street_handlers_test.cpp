/*
 * Checks the street handlers on a simulated machine and reads the shared street state, the timer
 * channel and the speaker afterwards. The jump tests go from the bare choice of a kind to timed
 * taps: a press stores the tick count in press_tick, and the release measures from it and may fill
 * jump_request. The song tests call the song step directly. The timer tests install the real
 * handlers and compare the tick times with the display frame.
 */
#include "streets/street_handlers.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/handlers.h"
#include "common/joystick.h"
#include "platform/gameport.h"
#include "platform/keyboard.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using test::FreshLevel;
using test::RunUntil;

TEST(TickPeriods, FromTheMeasuredFrame) {
  struct Case {
    uint16_t frame_clocks;
    uint16_t slow;
    uint16_t period, short_period;
  };
  // The expected period is a quarter of the frame after adding 2: (19885 + 2) / 4 gives 4971. The
  // short period is less by a 32nd, 4971 - 155 = 4816, or by an eighth on a slow machine, 4971 -
  // 621 = 4350. From 65534 on, adding 2 leaves 0 or 1, so both periods become 0.
  const Case cases[] = {
      {19885, 0, 4971, 4816},   {19885, 1, 4971, 4350}, {17044, 0, 4261, 4128},
      {17044, 1, 4261, 3729},   {1, 0, 0, 0},                              // the timer takes 0 as 65536
      {65533, 0, 16383, 15872}, {65534, 0, 0, 0},       {65535, 1, 0, 0},  // the sum wraps in 16 bits
  };
  for (const Case& c : cases) {
    FreshLevel();
    street.slow_machine = c.slow;
    SetTickPeriods(c.frame_clocks);
    EXPECT_EQ(street.tick_period, c.period) << c.frame_clocks;
    EXPECT_EQ(street.short_tick_period, c.short_period) << c.frame_clocks;
  }
}

TEST(JumpKind, ByTheUpAndDownControls) {
  struct Case {
    bool up, down;
    uint8_t lane;
    int8_t lane_change;
    uint8_t on_ledge;
    uint8_t kind;
  };
  // Up wins when both controls are held, but it gives the up jump just in lane 0 with no lane
  // change under way. Down needs the ledge. A control whose condition fails falls back to the
  // plain jump, as does holding neither.
  const Case cases[] = {
      {true, false, 0, 0, 0, JUMP_UP}, {true, false, 1, 0, 0, JUMP_PLAIN},  {true, false, 0, 1, 0, JUMP_PLAIN},
      {true, false, 0, 0, 1, JUMP_UP}, {false, true, 0, 0, 1, JUMP_DOWN},   {false, true, 0, 0, 0, JUMP_PLAIN},
      {true, true, 0, 0, 1, JUMP_UP},  {false, false, 0, 0, 1, JUMP_PLAIN},
  };
  for (const Case& c : cases) {
    FreshLevel();
    street.rider_lane = c.lane;
    street.lane_change_dir = c.lane_change;
    street.on_ledge = c.on_ledge;
    EXPECT_EQ(ChooseJumpKind(c.up, c.down), c.kind);
  }
}

// The keyboard handler on vector 9 with the tick count set by hand.
class SpaceBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    pc::SetVector(9, StreetKeyboardIsr);
  }
  void Press(uint16_t at) {
    tick_count = at;
    pc::KeyDown(SCAN_SPACE, false);
    ASSERT_TRUE(RunUntil([] { return KeyTable[SCAN_SPACE] == 0xFF; }));
  }
  void ReleaseAt(uint16_t at) {
    tick_count = at;
    pc::KeyUp(SCAN_SPACE, false);
    ASSERT_TRUE(RunUntil([] { return KeyTable[SCAN_SPACE] == 0; }));
  }
  pc::MachineScope machine_;
};

TEST_F(SpaceBarTest, ATapOfUpTo64TicksJumps) {
  struct Case {
    uint16_t held;
    uint8_t jump;
  };
  // Released at 1064 the press has lasted 64 ticks and still jumps; at 1065 it is a hold and asks
  // for nothing. Either way press_tick returns to 0, the value for no press timed.
  const Case cases[] = {{1, JUMP_PLAIN}, {64, JUMP_PLAIN}, {65, JUMP_NONE}, {300, JUMP_NONE}};
  for (const Case& c : cases) {
    street.jump_request = JUMP_NONE;
    Press(1000);
    EXPECT_EQ(street.press_tick, 1000);
    ReleaseAt(static_cast<uint16_t>(1000 + c.held));
    EXPECT_EQ(street.jump_request, c.jump) << c.held << " ticks";
    EXPECT_EQ(street.press_tick, 0);
  }
}

TEST_F(SpaceBarTest, ACrashRefusesTheJumpOffALedgeOnly) {
  street.fall_timer = 3;
  Press(500);
  ReleaseAt(510);
  EXPECT_EQ(street.jump_request, JUMP_NONE);
  EXPECT_EQ(street.press_tick, 0);
  street.on_ledge = 1;
  Press(600);
  ReleaseAt(610);
  EXPECT_EQ(street.jump_request, JUMP_PLAIN);
}

TEST_F(SpaceBarTest, APressDuringARequestedJump) {
  // A plain jump asked for: the press is not timed, its release jumps not.
  street.jump_request = JUMP_PLAIN;
  Press(700);
  EXPECT_EQ(street.press_tick, 0);
  ReleaseAt(705);
  EXPECT_EQ(street.jump_request, JUMP_PLAIN);
  // During a jump of kind 2 the press is timed and kept over its release,
  // so the next tap is measured from it.
  street.jump_request = JUMP_UP;
  Press(800);
  ReleaseAt(805);
  EXPECT_EQ(street.press_tick, 800);
  street.jump_request = JUMP_NONE;
  ReleaseAt(900);  // the old press: 100 ticks
  EXPECT_EQ(street.jump_request, JUMP_NONE);
}

TEST_F(SpaceBarTest, UpHeldInTheFarLaneAsksForAnUpJump) {
  street.rider_lane = 0;
  KeyTable[SCAN_UP] = 0xFF;
  Press(100);
  ReleaseAt(110);
  EXPECT_EQ(street.jump_request, JUMP_UP);
}

// The tick handler's fire-button timing, one tick at a time.
class FireButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshLevel();
    joy_centre_x = 1000;
    pc::SetStick(true, 0, 0);
  }
  void Tick() {
    street.tick_phase = 1;  // not the retrace quarter
    StreetTickIsr();
    pc::EnableInterrupts();
  }
  pc::MachineScope machine_;
};

TEST_F(FireButtonTest, ATapOfFewerThan64TicksJumps) {
  struct Case {
    uint16_t held;
    uint8_t jump;
  };
  const Case cases[] = {{1, JUMP_PLAIN}, {63, JUMP_PLAIN}, {64, JUMP_NONE}};
  for (const Case& c : cases) {
    street.jump_request = JUMP_NONE;
    tick_count = 2000;
    pc::SetButton(0, true);
    Tick();
    EXPECT_EQ(street.press_tick, 2001);
    EXPECT_EQ(jump_button_held, 1);
    // The tick itself raises the count by one, hence the - 1: for 63 it is set to 2063, the tick
    // makes it 2064, and 2064 - 2001 = 63 jumps. The limit is one lower than for the space bar,
    // where 64 still passes.
    tick_count = static_cast<uint16_t>(2001 + c.held - 1);
    pc::SetButton(0, false);
    Tick();
    EXPECT_EQ(street.jump_request, c.jump) << c.held << " ticks";
    EXPECT_EQ(street.press_tick, 0);
    EXPECT_EQ(jump_button_held, 0);
  }
}

// A running bump_timer refuses the button's jump even with on_ledge set, unlike the space bar's
// tap under fall_timer. The second tap shows that the stick's flags choose the kind: Down on a
// ledge gives the down jump.
TEST_F(FireButtonTest, RefusedDuringACrashEvenOnALedgeAndTakesTheStickFlags) {
  street.on_ledge = 1;
  street.bump_timer = 2;
  pc::SetButton(0, true);
  Tick();
  pc::SetButton(0, false);
  Tick();
  EXPECT_EQ(street.jump_request, JUMP_NONE);
  street.bump_timer = 0;
  joy_flags[JOY_DOWN] = 1;
  pc::SetButton(0, true);
  Tick();
  pc::SetButton(0, false);
  Tick();
  EXPECT_EQ(street.jump_request, JUMP_DOWN);
}

TEST_F(FireButtonTest, NotReadWithTheKeyboard) {
  joy_centre_x = 0;
  pc::SetButton(0, true);
  Tick();
  EXPECT_EQ(street.press_tick, 0);
}

// The song step, tick by tick.
TEST(StreetSongTick, NotesLastDurationPlusOneTicksAndTheSongLoops) {
  pc::MachineScope machine;
  FreshLevel();
  const uint8_t song[] = {0xE8, 0x03, 2, 0, 0xD0, 0x07, 0, 0, 0xFF, 0xFF, 0, 0};
  std::copy(std::begin(song), std::end(song), song_buffer);
  street.song_disabled = 0;
  std::vector<uint32_t> heard;
  for (int t = 0; t < 9; t++) {
    tick_count = static_cast<uint16_t>(t);
    StreetSongTick();
    heard.push_back(pc::TheMachine().speaker.divisor);
    if (t == 6) {
      EXPECT_EQ(street.song_ended, 1);
    }
  }
  // 1000 sounds for ticks 0 to 2, its duration of 2 plus one, then a silent tick parts it from the
  // next note. 2000 has duration 0 and sounds once. After its silent tick the end mark takes tick
  // 6, also silent, and tick 7 starts the song again.
  const std::vector<uint32_t> expected = {1000, 1000, 1000, 0, 2000, 0, 0, 1000, 1000};
  EXPECT_EQ(heard, expected);
}

TEST(StreetSongTick, SilencedHoldsTheNoteAndStoppedKeepsTheSpeakerOff) {
  pc::MachineScope machine;
  FreshLevel();
  const uint8_t song[] = {0xE8, 0x03, 100, 0, 0xFF, 0xFF, 0, 0};
  std::copy(std::begin(song), std::end(song), song_buffer);
  street.song_disabled = 0;
  StreetSongTick();
  EXPECT_EQ(pc::TheMachine().speaker.divisor, 1000u);
  street.song_silenced = 1;
  StreetSongTick();
  EXPECT_EQ(pc::TheMachine().speaker.divisor, 0u);
  EXPECT_EQ(street.song_ptr, 0);
  street.song_silenced = 0;
  street.song_playing = 0;
  StreetSongTick();
  EXPECT_EQ(pc::TheMachine().speaker.divisor, 0u);
  EXPECT_EQ(street.note_on, 0);
}

// The timer against the display: four ticks a frame, the fourth at the retrace.
struct TickRecord {
  uint64_t time;
  uint16_t phase;
  uint32_t count;
  uint8_t mode;
};
// An interrupt handler takes no arguments, so the recorder finds its list here. RecordingTick uses
// it unchecked: it must point at a live vector for as long as that handler is installed.
std::vector<TickRecord>* g_ticks = nullptr;

void RecordingTick() {
  StreetTickIsr();
  const pc::PitChannel& c0 = pc::TheMachine().pit.channel[0];
  g_ticks->push_back({pc::Now(), street.tick_phase, c0.count, c0.mode});
}

TEST(StreetTimer, FourTicksAFrameLockedToTheRetrace) {
  pc::MachineScope machine;
  FreshLevel();
  std::vector<TickRecord> ticks;
  g_ticks = &ticks;
  SetTickPeriods(test::FRAME_CLOCKS_60HZ);
  InstallStreetHandlers();
  // InstallStreetHandlers sets this vector itself, so the recorder has to go in after it.
  pc::SetVector(0x1C, RecordingTick);
  const uint64_t period = pc::FramePeriod();
  // Skips the frame in progress and the one after it, so the counted frames are whole.
  const uint64_t first = pc::Now() / period + 2;
  test::RunFor(1.0);
  RemoveHandlers();
  g_ticks = nullptr;
  int ticks_per_frame[80] = {};
  int relocks = 0;
  for (const TickRecord& t : ticks) {
    const uint64_t frame = t.time / period;
    if (frame < first || frame >= first + 50) continue;
    ticks_per_frame[frame - first]++;
    EXPECT_EQ(t.mode, 2);
    // 4971 is the full period and 4816 the short one. Four full periods make 19884 clocks, three
    // and a short one 19729, so a re-lock brings the next retrace quarter 155 clocks sooner.
    EXPECT_TRUE(t.count == 4971 || t.count == 4816) << t.count;
    if (t.phase == 0) {
      // The retrace quarter returns inside the retrace.
      EXPECT_LT(t.time % period, pc::RetraceLength());
      if (t.count == 4816) relocks++;
    }
  }
  for (int f = 0; f < 50; f++) EXPECT_EQ(ticks_per_frame[f], 4) << "frame " << f;
  EXPECT_GT(relocks, 0);
}

TEST(StreetTimer, InstallStartsTheShortPeriodAtARetrace) {
  pc::MachineScope machine;
  FreshLevel();
  SetTickPeriods(test::FRAME_CLOCKS_60HZ);
  InstallStreetHandlers();
  const pc::PitChannel& c0 = pc::TheMachine().pit.channel[0];
  EXPECT_EQ(c0.count, 4816u);
  EXPECT_EQ(c0.mode, 2);
  EXPECT_LT(c0.period_start % pc::FramePeriod(), pc::RetraceLength());
  EXPECT_EQ(pc::GetVector(9), StreetKeyboardIsr);
  EXPECT_EQ(pc::GetVector(0x1C), StreetTickIsr);
  RemoveHandlers();
  EXPECT_EQ(pc::GetVector(9), saved_int9);
}

}  // namespace
}  // namespace streets

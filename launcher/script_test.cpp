// The launcher's script: its lines, its events in time order, and the
// events applied by the running program when they fall due.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/script.h"
#include "platform/machine.h"

namespace pc {
namespace {

// The frame period handed to the parser in these tests, a sixtieth of a second in whole
// sub-clocks; f750 is then due at 750 times this.
constexpr uint64_t FRAME = SUBCLOCKS_PER_SECOND / 60;
constexpr uint64_t SECOND = SUBCLOCKS_PER_SECOND;

// ---- Script ----------------------------------------------------------------

struct GoodLine {
  const char* line;
  uint64_t time;
  ScriptAction action;
  // The scan code for key actions, the button number for button actions, and 0 for the rest.
  uint8_t code;
  bool grey;
  // Stick position in thousandths, so 0.5 on the line is 500 here.
  int16_t x, y;
};

// Each line is parsed as a script of its own and has to give exactly one event. All fields are
// compared, so a value left over in a field the action does not use fails as well. The cases also
// cover extra blanks, a trailing comment and a capital letter as key name.
TEST(ScriptTest, GoodLinesGiveTheirEvents) {
  const GoodLine cases[] = {
      {"0 down esc", 0, ScriptAction::KeyDown, 0x01, false, 0, 0},
      {"12.5 up space", SECOND * 25 / 2, ScriptAction::KeyUp, 0x39, false, 0, 0},
      {"f750 down enter", 750 * FRAME, ScriptAction::KeyDown, 0x1C, false, 0, 0},
      {"  1   down   up   # the arrow", SECOND, ScriptAction::KeyDown, 0x48, true, 0, 0},
      {"2 down A", 2 * SECOND, ScriptAction::KeyDown, 0x1E, false, 0, 0},
      {"2 down 1", 2 * SECOND, ScriptAction::KeyDown, 0x02, false, 0, 0},
      {"f1 stick -1 0.5", FRAME, ScriptAction::Stick, 0, false, -1000, 500},
      {"3 stick 1 -1", 3 * SECOND, ScriptAction::Stick, 0, false, 1000, -1000},
      {"4 button 0 down", 4 * SECOND, ScriptAction::ButtonDown, 0, false, 0, 0},
      {"4 button 3 up", 4 * SECOND, ScriptAction::ButtonUp, 3, false, 0, 0},
      {"5 plug", 5 * SECOND, ScriptAction::Plug, 0, false, 0, 0},
      {"5.25 unplug", 5 * SECOND + SECOND / 4, ScriptAction::Unplug, 0, false, 0, 0},
  };
  for (const GoodLine& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseScript(c.line, FRAME, &events, &error)) << c.line << ": " << error;
    // This has to stop the test, since events[0] below does not exist in an empty list.
    ASSERT_EQ(events.size(), 1u) << c.line;
    const ScriptEvent& e = events[0];
    EXPECT_EQ(e.time, c.time) << c.line;
    EXPECT_EQ(e.action, c.action) << c.line;
    EXPECT_EQ(e.code, c.code) << c.line;
    EXPECT_EQ(e.grey, c.grey) << c.line;
    EXPECT_EQ(e.x, c.x) << c.line;
    EXPECT_EQ(e.y, c.y) << c.line;
  }
}

// Covers bad times, actions, argument counts and ranges. Only the line number in the message is
// checked, so the wording of the reasons can change freely.
TEST(ScriptTest, BadLinesAreErrorsNamingTheirLine) {
  const char* bad[] = {
      "down esc",     // no time
      "-1 down esc",  // before power-on
      "f down esc",   // frame without a number
      "f7x down esc",
      "1s down esc",
      "1",            // no action
      "1 press esc",  // unknown action
      "1 down",       // no key
      "1 down nosuchkey",
      "1 down esc esc",
      "1 stick 0",      // one axis
      "1 stick 0 1.5",  // out of range
      "1 stick x 0",
      "1 button 4 down",  // no such button
      "1 button 0",
      "1 button 0 pressed",
      "1 plug now",
      "nan down esc",
  };
  for (const char* line : bad) {
    // The bad line comes third, after a comment and a good line.
    const std::string text = std::string("# start\n0 down esc\n") + line + "\n4 up esc\n";
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScript(text, FRAME, &events, &error)) << line;
    // rfind with start 0 can match only at the beginning, so this is a prefix test. The number is
    // 3 because the comment line counts too.
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << line << " gave: " << error;
  }
}

// In file order the events are space down at frame 10, space up at 13, left down at 1 s, x down at
// frame 10 and left up at 0.5 s. Sorting has to move x down between the two halves of the tap, and
// left up ahead of left down.
TEST(ScriptTest, EventsAreSortedAndATapReleasesThreeFramesLater) {
  const char* text =
      "f10 tap space\n"
      "1 down left\n"
      "f10 down x   # same time as the tap: after it\n"
      "\n"
      "0.5 up left\n";
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript(text, FRAME, &events, &error)) << error;
  ASSERT_EQ(events.size(), 5u);
  // Frame 13 is about 0.22 s, so the tap is over before the event at 0.5 s.
  const uint64_t times[] = {10 * FRAME, 10 * FRAME, 13 * FRAME, SECOND / 2, SECOND};
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(events[i].time, times[i]) << i;
  // Events 0 and 1 share a time, so their order here shows that the sort is stable.
  EXPECT_EQ(events[0].code, 0x39);  // space down
  EXPECT_EQ(events[1].code, 0x2D);  // x down
  EXPECT_EQ(events[2].action, ScriptAction::KeyUp);
  EXPECT_EQ(events[2].code, 0x39);
  EXPECT_EQ(events[3].action, ScriptAction::KeyUp);  // left up at 0.5 s
  EXPECT_EQ(events[4].action, ScriptAction::KeyDown);
}

// ---- Applied by the running program ---------------------------------------

class FrontendTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the scope exists before TheMachine() is
  // called for the reference below.
  MachineScope scope;
  FrontendState& f = TheMachine().frontend;
};

// Loads a parsed script into the machine's frontend state, then moves the clock by hand and calls
// FrontendService, so the test does not depend on real time.
TEST_F(FrontendTest, ScriptEventsApplyWhenDue) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript("1 stick 0.5 -0.5\n1 button 1 down\n2 unplug\n", FRAME, &events, &error));
  std::copy(events.begin(), events.end(), f.script.events);
  // The copied events count as the script only up to this number.
  f.script.count = static_cast<uint32_t>(events.size());
  EXPECT_EQ(FrontendNextEvent(), SECOND);
  TheMachine().clock.now = SECOND;
  // One call has to apply both events due at 1 s, the stick and the button.
  FrontendService();
  // No plug line was given: the stick event alone attaches the stick.
  EXPECT_TRUE(TheMachine().gameport.plugged);
  EXPECT_EQ(TheMachine().gameport.axis[0], 500);
  EXPECT_EQ(TheMachine().gameport.axis[1], -500);
  // Buttons are a bit mask, so button 1 is bit 1, or 0x02.
  EXPECT_EQ(TheMachine().gameport.buttons, 0x02);
  EXPECT_EQ(FrontendNextEvent(), 2 * SECOND);
  // A second past the unplug event's time: an event that is overdue must still be applied.
  TheMachine().clock.now = 3 * SECOND;
  FrontendService();
  EXPECT_FALSE(TheMachine().gameport.plugged);
  // With the script used up there is no next event, which reads as NEVER.
  EXPECT_EQ(FrontendNextEvent(), NEVER);
}

}  // namespace
}  // namespace pc

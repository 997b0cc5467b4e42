/*
 * Shows a menu on cleared pages and leaves the choice in opener's joystick centres, where 0 stands
 * for the keyboard. Key 2 starts a loop that times the stick's axes afresh on each pass until the
 * button is down, Esc is pressed or an axis runs out of time. After either choice the pages are
 * cleared and the line offset is set again.
 */
#include "opener/input_choice.h"

#include "common/console.h"
#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/joystick.h"
#include "common/pc_ports.h"
#include "opener/opener_pages.h"
#include "opener/opener_state.h"
#include "platform/platform.h"

namespace opener {

namespace {

constexpr const char* MENU_TITLE = "Choose either Keyboard or Joystick\r\n$";
constexpr const char* MENU_KEYBOARD = "           1 ) Keyboard           \r\n$";
constexpr const char* MENU_JOYSTICK = "           2 ) Joystick           \r\n$";
constexpr const char* CENTRE_PROMPT = "Center Joystick\r\n$";
constexpr const char* FIRE_PROMPT = "then Press the Fire Button\r\n$";

enum class Measure { DONE, NO_STICK };

// Both axes timed by the polling loops of ReadJoystick, with interrupts
// left on. Axes still running after JOY_TIME_LIMIT: no stick.
Measure MeasureStick() {
  // a counts the polls until the first axis ends, b those from there to the end of the other: a =
  // 10 and b = 5 give 10 for the first axis and 15 for the second.
  uint16_t a = 0;
  uint16_t b = 0;
  pc::Out8(GAME_PORT, 0xFF);
  pc::IoDelay();
  pc::IoDelay();
  StickClock clock;
  StartStickClock(&clock);
  for (;;) {
    const uint8_t bits = pc::In8(GAME_PORT);
    if (!(bits & AXIS_Y)) {
      pc::Out8(GAME_PORT, 0xFF);
      StartStickClock(&clock);
      do {
        // b rises before the port is read, so the later axis ends at least one count higher: both
        // axes already over at the first poll give y = 0 and x = 1.
        if (StickTimeUp(&clock, ++b)) return Measure::NO_STICK;
      } while (pc::In8(GAME_PORT) & AXIS_X);
      opener.joy_y = a;
      opener.joy_x = static_cast<uint16_t>(a + b);
      return Measure::DONE;
    }
    if (!(bits & AXIS_X)) {
      pc::Out8(GAME_PORT, 0xFF);
      StartStickClock(&clock);
      do {
        if (StickTimeUp(&clock, ++b)) return Measure::NO_STICK;
      } while (pc::In8(GAME_PORT) & AXIS_Y);
      opener.joy_x = a;
      opener.joy_y = static_cast<uint16_t>(a + b);
      return Measure::DONE;
    }
    if (StickTimeUp(&clock, ++a)) return Measure::NO_STICK;
  }
}

// Takes a waiting key; true when it was Esc.
bool EscPressed() {
  // Without a key the centring loop goes straight on measuring; a waiting key other than Esc is
  // taken and dropped.
  if (!pc::BiosKeyWaiting()) return false;
  return WaitKey() >> 8 == SCAN_ESC;
}

void UseKeyboard() {
  opener.joy_centre_x = 0;
  opener.joy_centre_y = 0;
}

}  // namespace

void CentreJoystick() {
  ClearBothPages();
  pc::DosPrintString(CENTRE_PROMPT);
  pc::DosPrintString(FIRE_PROMPT);
  for (;;) {
    if (MeasureStick() == Measure::NO_STICK || EscPressed()) {
      UseKeyboard();
      return;
    }
    // A centre x of 0 would read as the keyboard to every later program.
    if (!(pc::In8(GAME_PORT) & BUTTON_1) && opener.joy_x != 0) {
      opener.joy_centre_x = opener.joy_x;
      opener.joy_centre_y = opener.joy_y;
      return;
    }
  }
}

void ChooseInputDevice() {
  ClearBothPages();
  pc::BiosSetCursor(0, 9, 3);
  pc::DosPrintString(MENU_TITLE);
  PrintNewline();
  PrintNewline();
  pc::BiosSetCursor(0, 11, 3);
  pc::DosPrintString(MENU_KEYBOARD);
  PrintNewline();
  pc::BiosSetCursor(0, 13, 3);
  pc::DosPrintString(MENU_JOYSTICK);
  for (;;) {
    const char c = static_cast<char>(WaitKey() & 0xFF);
    if (c == '1') break;
    if (c == '2') {
      CentreJoystick();
      break;
    }
  }
  ClearBothPages();
  // The index goes out first: the data port writes the register selected last.
  pc::Out8(CRTC_PORT, CRTC_OFFSET);
  pc::Out8(CRTC_DATA_PORT, LINE_WORDS);
}

}  // namespace opener

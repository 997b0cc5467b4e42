/*
 * Runs the street's interrupt side: a timer tick four times per frame and a keyboard handler that
 * keeps KeyTable up to date. The tick handler applies positions posted through display_state,
 * keeps the timer in step with the vertical retrace, times the fire button and advances the song.
 * Space bar and fire button share press_tick and both end in jump_request. SetTickPeriods has to
 * run before InstallStreetHandlers, which starts the timer from its result. The wait functions at
 * the end depend on tick_count moving, so they need the tick handler installed.
 */
#include "streets/street_handlers.h"

#include <cstring>

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/joystick.h"
#include "common/pc_ports.h"
#include "common/song.h"
#include "platform/platform.h"
#include "streets/street_state.h"

namespace streets {

namespace {

constexpr uint8_t BREAK_BIT = 0x80;
constexpr uint16_t SLOW_PERIOD_SHIFT = 3;
constexpr uint16_t FAST_PERIOD_SHIFT = 5;

void StartTimer(uint16_t count) {
  // The control word makes the channel expect the low byte and then the high one. Callers keep
  // interrupts off so the sequence stays whole.
  pc::Out8(PIT_CONTROL_PORT, PIT_CHANNEL0_MODE2);
  pc::Out8(PIT_CHANNEL0_PORT, static_cast<uint8_t>(count & 0xFF));
  pc::Out8(PIT_CHANNEL0_PORT, static_cast<uint8_t>(count >> 8));
}

void WaitWhileRetrace() {
  while (InVerticalRetrace()) {
  }
}
void WaitUntilRetrace() {
  while (!InVerticalRetrace()) {
  }
}

// Reads counted until the retrace is on (the read that finds it included).
uint16_t CountReadsToRetrace() {
  uint16_t reads = 0;
  do {
    reads++;
  } while (!InVerticalRetrace() && reads < RETRACE_POLL_LIMIT);
  return reads;
}

void TimeFireButton() {
  const uint8_t port = pc::In8(GAME_PORT);
  // The game port reads 1 for a released button, so this branch is the release.
  if (port & BUTTON_1) {
    if (street.press_tick == 0) return;
    // The 16-bit difference survives a wrap of tick_count: pressed at 65530 and released at 4 is
    // 10 ticks.
    const int16_t held = static_cast<int16_t>(tick_count - street.press_tick);
    if (street.jump_request == JUMP_NONE && held < JUMP_TAP_TICKS && street.fall_timer == 0 && street.bump_timer == 0) {
      street.jump_request = ChooseJumpKind(joy_flags[JOY_UP] != 0, joy_flags[JOY_DOWN] != 0);
    }
    jump_button_held = 0;
    // Zero means no press is being timed, so a hold that was too long is dropped here without a
    // jump.
    street.press_tick = 0;
  } else if (street.jump_request == JUMP_NONE && street.press_tick == 0) {
    street.press_tick = tick_count;
    jump_button_held = 1;
  }
}

// The space bar released after a timed press.
void TimeSpaceRelease() {
  if (street.jump_request != JUMP_NONE || street.press_tick == 0) return;
  const int16_t held = static_cast<int16_t>(tick_count - street.press_tick);
  if (held > JUMP_TAP_TICKS) {
    // Unlike the fire button, a space press of exactly JUMP_TAP_TICKS still jumps, and on a ledge
    // the fall and bump timers do not block it.
    street.jump_request = JUMP_NONE;
  } else if (!street.on_ledge && (street.fall_timer != 0 || street.bump_timer != 0)) {
    street.jump_request = JUMP_NONE;
  } else {
    street.jump_request = ChooseJumpKind(KeyTable[SCAN_UP] != 0, KeyTable[SCAN_DOWN] != 0);
  }
  street.press_tick = 0;
}

}  // namespace

uint8_t ChooseJumpKind(bool up, bool down) {
  // Up wins when both directions are held. In lane 1, or during a lane change, it gives a plain
  // jump.
  if (up) return street.rider_lane == 1 || street.lane_change_dir != 0 ? JUMP_PLAIN : JUMP_UP;
  if (down) return street.on_ledge ? JUMP_DOWN : JUMP_PLAIN;
  return JUMP_PLAIN;
}

void SetTickPeriods(uint16_t frame_clocks) {
  // In 16 bits: 65534 and 65535 wrap to a period of 0 (65536 to the timer).
  street.tick_period = static_cast<uint16_t>(static_cast<uint16_t>(frame_clocks + 2) >> 2);
  const uint16_t shift = street.slow_machine == 1 ? SLOW_PERIOD_SHIFT : FAST_PERIOD_SHIFT;
  // For 20000 clocks the tick period is 5000 and the short one 4375 on a slow machine, 4844
  // otherwise. The short tick and three full ones then end about 625 or 156 clocks before the next
  // retrace, leaving time to catch its start.
  street.short_tick_period = static_cast<uint16_t>(street.tick_period - (street.tick_period >> shift));
}

void InstallStreetHandlers() {
  pc::DisableInterrupts();
  saved_int9 = pc::GetVector(9);
  pc::SetVector(9, StreetKeyboardIsr);
  saved_int1c = pc::GetVector(0x1C);
  pc::SetVector(0x1C, StreetTickIsr);
  // Start the first period at the start of a retrace.
  WaitWhileRetrace();
  WaitUntilRetrace();
  WaitWhileRetrace();
  WaitUntilRetrace();
  // Tells the first tick to change over to the full period.
  street.short_tick_armed = 1;
  StartTimer(street.short_tick_period);
  street.tick_phase = 0;
  pc::EnableInterrupts();
}

void StreetTickIsr() {
  pc::DisableInterrupts();
  // A tick raised while the last one waited for the retrace comes just
  // after the re-lock; counted, it would take the place of the quarter
  // frame that writes the start, so the hand-over would slip a frame.
  if (street.short_tick_armed == 1 && InVerticalRetrace()) return;
  if (street.short_tick_armed == 1) {
    StartTimer(street.tick_period);
    street.short_tick_armed = 0;
  }
  tick_count = static_cast<uint16_t>(tick_count + 1);
  street.tick_phase++;
  if (street.tick_phase == 4) {
    street.tick_phase = 0;
    const uint16_t reads = CountReadsToRetrace();
    // The start was written three ticks earlier and the display takes it up at the retrace, while
    // panning acts at once. Writing the pan only now makes both change on the same frame.
    if (street.display_state == 2) {
      pc::Out8(ATTR_PORT, ATTR_PANNING_PAS_ON);
      pc::Out8(ATTR_PORT, static_cast<uint8_t>(street.display_pan & 0xFF));
      street.display_state = 0;
    }
    // With fewer reads the retrace may have begun before the polling did, so its start is unknown
    // and the timer runs on unchanged.
    if (reads >= RELOCK_READS) {
      // Restart the timer at this retrace; the next tick comes one short period on.
      StartTimer(street.short_tick_period);
      street.short_tick_armed = 1;
    }
  } else if (street.tick_phase == 1 && street.display_state == 1) {
    // Register 0Ch stays 0: every start used lies within 0..43.
    pc::Out16(CRTC_PORT, static_cast<uint16_t>(CRTC_START_LOW | (street.display_start & 0xFF) << 8));
    street.display_state = 2;
  }
  if (joy_centre_x != 0) TimeFireButton();
  StreetSongTick();
}

void StreetKeyboardIsr() {
  pc::DisableInterrupts();
  const uint8_t code = pc::In8(KEYBOARD_DATA_PORT);
  if (code & BREAK_BIT) {
    const uint8_t key = code & 0x7F;
    if (key == SCAN_SPACE) TimeSpaceRelease();
    KeyTable[key] = 0x00;
  } else {
    // A held key repeats its make code; the test for 0 keeps the time of the first one.
    if (code == SCAN_SPACE && street.jump_request != JUMP_PLAIN && street.press_tick == 0) {
      street.press_tick = tick_count;
    }
    KeyTable[code] = 0xFF;
  }
  const uint8_t control = pc::In8(KEYBOARD_CONTROL_PORT);
  // Pulsing the top bit acknowledges the scan code, and the end-of-interrupt below lets further
  // interrupts through.
  pc::Out8(KEYBOARD_CONTROL_PORT, control | 0x80);
  pc::Out8(KEYBOARD_CONTROL_PORT, control);
  pc::Out8(PIC_COMMAND_PORT, PIC_EOI);
}

void StreetSongTick() {
  if (street.song_disabled != 0) return;
  if (street.song_playing == 0) {
    SpeakerOff();
    street.note_on = 0;
    return;
  }
  if (street.song_silenced == 1) {
    SpeakerOff();
    street.note_on = 1;
    // Restarting the note on every tick holds song_ptr in place. Once sound is allowed again, this
    // note's duration passes in silence before the next one plays.
    street.note_start = tick_count;
    return;
  }
  const SongNote note = SongNoteAt(song_buffer, SONG_BUFFER_BYTES, street.song_ptr);
  if (street.note_on != 0) {
    const int16_t elapsed = static_cast<int16_t>(tick_count - street.note_start);
    // A note of duration 5 begun at tick 100 stops at 106, and the next starts at 107, so one
    // silent tick separates them.
    if (elapsed > static_cast<int16_t>(note.duration)) {
      SpeakerOff();
      street.note_on = 0;
      street.song_ptr = static_cast<uint16_t>(street.song_ptr + SONG_NOTE_BYTES);
    }
    return;
  }
  if (note.divisor == SONG_END) {
    // The song loops: the pointer returns to the start and the first note sounds on the next tick.
    street.song_ended = 1;
    street.song_playing = 1;
    street.song_ptr = 0;
    street.note_on = 0;
    return;
  }
  SpeakerTone(note.divisor);
  street.note_on = 1;
  street.note_start = tick_count;
}

void Wait512Ticks() {
  // The high byte of the elapsed ticks counts blocks of 256, so the wait ends when it reaches 2.
  wait_mark = tick_count;
  while (static_cast<int8_t>(static_cast<uint16_t>(tick_count - wait_mark) >> 8) < 2) pc::Idle();
}

void Wait256Ticks() {
  wait_mark = tick_count;
  while (static_cast<int8_t>(static_cast<uint16_t>(tick_count - wait_mark) >> 8) < 1) pc::Idle();
}

void WaitTickBlocks(int8_t blocks) {
  wait_mark = tick_count;
  for (;;) {
    // Also ends the wait once tick_count is below the mark as a signed number, as when it passes
    // from 32767 to 32768.
    if (static_cast<int16_t>(tick_count) < static_cast<int16_t>(wait_mark)) return;
    if (static_cast<int8_t>(static_cast<uint16_t>(tick_count - wait_mark) >> 8) >= blocks) return;
    pc::Idle();
  }
}

// Replaces only the notes; song_ptr and the playing flags stay as they are.
void InstallLoseSong() { std::memcpy(song_buffer, lose_tune_buffer, LOSE_TUNE_COPY_BYTES); }

}  // namespace streets

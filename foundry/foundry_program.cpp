/*
 * Starts the foundry level, runs frames until one reports Esc, then quits to DOS. Start-up takes
 * over the hand-off values, loads the data and scrolls in the first room before the handlers go in
 * and the timers are marked. A frame prepares the room, applies input, runs the update and draw
 * routines over the shared foundry record, then copies the work buffer to a page and flips.
 * Elapsed times are 16-bit differences of tick_count, so they survive its wrap.
 */
#include "foundry/foundry_program.h"

#include <algorithm>

#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/handoff.h"
#include "common/joystick.h"
#include "common/masked_blit.h"
#include "common/pages.h"
#include "common/pc_ports.h"
#include "common/song.h"
#include "foundry/bombs_hook_pillars.h"
#include "foundry/creatures.h"
#include "foundry/elevators_and_falls.h"
#include "foundry/floor_check.h"
#include "foundry/foundry_state.h"
#include "foundry/gags.h"
#include "foundry/hero.h"
#include "foundry/march_and_dip.h"
#include "foundry/room_display.h"
#include "platform/platform.h"

namespace foundry {

namespace {

constexpr uint16_t M_DELAY_LOOPS = 65534;
// With more minutes the deadline would outgrow a signed 16-bit tick difference: 2 * 15360 = 30720
// fits, 3 * 15360 = 46080 does not.
constexpr uint8_t MAX_RACE_BONUS = 2;
constexpr int8_t AMUSE_DECAY_SECONDS = 30;

// 256 ticks count as a second, so the difference's high byte is whole seconds: since 0xFF00 and
// now 0x0180 give 0x0280, or 2. The byte is signed, so from 128 seconds on the answer is false
// again.
bool SecondsPassed(Tick since, int8_t seconds) {
  return static_cast<int8_t>(static_cast<uint16_t>(tick_count - since) >> 8) >= seconds;
}

// Silence the song and skip the note it was on. An end mark is never
// skipped: the song would run on past its end.
void StopSongNote() {
  SpeakerOff();
  note_on = 0;
  if (SongNoteAt(song_ptr).divisor == SONG_END) {
    song_ptr = 0;
  } else {
    song_ptr = static_cast<uint16_t>(song_ptr + SONG_NOTE_BYTES);
  }
}

void ReadHandOff() {
  const HandOffBlock block = ReadHandOffBlock();
  foundry.strike_total = static_cast<int8_t>(block.strike_count);
  joy_centre_x = block.joy_centre_x;
  joy_centre_y = block.joy_centre_y;
  foundry.lounge_result = block.lounge_result;
  foundry.race_bonus = block.race_bonus;
}

void LoadLevelData() {
  LoadFoundrySong();
  LoadFoundryLoseSong();
  LoadHoleBlockPicture();
  LoadHeroSheet();
  LoadElevatorPictures();
  LoadGagPictures();
  LoadCreatureSheets();
  LoadMarchSheet();
  LoadBucketPicture();
  LoadFloorItemPictures();
  LoadGagIcons();
  // After the last sheet: the room map takes over their scratch buffer.
  LoadRoomMap();
  LoadFoundryTiles();
  BuildWalkRowTable();
  LoadPillarPicture();
}

void DecayAmusement() {
  if (!SecondsPassed(foundry.decay_mark, AMUSE_DECAY_SECONDS)) return;
  foundry.decay_mark = tick_count;
  for (RoomCreatureRecord& creature : foundry.RoomCreature) {
    // One mark times all rooms. A decay takes one amusement off, 10 becoming 5; creatures that are
    // stunned, patrolling or at 16 and above keep their state.
    if (creature.state >= 1 && creature.state <= 15) {
      creature.state = static_cast<int16_t>(creature.state - AMUSE_STEP);
    }
  }
}

// The wait runs from this call, so the frame's other work comes on top. The cast handles a wrap:
// start 65534 ends at tick 3.
void WaitFrameMinimum() {
  const Tick start = tick_count;
  while (static_cast<uint16_t>(tick_count - start) < FRAME_MIN_TICKS) pc::Idle();
}

// P: everything stops but the clock, until P again.
void Pause() {
  // Clears the press that began the pause, or the loop below would end at once.
  KeyTable[SCAN_P] = 0;
  song_silenced = 1;
  StopSongNote();
  while (!KeyHeld(SCAN_P)) pc::Idle();
  KeyTable[SCAN_P] = 0;
  if (foundry.sound_off != 1) song_silenced = 0;
}

// M: acts in every frame while held.
void ToggleSound() {
  for (uint16_t i = 0; i < M_DELAY_LOOPS; i++) pc::IoDelay();
  if (song_silenced != 1) {
    StopSongNote();
    song_silenced = 1;
    foundry.sound_off = 1;
  } else {
    song_silenced = 0;
    foundry.sound_off = 0;
  }
}

void ReadMovementInputs() {
  if (LeftActive()) {
    HandleLeftKey();
  } else if (RightActive()) {
    HandleRightKey();
  } else {
    // With neither direction active the hero stops but keeps his facing: 2 becomes 1, -2 becomes
    // -1.
    foundry.hero_speed = 0;
    if (foundry.walk_state > 0) foundry.walk_state = 1;
    if (foundry.walk_state < 0) foundry.walk_state = -1;
  }
  if (UpActive()) HandleUpKey();
  if (DownActive()) HandleDownKey();
  if (UseActive()) HandleUseKey();
}

// A negative value waits one call: -4 turns into 4 now, and the next call adds AMUSE_STEP to
// RoomCreature[3] and clears the request.
void ApplyDelayedAmusement() {
  if (foundry.delayed_amusement < 0) {
    foundry.delayed_amusement = static_cast<int16_t>(-foundry.delayed_amusement);
  } else if (foundry.delayed_amusement > 0) {
    RoomCreatureRecord& creature = foundry.RoomCreature[foundry.delayed_amusement - 1];
    creature.state = static_cast<int16_t>(creature.state + AMUSE_STEP);
    foundry.delayed_amusement = 0;
  }
}

bool HeroInFront() { return foundry.current_action == GAG_BOUNCE || foundry.hook_grabbed; }

}  // namespace

void SetModeAtRetrace() {
  // No handler may run between seeing the retrace and setting the mode.
  pc::DisableInterrupts();
  while (!InVerticalRetrace()) {
  }
  pc::BiosSetMode(MODE_0D);
  pc::EnableInterrupts();
}

bool LeftActive() { return KeyHeld(SCAN_LEFT) || joy_flags[JOY_LEFT] == 1; }
bool RightActive() { return KeyHeld(SCAN_RIGHT) || joy_flags[JOY_RIGHT] == 1; }
bool UpActive() { return KeyHeld(SCAN_UP) || joy_flags[JOY_UP] != 0; }
bool DownActive() { return KeyHeld(SCAN_DOWN) || joy_flags[JOY_DOWN] != 0; }
// The button bit reads 0 while pressed. A zero centre means no stick, so the port is not read
// then.
bool UseActive() { return KeyHeld(SCAN_SPACE) || (joy_centre_x != 0 && (pc::In8(GAME_PORT) & BUTTON_1) == 0); }

void StartFoundryLevel() {
  work_buffer_seg = WorkBuffer;
  song_buffer = level_song;
  song_buffer_bytes = sizeof level_song;
  song_ptr = 0;

  ReadHandOff();
  if (joy_centre_x != 0) {
    // Five eighths of the centre reading, by shifts: 80 gives 40 + 10 = 50.
    joy_threshold_x = static_cast<int16_t>((joy_centre_x >> 1) + (joy_centre_x >> 3));
    joy_threshold_y = static_cast<int16_t>((joy_centre_y >> 1) + (joy_centre_y >> 3));
  }

  pc::DisableInterrupts();
  pc::In8(INPUT_STATUS_PORT);  // the attribute controller's next write is an index
  pc::Out8(ATTR_PORT, ATTR_PANNING_PAS_ON);
  pc::Out8(ATTR_PORT, 0);
  pc::EnableInterrupts();
  SetModeAtRetrace();
  // Setting the mode reloads the CRTC registers, so the row offset must follow it. The low byte is
  // the index, the high byte the value.
  pc::Out16(CRTC_PORT, static_cast<uint16_t>(CRTC_OFFSET | LINE_WORDS << 8));

  LoadLevelData();

  foundry.current_room = 0;
  foundry.rendered_room = NO_ROOM_RENDERED;
  back_page = PAGE1;
  PrepareRoomFrame();
  BlitMasked(foundry.hero_sprite);
  CopyWorkBufferToPage();
  song_silenced = 1;  // the first room scrolls in silently
  ScrollToBackPage();
  InstallHandlers();

  foundry.anim_timer = tick_count;
  foundry.march_frame_count = 0;
  foundry.decay_mark = tick_count;
  song_enabled = 1;
  song_silenced = 0;

  // Street drives won against the rival buy the march's grace.
  const uint16_t grace = std::min(foundry.race_bonus, MAX_RACE_BONUS);
  foundry.march_deadline = static_cast<Tick>(tick_count + 256 * 60 * grace);
}

bool RunFoundryFrame() {
  foundry.march_frame_count++;
  PrepareRoomFrame();
  if (joy_centre_x != 0) ReadJoystick();
  DecayAmusement();
  WaitFrameMinimum();
  // Tested before P, so an Esc held through a pause ends the level in the next frame.
  if (KeyHeld(SCAN_ESC)) return false;
  if (KeyHeld(SCAN_P)) Pause();
  if (foundry.elevator_wait != 0) HandleUpKey();
  if (!foundry.input_locked) ReadMovementInputs();
  if (KeyHeld(SCAN_M)) ToggleSound();

  UpdateElevator();
  UpdateWalk();
  UpdateJump();
  UpdateStunned();
  UpdateThrownItem();
  UpdateGagInProgress();
  UpdateTimeLimitMarch();
  UpdateDip();
  UpdateRoomCreature();
  CheckFloorUnderHero();

  // The bouncing or hanging hero is drawn in front of the pillars and the hook.
  if (!HeroInFront()) DrawHero();
  UpdateFall();
  UpdateBomb();
  DrawSelectedGagIcon();
  if (foundry.hidden_state == 2) {
    foundry.hidden_state = 0;  // no catch in the frame the hide ends
  } else {
    CheckCreatureCatch();
  }
  DrawPillars();
  UpdateHook();
  if (HeroInFront()) DrawHero();

  CopyWorkBufferToPage();
  FlipPage();
  ApplyDelayedAmusement();
  return true;
}

void QuitFoundryLevel() {
  song_silenced = 1;
  WaitSeconds(1);  // the frozen screen stays a second
  RemoveHandlers();
  SpeakerOff();
  // Low byte, then high byte: divisor 0xFFFF puts the timer back to about 18.2 interrupts a
  // second.
  pc::Out8(PIT_CHANNEL0_PORT, 0xFF);
  pc::Out8(PIT_CHANNEL0_PORT, 0xFF);
  ClearBackPage();
  ScrollToBackPage();
  SetModeAtRetrace();
  pc::DosTerminate(EXIT_ESCAPE);
}

void RunFoundryLevel() {
  StartFoundryLevel();
  while (RunFoundryFrame()) {
  }
  QuitFoundryLevel();
}

}  // namespace foundry

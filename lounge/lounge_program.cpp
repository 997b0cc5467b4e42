/*
 * Runs the level from reading the hand-off block to writing it back. RunLoungeLevel sets up once
 * and then repeats RunLoungeFrame without an end condition; the way out is ExitLounge, which
 * terminates the program. A frame is composed in WorkBuffer over a fresh copy of the background,
 * paced against tick_count, and then shown, held back or replaced by a scroll. The steps pass
 * their state to each other and to later frames through the shared lounge record.
 */
#include "lounge/lounge_program.h"

#include "common/cmp_picture.h"
#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/handoff.h"
#include "common/joystick.h"
#include "common/page_variants.h"
#include "common/pages.h"
#include "common/song.h"
#include "lounge/bouncer.h"
#include "lounge/lounge_display.h"
#include "lounge/lounge_loading.h"
#include "lounge/lounge_scenes.h"
#include "lounge/lounge_song.h"
#include "lounge/lounge_state.h"
#include "lounge/lounge_waits.h"
#include "lounge/table_items.h"
#include "lounge/walkers.h"
#include "platform/platform.h"

namespace lounge {

namespace {

constexpr uint16_t GUARD_WRAPPED_ABOVE = 30000;
constexpr uint16_t GUARD_WRAPPED_TICKS = 20000;

// Acts at most once per KEY_GUARD_TICKS while the key is held. The guard
// is dropped when tick_count has wrapped below it.
bool GuardPasses(uint16_t& guard) {
  if (tick_count >= guard) return true;
  // With the guard at 65500 and tick_count wrapped to 10, the key would stay dead for almost a
  // whole turn of the counter. The guard is zeroed, but this call still refuses; the next one
  // passes.
  if (guard >= GUARD_WRAPPED_ABOVE && tick_count <= GUARD_WRAPPED_TICKS) guard = 0;
  return false;
}

void HandleMuteKey() {
  if (!KeyHeld(SCAN_M) || !GuardPasses(lounge.mute_key_guard)) return;
  lounge.mute_key_guard = static_cast<uint16_t>(tick_count + KEY_GUARD_TICKS);
  const uint16_t silence = lounge.song_silenced != 0 ? 0 : 1;
  lounge.song_silenced = silence;
  // Scenes and the pause change song_silenced too, so the player's own choice is kept apart: 1 for
  // muted, 0 for turned back on. It is consulted before sound is restored.
  lounge.mute_choice = static_cast<int16_t>(silence);
}

void Pause() {
  // The first wait below runs until this guard, so the press that began the pause does not also
  // end it.
  lounge.pause_key_guard = static_cast<uint16_t>(tick_count + KEY_GUARD_TICKS);
  // The song's place is saved and put back around the wait, so it resumes at the note it had
  // reached.
  lounge.saved_song_ptr = lounge.song_ptr;
  lounge.saved_note_on = lounge.note_on;
  lounge.saved_note_start = lounge.note_start;
  lounge.song_playing = 0;
  lounge.song_silenced = 1;
  while (tick_count < lounge.pause_key_guard) pc::Idle();
  while (!KeyHeld(SCAN_P)) pc::Idle();
  lounge.song_ptr = lounge.saved_song_ptr;
  lounge.note_on = lounge.saved_note_on;
  lounge.note_start = lounge.saved_note_start;
  lounge.song_playing = 1;
  if (lounge.mute_choice == 0) lounge.song_silenced = 0;
  lounge.song_ended = 0;
  // A fresh guard keeps the press that ended the pause from starting another one in the next
  // frame.
  lounge.pause_key_guard = static_cast<uint16_t>(tick_count + KEY_GUARD_TICKS);
}

void HandlePauseKey() {
  if (KeyHeld(SCAN_P) && GuardPasses(lounge.pause_key_guard)) Pause();
}

// Waiters and hero are drawn before they are moved, so a frame shows them where the previous
// frame's move left them.
void RunWalkersAndBouncer() {
  DrawDrinkWaiter();
  PlaceDrink();
  MoveDrinkWaiter();
  ScheduleDrinkWaiter();
  DrawItemWaiter();
  PlaceItem();
  MoveItemWaiter();
  ScheduleItemWaiter();
  DrawHeroWalker();
  MoveHero();
  ScheduleBouncer();
  UpdateBouncer();
  AnimateCrows();
}

void ReadTableChoice() {
  if (lounge.drunk_state != 0 || lounge.intro_state != 0) return;
  // Counts frames, not ticks: a delay of 3 ignores input for three frames and the fourth reads it.
  if (lounge.choice_delay != 0) {
    lounge.choice_delay--;
    return;
  }
  if (joy_centre_x != 0) ReadJoystick();
  // One direction at most is taken per frame. With several held, down wins over up, then left,
  // then right.
  if (KeyHeld(SCAN_DOWN) || joy_flags[JOY_DOWN]) {
    ChooseTargetTable(DIR_DOWN);
  } else if (KeyHeld(SCAN_UP) || joy_flags[JOY_UP]) {
    ChooseTargetTable(DIR_UP);
  } else if (KeyHeld(SCAN_LEFT) || joy_flags[JOY_LEFT]) {
    ChooseTargetTable(DIR_LEFT);
  } else if (KeyHeld(SCAN_RIGHT) || joy_flags[JOY_RIGHT]) {
    ChooseTargetTable(DIR_RIGHT);
  }
}

// One game frame at most every LOUNGE_FRAME_TICKS. Unsigned: after a long
// pause or scene the frame goes on at once.
void PaceFrame() {
  while (static_cast<uint16_t>(tick_count - lounge.frame_mark) < LOUNGE_FRAME_TICKS) pc::Idle();
  // Marked from the present tick, not from the last mark plus the frame length, so a late frame is
  // not followed by a burst of short ones.
  lounge.frame_mark = tick_count;
}

void CopyBackgroundToWorkBuffer() {
  // The background keeps its 4-byte size header in the buffer, so its planes start behind it.
  const uint8_t* planes = buffers.background_picture + 4;
  for (uint32_t i = 0; i < WORK_BUFFER_BYTES; i++) WorkBuffer[i] = planes[i];
}

}  // namespace

void StartLoungeLevel() {
  // Read before anything else: the block lies in display memory, which SetUpLoungeDisplay clears.
  const HandOffBlock block = ReadHandOffBlock();
  lounge.strike_total = block.strike_count;
  joy_centre_x = block.joy_centre_x;
  joy_centre_y = block.joy_centre_y;
  if (joy_centre_x != 0) {
    // The threshold is 1/2 + 1/8 of the centre reading, each part rounded down: a centre of 83
    // gives 41 + 10 = 51. A centre of 0 means the joystick is not read.
    joy_threshold_x = static_cast<int16_t>((joy_centre_x >> 1) + (joy_centre_x >> 3));
    joy_threshold_y = static_cast<int16_t>((joy_centre_y >> 1) + (joy_centre_y >> 3));
  }
  SetUpLoungeDisplay();

  SetUpLoungeBuffers();
  // Must be set before the opening scroll, which already runs the song step.
  song_step = LoungeSongTick;
  LoadLoungeFiles();

  lounge.song_playing = 0;
  lounge.song_silenced = 1;
  lounge.waiter_entering[DRINK_WAITER] = 1;
  lounge.bouncer_leave = 1;
  lounge.hero_hidden = 1;
  back_page = PAGE1;
  ShowPicture(buffers.background_picture);
  // Its song step moves the stopped song on: the first pass begins at the second note.
  ScrollToBackPageBlocked();
  InstallHandlers();
  lounge.song_silenced = 0;
  lounge.song_playing = 1;
  lounge.entrance_time = static_cast<int16_t>(tick_count + ENTRANCE_DELAY_TICKS);
  lounge.frame_count = 0;
}

void RunLoungeFrame() {
  lounge.frame_count++;
  CopyBackgroundToWorkBuffer();
  DrawTableItems();
  if (KeyHeld(SCAN_ESC)) {
    lounge.exit_code = EXIT_ESCAPE;
    ExitLounge();
  }
  HandleMuteKey();
  if (lounge.level_over != 0) {
    if (lounge.all_cleared == 1) ShowLoungeWin();
    ExitLounge();
  }
  HandlePauseKey();
  // In drunk state 2 the walkers, bouncer and crows stand still and are not drawn by this step;
  // the drunk sequence still runs.
  if (lounge.drunk_state != 2) RunWalkersAndBouncer();
  RunDrunkSequence();
  if (lounge.all_cleared == 1) lounge.level_over = 1;  // after this frame has been shown
  RunHeroEntrance();
  ReadTableChoice();
  // The song is the level's clock: when it ends, time is up.
  if (lounge.song_ended == 1) {
    lounge.time_up = 1;
    RunThrowOutScene();
  }
  PaceFrame();
  // While held, frames are composed and paced but not shown. A hold of 3 skips two frames, the
  // third scrolls to the back page, and the fourth is shown normally again.
  if (lounge.frame_hold > 1) {
    lounge.frame_hold--;
    return;
  }
  if (lounge.frame_hold == 1) {
    lounge.frame_hold = 0;
    ScrollToBackPageBlocked();
    // Sound returns after the scroll unless the player muted it with the key.
    if (lounge.mute_choice <= 0) lounge.song_silenced = 0;
    return;
  }
  ShowWorkBuffer();
}

void RunLoungeLevel() {
  StartLoungeLevel();
  for (;;) RunLoungeFrame();
}

void ShowLoungeWin() {
  // ExitLounge passes this on as the lounge result, so it must be set before that call.
  lounge.lounge_won = 1;
  Wait512Ticks();
  ClearBackPage();
  SpriteRecord picture{0, 0, 40, 116, buffers.win_pictures[0], 0};
  BlitOpaqueToPage(picture);
  // Fits the bottom right corner below the first picture: row 116 + 84 rows = 200, and pixel 128 +
  // 24 * 8 = 320.
  picture = SpriteRecord{116, 128, 24, 84, buffers.win_pictures[1], 0};
  BlitOpaqueToPage(picture);
  lounge.song_silenced = 1;
  ScrollToBackPageBlocked();
  for (int i = 0; i < 3; i++) Wait512Ticks();
  ExitLounge();
}

// Does not return, so callers need no way out after it. exit_code and lounge_won must be set
// beforehand.
void ExitLounge() {
  ClearBackPage();
  lounge.song_playing = 0;
  SpeakerOff();
  ScrollToBackPageBlocked();
  pc::DisableInterrupts();
  WaitRetraceStart();
  pc::BiosSetMode(MODE_0D);
  pc::EnableInterrupts();
  // Written only after the mode set, which clears the display memory the block lies in. The flags
  // name the two fields to be stored.
  HandOffBlock block{};
  block.strike_count = lounge.strike_total;
  block.lounge_result = lounge.lounge_won;
  WriteHandOffBlock(block, HANDOFF_STRIKE_COUNT | HANDOFF_LOUNGE_RESULT);
  // Handlers come out before the program ends, so that none is left installed in memory DOS takes
  // back.
  RemoveHandlers();
  pc::DosTerminate(static_cast<uint8_t>(lounge.exit_code));
}

}  // namespace lounge

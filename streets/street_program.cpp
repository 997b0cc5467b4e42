/*
 * Takes the street level from start-up to the end of the process: the hand-off block gives the
 * starting values, display, data, handlers and intro follow, and a loop without an exit then runs
 * the frames. All steps share the global `street`, where one step leaves flags and timers for
 * another. A frame settles input and speed, renders the scene and its sprites, then waits for the
 * last page hand-over before it touches the back page. The level ends in functions that do not
 * return: they slide to a cleared page, write the hand-off block and terminate.
 */
#include "streets/street_program.h"

#include <cstdint>

#include "common/cmp_picture.h"
#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/handoff.h"
#include "common/joystick.h"
#include "common/pages.h"
#include "common/song.h"
#include "platform/platform.h"
#include "streets/map_screen.h"
#include "streets/rider.h"
#include "streets/rider_street.h"
#include "streets/street_data.h"
#include "streets/street_display.h"
#include "streets/street_handlers.h"
#include "streets/street_map.h"
#include "streets/street_state.h"
#include "streets/traffic.h"

namespace streets {

namespace {

constexpr int16_t INTRO_RIDER_Y = 50;  // fills the JumpWindow with sky
constexpr int LOSE_PATCH_FIRST_ROW = 156;
// At eight pixels a byte, bytes 35 to 38 are pixels 280 to 311.
constexpr int LOSE_PATCH_FIRST_BYTE = 35;
constexpr int LOSE_PATCH_BYTES = 4;
constexpr uint16_t LOSE_TUNE_SLACK_TICKS = 256;

bool Held(uint8_t key) { return KeyTable[key] != 0; }

// A positive toggle means muted; zero or a negative value leaves the sound on.
void SilenceBySoundSwitch() { street.song_silenced = street.mute_toggle > 0 ? 1 : 0; }

void Pause() {
  street.song_silenced = 1;
  // The press that led here is wiped first, or the wait would end at once; the second wipe keeps
  // the resuming press from pausing the next frame.
  KeyTable[SCAN_P] = 0;
  while (KeyTable[SCAN_P] == 0) pc::Idle();
  KeyTable[SCAN_P] = 0;
  SilenceBySoundSwitch();
}

void LimitSpeed() {
  if (street.boost_state == 1) {
    street.boost_timer--;
    if (street.boost_timer != 0) {
      if (street.rider_speed > BOOST_SPEED_CAP) street.rider_speed = BOOST_SPEED_CAP;
      return;
    }
    // The frame in which the timer reaches 0 falls through to the plain cap: timer 1 at speed 18
    // gives 13, while timer 2 at speed 25 gives 20.
    street.boost_state = 0;
  }
  if (street.rider_speed > SPEED_CAP) street.rider_speed = SPEED_CAP;
}

// One action a frame at most, in the order Right, Down, Up, Left: with Right held, Down starts no
// lane change.
void Steer() {
  if (Held(SCAN_RIGHT) || joy_flags[JOY_RIGHT]) {
    SpeedUpRider();
  } else if (Held(SCAN_DOWN) || joy_flags[JOY_DOWN]) {
    StartLaneChangeNear();
  } else if (Held(SCAN_UP) || joy_flags[JOY_UP]) {
    StartLaneChangeFar();
  } else if (Held(SCAN_LEFT) || joy_flags[JOY_LEFT]) {
    SlowRider();
  }
}

// false when the frame ends at the restart test.
bool RestartTest() {
  // The request is used up here, so it costs one frame; the caller returns before anything is
  // presented.
  if (street.restart_frame != 1) return true;
  street.restart_frame = 0;
  return false;
}

void GameOverTest() {
  if (street.game_over == 1) EndStreetLevel();
}

// Ticks the lose tune may take: its installed notes and a little more,
// so a tune without an end note within them still ends the level.
int16_t LoseTuneTicks() {
  // Summed in 32 bits and cut to 0x7FFF at the end, because the caller compares elapsed ticks as a
  // signed 16-bit number. Notes of 10 and 20 ticks give 256 + 12 + 22 = 290.
  int32_t ticks = LOSE_TUNE_SLACK_TICKS;
  // Past the installed notes the reader gives the end note.
  for (uint16_t at = 0;; at += SONG_NOTE_BYTES) {
    const SongNote note = SongNoteAt(song_buffer, LOSE_TUNE_COPY_BYTES, at);
    if (note.divisor == SONG_END) break;
    const int16_t duration = static_cast<int16_t>(note.duration);
    if (duration > 0) ticks += duration;
    ticks += 2;
  }
  return static_cast<int16_t>(ticks > 0x7FFF ? 0x7FFF : ticks);
}

void WriteStreetHandOff(bool finished) {
  HandOffBlock block = {};
  block.strike_count = street.strike_total;
  block.race_bonus = street.race_result;
  WriteHandOffBlock(block, finished ? HANDOFF_STRIKE_COUNT | HANDOFF_RACE_BONUS : HANDOFF_STRIKE_COUNT);
}

}  // namespace

// Must run before SetUpStreetDisplay, since the block lies in the video memory cleared there.
void ReadStreetHandOff() {
  const HandOffBlock block = ReadHandOffBlock();
  street.strike_total = block.strike_count;
  joy_centre_x = block.joy_centre_x;
  joy_centre_y = block.joy_centre_y;
  // Only the low byte of route_start counts.
  street.route_offset = (block.route_start & 0xFF) != 0 ? SECOND_ROUTE_START : 0;
  street.frame_clocks = block.frame_clocks;
  if (joy_centre_x != 0) {
    // About 5/16 of the centre value: 1154 gives (577 + 144) >> 1 = 360. A centre x of 0 means no
    // joystick, and the frame loop then skips reading it.
    joy_threshold_x = static_cast<int16_t>(((joy_centre_x >> 1) + (joy_centre_x >> 3)) >> 1);
    joy_threshold_y = static_cast<int16_t>(((joy_centre_y >> 1) + (joy_centre_y >> 3)) >> 1);
  }
}

void SetUpStreetDisplay() {
  ClearVideoMemory();
  SetMapMask(ALL_PLANES);
  pc::BiosSetMode(MODE_0D);
  // The offset register counts words, so a scan line is 2 * PAGE_OFFSET bytes long and the two
  // pages lie side by side; that is what lets a slide move sideways between them.
  pc::Out16(CRTC_PORT, static_cast<uint16_t>(CRTC_OFFSET | PAGE_OFFSET << 8));
  street.back_page = 0;
  FlipPageNow();
}

void TestMachineSpeed() {
  // Waiting for a retrace and then for its end makes the count cover one whole display period,
  // wherever in the cycle the test begins. The flag is only set here, not cleared.
  while (!InVerticalRetrace()) {
  }
  while (InVerticalRetrace()) {
  }
  unsigned reads = 0;
  do {
    reads++;
  } while (!InVerticalRetrace());
  if (reads <= SLOW_MACHINE_READS) street.slow_machine = 1;
}

void PlayIntro() {
  CopyMapScreenToPage();
  DrawDamageMeter();
  SetMapMask(ALL_PLANES);
  SetGraphics(GC_FUNCTION, GC_FUNCTION_REPLACE);
  SlideToBackPage();
  Wait256Ticks();
  Wait256Ticks();
  Wait256Ticks();
  street.back_page = 0;
  const int16_t rider_y = street.rider_sprite.y;
  // The raised y holds for this one render; the rider's own y is put back before he is drawn.
  street.rider_sprite.y = INTRO_RIDER_Y;
  RenderStreet();
  street.rider_sprite.y = rider_y;
  CopyStreetToPage();
  DrawRider();  // into the StreetBuffer only: the intro's street has no rider
  FillStatusStrip();
  DrawProgressMarkers();
  FillSkyBackPage();
  street.back_page = PAGE_OFFSET;
  SlideBetweenPages(street.scroll_byte, street.pel_pan);
  street.song_disabled = 0;
  street.song_playing = 1;
  FillSkyBothPages();
  FillStatusStrip();
}

void RunStreetLevel() {
  ReadStreetHandOff();
  SetUpStreetDisplay();
  LoadStreetData();
  TestMachineSpeed();
  tick_count = 0;
  SetTickPeriods(street.frame_clocks);
  InstallStreetHandlers();
  street.song_playing = 0;
  street.song_disabled = 1;
  street.sprite_target_seg = StreetBuffer;
  PlayIntro();
  // Without this the first frame's scroll_delta would include whatever scroll_x held before the
  // ride.
  street.scroll_prev = static_cast<int16_t>(street.scroll_x);
  for (;;) RunStreetFrame();
}

void RunStreetFrame() {
  // A jump request made during a fall, a bump or a lane change is dropped, not saved until it is
  // over.
  if (street.fall_timer == 0 && street.bump_timer == 0 && street.lane_change_dir == 0) {
    street.jump_state = street.jump_request;
  } else {
    street.jump_request = JUMP_NONE;
    street.jump_state = JUMP_NONE;
  }
  if (joy_centre_x != 0) ReadJoystick();
  if (Held(SCAN_ESC)) {
    street.exit_code = EXIT_ESCAPE;
    EndStreetLevel();
  }
  if (Held(SCAN_P)) Pause();
  if (Held(SCAN_M)) {
    street.mute_toggle = static_cast<int16_t>(-street.mute_toggle);
    SilenceBySoundSwitch();
    // Clearing the key makes one press switch the sound once, even if M stays down for several
    // frames.
    KeyTable[SCAN_M] = 0;
  }
  if (street.shield_state != 0) {
    street.shield_timer--;
    if (street.shield_timer == 0) street.shield_state = 0;
  }
  // The cap comes before AdvanceScroll, so the street moves at the capped speed in this same
  // frame.
  LimitSpeed();
  StepLaneChange();
  Steer();
  AdvanceScroll();
  // The signed 16-bit difference survives a wrap of scroll_x (65530 to 4 gives 10) and goes
  // negative when the rider is pushed back.
  street.scroll_delta = static_cast<int16_t>(street.scroll_x - street.scroll_prev);
  street.scroll_prev = static_cast<int16_t>(street.scroll_x);
  RenderStreet();
  UpdateGoody();
  if (street.rider_lane == 1) {
    // The car passes under a rider in the near lane.
    SpawnTrafficCar();
    if (!RestartTest()) return;
    GameOverTest();
    MoveRival();
    MoveTrafficCar();
    CollideTrafficCar();
    CollideRival();
    DrawTrafficCar();
    UpdateRiderJump();
    DrawRider();
  } else {
    // Both tests come before the spawn here, so a dropped frame adds no car; in the near lane the
    // spawn has already run.
    if (!RestartTest()) return;
    GameOverTest();
    SpawnTrafficCar();
    MoveTrafficCar();
    MoveRival();
    CollideTrafficCar();
    CollideRival();
    UpdateRiderJump();
    DrawRider();
    DrawTrafficCar();
  }
  DrawRival();
  // The markers go straight onto the back page, which stays on view until
  // the last frame posted is shown.
  WaitForHandOver();
  EraseProgressMarkers();
  DrawProgressMarkers();
  PresentStreet();
  CheckRiderTerrain();
}

void EndStreetLevel() {
  // Nothing is drawn on the back page while it may still be shown.
  WaitForHandOver();
  // PlayLoseEnding does not return, so what follows serves the other ends. Esc with the strikes at
  // the limit also gets the lose ending.
  if (street.strike_total == STRIKE_LIMIT) PlayLoseEnding();
  street.song_silenced = 1;
  ClearBackPage();
  ExitStreetLevel();
}

// The picture is loaded over the car pictures, so no ride can go on after this.
void PlayLoseEnding() {
  street.song_playing = 0;
  Wait256Ticks();
  RemoveHandlers();
  // The packed picture goes over car pictures 0 and 1, the decoded one over 2 to 4.
  cmp_scratch = LosePackedBuffer();
  cmp_scratch_bytes = LOSE_PACKED_CAPACITY;
  uint8_t* picture = LosePictureBuffer();
  LoadCmpPicture(picture, LOSE_PICTURE_CAPACITY, "ulose.cmp");
  // The planes follow a 4-byte header. Setting plane 3 adds 8 to a pixel's colour, turning brown 6
  // into yellow 14.
  uint8_t* plane3 = picture + 4 + 3 * PLANE_BYTES;
  for (int row = LOSE_PATCH_FIRST_ROW; row < SCREEN_LINES; row++) {
    for (int b = 0; b < LOSE_PATCH_BYTES; b++) plane3[ROW_BYTES * row + LOSE_PATCH_FIRST_BYTE + b] = 0xFF;
  }
  InstallStreetHandlers();
  // Draw on the page that is not shown (a lose in the first frame leaves
  // back_page on the shown one).
  street.back_page = ShownPage();
  ShowFullPicture(picture);
  SpeakerOff();
  SlideToBackPage();
  if (street.mute_toggle <= 0) {
    InstallLoseSong();
    Wait512Ticks();
    street.song_ptr = 0;
    street.song_playing = 1;
    street.song_silenced = 0;
    street.song_ended = 0;
    const int16_t limit = LoseTuneTicks();
    // The signed difference holds across a wrap of tick_count: from 65500 to 20 is 56 ticks.
    const uint16_t start = tick_count;
    while (street.song_ended == 0 && static_cast<int16_t>(tick_count - start) < limit) pc::Idle();
  }
  street.song_playing = 0;
  // The picture's page is now on view, so the other one becomes the back page, to be blacked and
  // slid in by ExitStreetLevel.
  street.back_page = street.back_page == 0 ? PAGE_OFFSET : 0;
  ClearBackPage();
  ExitStreetLevel();
}

// The caller must have cleared the back page, which is what slides in here.
void ExitStreetLevel() {
  WaitTickBlocks(3);
  street.song_silenced = 1;
  SlideToBackPage();
  ClearVideoMemory();
  WaitTickBlocks(3);
  // Written after the clear, which would otherwise wipe the block from video memory.
  WriteStreetHandOff(false);
  RemoveHandlers();
  pc::DosTerminate(static_cast<uint8_t>(street.exit_code));
}

void ExitRouteFinished() {
  WaitForHandOver();
  ClearBackPage();
  street.song_silenced = 1;
  WaitTickBlocks(3);
  SlideToBackPage();
  ClearVideoMemory();
  RemoveHandlers();
  // Turned off once the handlers are gone, so no later tick of the song can switch it on again.
  SpeakerOff();
  WriteStreetHandOff(true);
  pc::DosTerminate(EXIT_NORMAL);
}

}  // namespace streets

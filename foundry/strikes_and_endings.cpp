#include "foundry/strikes_and_endings.h"

#include <cstring>

#include "common/cmp_picture.h"
#include "common/ega_registers.h"
#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/pages.h"
#include "common/pc_ports.h"
#include "common/song.h"
#include "foundry/foundry_program.h"
#include "foundry/foundry_state.h"
#include "platform/platform.h"

namespace foundry {

namespace {

constexpr int STRIKE_ICONS = 5;
constexpr int16_t FIRST_ICON_X = 48;
constexpr int16_t ICON_SPACING = 48;
constexpr uint8_t EXIT_ENDED = 0;

// The lose picture's highlighted corner: plane 3 set in x 280-311, y 156-199.
constexpr int HIGHLIGHT_FIRST_BYTE = 35;
constexpr int HIGHLIGHT_LAST_BYTE = 38;
constexpr int HIGHLIGHT_FIRST_ROW = 156;

constexpr uint16_t OVERLAY_W = 16;
constexpr uint16_t OVERLAY_H = 141;

void DrawStrikeIcons() {
  ClearBackPageAlt();
  SpriteRecord& icon = foundry.strike_icon;
  icon.x = FIRST_ICON_X;
  for (int k = 1; k <= STRIKE_ICONS; k++) {
    if (foundry.strike_total >= k) BlitMaskedToPage(icon);
    icon.x = static_cast<int16_t>(icon.x + ICON_SPACING);
  }
}

// A picture file into the ScratchBuffer; one that does not open shows black.
// A picture that cannot be loaded rings the bell and leaves the
// ScratchBuffer as it was: the ending shows what it holds and goes on.
void LoadEndingPicture(const char* name) { LoadCmpPicture(ScratchBuffer, sizeof ScratchBuffer, name); }

void ShowEndingPicture(const char* name) {
  RemoveHandlers();
  LoadEndingPicture(name);
  ShowPicture(ScratchBuffer);
  ScrollToBackPage();
  InstallHandlers();
  WaitSeconds(4);
}

void RestoreTimerCount() {
  pc::Out8(PIT_CHANNEL0_PORT, 0xFF);
  pc::Out8(PIT_CHANNEL0_PORT, 0xFF);
}

}  // namespace

void ShowStrikeScreen() {
  DrawStrikeIcons();
  song_silenced = 1;
  ScrollToBackPage();
  WaitSeconds(2);
}

void ShowStrikeScreenOrEnd() {
  DrawStrikeIcons();
  FlipPage();
  WaitSeconds(2);
  if (foundry.strike_total >= STRIKE_ICONS) PlayFoundryLoseEnding();
}

void InstallFoundryLoseSong() {
  std::memcpy(level_song, lose_tune, LOSE_TUNE_INSTALL_BYTES);
  // Seven notes and the end mark's divisor: a tune without an end mark in
  // them would run on into the level song, so it gets one.
  for (uint32_t at = 0; at + 1 < LOSE_TUNE_INSTALL_BYTES; at += SONG_NOTE_BYTES) {
    if (SongNoteAt(level_song, sizeof level_song, at).divisor == SONG_END) return;
  }
  level_song[LOSE_TUNE_INSTALL_BYTES - 2] = 0xFF;
  level_song[LOSE_TUNE_INSTALL_BYTES - 1] = 0xFF;
}

void PlayFoundryLoseEnding() {
  song_enabled = 0;
  SpeakerOff();
  RemoveHandlers();
  LoadEndingPicture("ulose.cmp");
  uint8_t* plane3 = ScratchBuffer + 4 + 3 * PLANE_BYTES;
  for (int row = HIGHLIGHT_FIRST_ROW; row < SCREEN_ROWS; row++) {
    for (int b = HIGHLIGHT_FIRST_BYTE; b <= HIGHLIGHT_LAST_BYTE; b++) plane3[row * ROW_BYTES + b] = 0xFF;
  }
  InstallHandlers();
  ShowPicture(ScratchBuffer);
  ScrollToBackPage();
  if (!foundry.sound_off) {
    InstallFoundryLoseSong();
    WaitSeconds(2);
    song_ptr = 0;
    song_silenced = 0;
    note_on = 0;
    song_enabled = 1;
    song_ended = 0;
    while (!song_ended) pc::Idle();  // the tune plays once
    song_enabled = 0;
    song_silenced = 1;
  }
  WaitSeconds(6);
  RemoveHandlers();
  ClearBackPageAlt();
  song_silenced = 1;
  ScrollToBackPage();
  SetModeAtRetrace();
  RestoreTimerCount();
  pc::DosTerminate(EXIT_ENDED);
}

void PlayFoundryWinEnding() {
  song_silenced = 1;
  WaitSeconds(1);  // the last game frame stays
  if (foundry.lounge_result != 0) {
    RemoveHandlers();
    LoadEndingPicture("edeed.cmp");
    ShowPicture(ScratchBuffer);
    ScrollToBackPage();
    ShowPicture(ScratchBuffer);  // both pages hold it
    InstallHandlers();
    WaitSeconds(4);

    RemoveHandlers();
    LoadEndingPicture("edeedwrd.cmp");
    // The sheet's one picture, planes only, into the hero's picture memory.
    const uint32_t bytes = 5u * OVERLAY_W * OVERLAY_H;
    std::memcpy(HeroArea(), ScratchBuffer + 4, bytes);
    const SpriteRecord overlay{35,        104,        OVERLAY_W,
                               OVERLAY_H, HeroArea(), static_cast<uint16_t>(4 * OVERLAY_W * OVERLAY_H)};
    BlitMaskedToPage(overlay);
    FlipPage();
    InstallHandlers();
  }
  WaitSeconds(4);
  ShowEndingPicture("trio.cmp");
  ShowEndingPicture("esunset.cmp");
  ClearBackPageAlt();
  ScrollToBackPage();
  song_enabled = 0;
  RemoveHandlers();
  SpeakerOff();
  RestoreTimerCount();
  SetModeAtRetrace();
  pc::DosTerminate(EXIT_ENDED);
}

}  // namespace foundry

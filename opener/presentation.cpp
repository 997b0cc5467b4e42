/*
 * Loads the opener's songs and pictures into the shared opener state, then plays the script:
 * title, credits, closing scene. Pictures that did not load are left out by their zero size or
 * cleared flag, except the full-screen ones. The three parts depend on that order: ShowTitle hooks
 * the song step into the tick, and ShowCredits and PlayClosingScene each begin their first wait
 * from the mark the part before left. Since waits run from a mark, the time spent drawing is part
 * of them.
 */
#include "opener/presentation.h"

#include <initializer_list>

#include "common/cmp_picture.h"
#include "common/handlers.h"
#include "common/masked_blit.h"
#include "common/packed_file.h"
#include "common/page_variants.h"
#include "common/pages.h"
#include "opener/opener_loaders.h"
#include "opener/opener_pages.h"
#include "opener/opener_song.h"
#include "opener/opener_state.h"
#include "platform/platform.h"

namespace opener {

namespace {

bool Skipped() { return opener.skip_requested == 1; }

void ShowScreenPicture(ScreenPicture which) {
  // A picture that did not load draws what its buffer holds: black while empty.
  ShowPicture(opener.screen_picture[which]);
}

// `part` counts from 1, as in the layout tables, so part 1 uses index 0 of the sizes, buffers and
// loaded flags. A 0 would index before the arrays.
void DrawFridgePart(int part, int16_t x, int16_t y) {
  const int k = part - 1;
  if (!opener.fridge_part_loaded[k]) return;
  opener.part_sprite = SpriteRecord{y, x, FRIDGE_PART_SIZES[k].w, FRIDGE_PART_SIZES[k].h, opener.fridge_part[k], 0};
  BlitOpaqueToPage(opener.part_sprite);
}

void DrawFridgeLayout(const FridgeStep (&layout)[FRIDGE_LAYOUT_STEPS]) {
  // Table order matters where parts overlap: in layout B part 5 starts at row 134 and part 2,
  // drawn last, is 149 rows high, so it covers rows 134 to 148 on the left.
  for (const FridgeStep& step : layout) DrawFridgePart(step.part, step.x, step.y);
}

void DrawCredit(const CreditPlacement& entry) {
  const int k = entry.picture - 1;
  const PictureInfo& info = opener.credit_info[k];
  if (info.width == 0 || info.height == 0) return;
  opener.credit_sprite =
      SpriteRecord{entry.y, entry.x, info.width, info.height, opener.credit_picture[k], info.mask_offset};
  BlitMaskedToPage(opener.credit_sprite);
}

void DrawClosingFrame(const ClosingFrame& frame) {
  switch (frame.background) {
    case FrameBackground::SHOWN_WITH_OPEN_FRIDGE:
      // The first frame builds on the fridge already on screen; part 2 goes to the same corner as
      // part 1 and, being as wide and taller, replaces it. The other frames start from white,
      // which also removes the previous balloon and figure.
      CopyShownToBack();
      DrawFridgePart(2, 0, 0);
      break;
    case FrameBackground::LAYOUT_A:
      FillBackWhite();
      DrawFridgeLayout(fridge_layout_a);
      break;
    case FrameBackground::LAYOUT_B:
      FillBackWhite();
      DrawFridgeLayout(fridge_layout_b);
      break;
  }
  const BalloonInfo& balloons = opener.balloon_info;
  // The record keeps its position between frames; only size, mask and data change with the
  // balloon.
  SpriteRecord& balloon = opener.balloon_sprite;
  balloon.w = balloons.width[frame.balloon];
  balloon.h = balloons.height[frame.balloon];
  balloon.mask_off = balloons.mask_offset[frame.balloon];
  balloon.seg = opener.balloon[frame.balloon];
  if (balloon.w != 0 && balloon.h != 0) BlitMaskedToPage(balloon);
  const PictureInfo& figure_info = opener.figure_info[frame.figure];
  SpriteRecord& figure = opener.figure_sprite;
  // Only x moves: 132 in the first three frames, 144 in the last two.
  figure.x = frame.figure_x;
  figure.w = figure_info.width;
  figure.h = figure_info.height;
  figure.seg = opener.figure[frame.figure];
  if (figure.w != 0 && figure.h != 0) BlitXorFigure(figure);
  FlipPageAtRetraceEnd();
}

}  // namespace

void LoadOpenerAssets() {
  // Keeps the song step from reading song_buffer while it is being filled.
  opener.song_disabled = 1;
  unpack_buffer_seg = opener.unpack_buffer;
  unpack_buffer_bytes = sizeof opener.unpack_buffer;

  ClearPackBuffer();
  ReadPackedFileFromDrives(TITLE_SONG_FILE);
  UnpackPackedFile();
  CopyUnpackedSong(opener.song_buffer, sizeof opener.song_buffer);

  // Both songs pass through the same unpack buffer, so the title song is copied out before this
  // one is unpacked.
  ClearPackBuffer();
  ReadPackedFileFromDrives(CLOSING_SONG_FILE);
  UnpackPackedFile();
  CopyUnpackedSong(opener.closing_song_buffer, sizeof opener.closing_song_buffer);

  LoadFridgeParts();

  // Same order as the ScreenPicture values, because k picks both the file and the buffer that
  // ShowScreenPicture later uses.
  constexpr const char* SCREEN_FILES[SCREEN_PICTURES] = {BRICK_FILE, FIRST_OPENING_FILE, SECOND_OPENING_FILE,
                                                         TITLE_FILE};
  for (int k = 0; k < SCREEN_PICTURES; k++) {
    LoadCmpPicture(opener.screen_picture[k], FULL_PICTURE_BYTES, SCREEN_FILES[k]);
  }

  for (int k = 0; k < BALLOONS; k++) {
    // Only a balloon that loaded takes the sizes; one that did not keeps 0 and is not drawn.
    if (!LoadSpritePicture(BALLOON_FILES[k], opener.balloon[k], BALLOON_BYTES)) continue;
    // The sizes arrive in the one shared balloon_sprite and are copied out before the next load
    // replaces them.
    opener.balloon_info.mask_offset[k] = opener.balloon_sprite.mask_off;
    opener.balloon_info.width[k] = opener.balloon_sprite.w;
    opener.balloon_info.height[k] = opener.balloon_sprite.h;
  }
  for (int k = 0; k < CREDIT_PICTURES; k++) {
    LoadCreditPicture(CREDIT_FILES[k], opener.credit_picture[k], CREDIT_PICTURE_BYTES, opener.credit_info[k]);
  }
  for (int k = 0; k < FIGURES; k++) {
    LoadFigurePicture(FIGURE_FILES[k], opener.figure[k], FIGURE_BYTES, opener.figure_info[k]);
  }
}

bool ShowTitle() {
  // Set before the handlers go in, so that skips are polled from the start.
  song_step = OpenerSongTick;
  InstallHandlers();
  for (ScreenPicture which : {FIRST_OPENING_PICTURE, SECOND_OPENING_PICTURE}) {
    ShowPageZero();
    ShowScreenPicture(which);
    ScrollInPageOneBlocked();
    WaitSecondsOrSkip(OPENING_PICTURE_SECONDS);
  }
  // Marked before drawing, so the title's nine seconds include its scroll.
  MarkTime();
  ShowPageZero();
  ShowScreenPicture(TITLE_PICTURE);
  ScrollInPageOneBlocked();
  // Playing first, then enabled: the song starts on the next tick.
  opener.song_playing = 1;
  opener.song_disabled = 0;
  WaitSinceMark(TITLE_SECONDS);
  MarkTime();
  return !Skipped();
}

bool ShowCredits() {
  ShowPageZero();
  ShowScreenPicture(BRICK_PICTURE);
  ScrollInPageOne();
  CopyShownToBack();
  for (int screen = 0; screen < CREDIT_SCREENS; screen++) {
    const CreditScreen& layout = credit_layout[screen];
    // The first screen already has the bricks from CopyShownToBack; later ones redraw them to wipe
    // the previous credits.
    if (screen > 0) ShowScreenPicture(BRICK_PICTURE);
    for (int i = 0; i < layout.count; i++) DrawCredit(layout.entries[i]);
    FlipPageAtRetraceEnd();
    WaitSinceMark(layout.wait);
    MarkTime();
    if (Skipped()) return false;
  }
  return true;
}

bool PlayClosingScene() {
  opener.song_playing = 0;
  ShowPageZero();
  FillBackWhite();
  DrawFridgeLayout(fridge_layout_a);
  ScrollInPageOneBlocked();
  // Stopped before the buffer is overwritten; pointer and end flag set before it plays again.
  SelectClosingSong();
  opener.song_ptr = 0;
  opener.song_ended = 0;
  opener.song_playing = 1;
  WaitSinceMark(FRIDGE_SECONDS);
  MarkTime();
  if (Skipped()) return false;
  for (int k = 0; k < CLOSING_FRAMES; k++) {
    DrawClosingFrame(closing_frames[k]);
    // The last frame has no timed wait; it stays until the song ends.
    if (k + 1 < CLOSING_FRAMES) {
      WaitSinceMark(CLOSING_FRAME_SECONDS);
      MarkTime();
    }
    if (Skipped()) return false;
  }
  // The end of the closing song ends the opener; a skip no longer counts here.
  while (opener.song_ended != 1) pc::Idle();
  return true;
}

}  // namespace opener

/*
 * Fills the level's fixed buffers from its data files by three routes: packed sheets, plain
 * pictures read through an open DOS handle, and packed songs. LoadSheet decodes into
 * background_picture and SplitSheet deals the pictures out, so each sheet load overwrites what
 * that buffer held. The size tables here decide how much is copied; the sizes in a file are only
 * compared with them. SetUpLoungeBuffers has to run before the songs are loaded.
 */
#include "lounge/lounge_loading.h"

#include <algorithm>
#include <cstring>

#include "common/cmp_picture.h"
#include "common/little_endian.h"
#include "common/packed_file.h"
#include "common/picture_file.h"
#include "common/song.h"
#include "lounge/lounge_scenes.h"
#include "lounge/lounge_song.h"
#include "platform/platform.h"

namespace lounge {

namespace {

// Four colour planes followed by a mask plane, in which a set bit keeps the background.
constexpr int MASKED = 5;
constexpr int FOUR_PLANES = 4;

// Colour 0 everywhere, and a mask that keeps the background.
void MakeEmptyPicture(uint8_t* picture, FrameSize size, int planes) {
  const uint32_t plane_bytes = uint32_t{size.w} * size.h;
  std::memset(picture, 0, planes * plane_bytes);
  // The mask is the fifth plane. A four-plane picture has no room for it: writing it there would
  // go past the picture's end.
  if (planes == MASKED) std::memset(picture + 4 * plane_bytes, 0xFF, plane_bytes);
}

void LoadSheet(const char* name, const FrameSize* sizes, int count, int planes, uint8_t* frames, uint32_t frame_bytes) {
  // A sheet that does not open leaves no sizes of the last one behind.
  std::memset(buffers.background_picture, 0, PICTURE_HEADER_BYTES);
  LoadCmpPicture(buffers.background_picture, BACKGROUND_BYTES, name);
  // After a failed open the zeroed header gives size 0 x 0, which matches no table entry, so
  // SplitSheet empties every frame.
  SplitSheet(sizes, count, planes, frames, frame_bytes);
}

// One picture read straight from an open file: its 4-byte size, then its
// planes. false (nothing stored) when the size is not the expected one.
bool ReadDirectPicture(pc::DosHandle handle, uint8_t* dest, FrameSize size, int planes) {
  // Zeroed so that a read at the end of the file gives size 0 x 0, which is refused.
  uint8_t header[PICTURE_HEADER_BYTES] = {};
  pc::DosRead(handle, header, PICTURE_HEADER_BYTES);
  if (ReadLe16(header) != size.w || ReadLe16(header + 2) != size.h) return false;
  // The byte count is 16 bits wide, so planes * w * h must stay below 65536. The largest picture
  // read this way is the trash, 26 * 112 = 2912 bytes.
  pc::DosRead(handle, dest, static_cast<uint16_t>(planes * size.w * size.h));
  return true;
}

// false when the file does not open.
bool LoadDirectPictures(const char* name, uint8_t* dest, uint32_t dest_bytes, int count, FrameSize size, int planes) {
  pc::DosHandle handle;
  if (!pc::DosOpen(name, 0, &handle)) {
    ErrorBeep();
    return false;
  }
  for (int k = 0; k < count; k++) {
    // A refused picture leaves the handle just behind its header, not at the next picture, so
    // reading cannot go on.
    if (!ReadDirectPicture(handle, dest + k * dest_bytes, size, planes)) break;
  }
  pc::DosClose(handle);
  // True says that the file opened, not that all its pictures were accepted.
  return true;
}

}  // namespace

// Widths are in bytes of 8 pixels, heights in rows. {10, 56} is 80 pixels by 56 rows: 560 bytes a
// plane, 2800 with all five planes.
const FrameSize hero_sheet_sizes[HERO_FRAMES] = {
    {10, 56}, {8, 56}, {6, 56}, {6, 48}, {4, 40}, {6, 48}, {6, 48}, {8, 32}, {6, 32}, {8, 32},
    {6, 64},  {8, 64}, {6, 64}, {4, 72}, {8, 72}, {6, 56}, {6, 56}, {6, 48}, {4, 72},
};
const FrameSize bouncer_sheet_sizes[BOUNCER_FRAMES] = {
    {10, 32}, {10, 32}, {10, 32}, {10, 32}, {10, 32}, {10, 32},
    {10, 32}, {10, 32}, {10, 32}, {10, 32}, {8, 48},  {8, 48},
};
// Frames 0-4 belong to crow 1, 5-8 to crow 2 and 9-15 to crow 3.
const FrameSize crow_sheet_sizes[CROW_FRAMES] = {
    {6, 24}, {6, 24}, {6, 24}, {6, 24}, {6, 24}, {6, 19}, {6, 19}, {6, 19},
    {6, 19}, {4, 21}, {4, 21}, {4, 21}, {4, 21}, {4, 21}, {4, 21}, {4, 21},
};
const FrameSize throw_sheet_sizes[THROW_FRAMES] = {
    {6, 40}, {6, 40}, {6, 40}, {6, 40}, {6, 40}, {6, 40}, {6, 40}, {4, 24},
};
const FrameSize win_sheet_sizes[WIN_PICTURES] = {{40, 116}, {24, 84}};
// The largest of these is the second, not the full-width last one: 18 * 149 * 4 = 10728 bytes
// against 40 * 66 * 4 = 10560. A frame slot has to hold it.
const FrameSize fridge_sheet_sizes[FRIDGE_PICTURES] = {{18, 134}, {18, 149}, {22, 4}, {2, 8}, {40, 66}};

void SetUpLoungeBuffers() {
  unpack_buffer_seg = buffers.unpack_buffer;
  unpack_buffer_bytes = UNPACK_BYTES;
  song_buffer = buffers.song_buffer;
  // Stays 0 until LoadLoungeSong stores the real length.
  song_buffer_bytes = 0;
}

// The caller's table must fit its slots: planes * w * h of each entry may not exceed frame_bytes,
// because both the copy and the emptying write that many bytes.
void SplitSheet(const FrameSize* sizes, int count, int planes, uint8_t* frames, uint32_t frame_bytes) {
  const uint8_t* sheet = buffers.background_picture;
  uint32_t at = 0;
  bool intact = true;
  for (int k = 0; k < count; k++) {
    uint8_t* frame = frames + k * frame_bytes;
    const FrameSize size = sizes[k];
    const uint32_t bytes = planes * uint32_t{size.w} * size.h;
    // Once false, intact stays false, since a wrong size hides where the next picture begins. With
    // bouncer frames, picture 0 takes 4 + 1600 bytes, so picture 1 is looked for at 1604; if it
    // says 10 x 40 instead of 10 x 32, frames 1 to 11 are all emptied. The bounds test stands
    // first so that the header is read only inside the buffer.
    intact = intact && at + PICTURE_HEADER_BYTES + bytes <= BACKGROUND_BYTES && ReadLe16(sheet + at) == size.w &&
             ReadLe16(sheet + at + 2) == size.h;
    if (intact) {
      std::memcpy(frame, sheet + at + PICTURE_HEADER_BYTES, bytes);
      at += PICTURE_HEADER_BYTES + bytes;
    } else {
      MakeEmptyPicture(frame, size, planes);
    }
  }
}

void LoadWalkerFrames() {
  LoadSheet("toblft.cmp", hero_sheet_sizes, HERO_FRAMES, MASKED, buffers.hero_frames[0], HERO_FRAME_BYTES);
  // The right-facing frames follow the left-facing ones in the same array and have the same sizes.
  LoadSheet("tobrgt.cmp", hero_sheet_sizes, HERO_FRAMES, MASKED, buffers.hero_frames[HERO_RIGHT], HERO_FRAME_BYTES);
  static constexpr FrameSize WAITER_SIZES[WAITER_A_FRAMES] = {
      {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48},
      {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48}, {6, 48},
  };
  // The three sheets lie end to end, from frames 0, 16 and 31. The two shorter ones use only the
  // first 15 entries of the size table.
  uint8_t(*waiters)[WAITER_FRAME_BYTES] = buffers.waiter_frames;
  LoadSheet("pena16.cmp", WAITER_SIZES, WAITER_A_FRAMES, MASKED, waiters[0], WAITER_FRAME_BYTES);
  LoadSheet("penb15.cmp", WAITER_SIZES, WAITER_B_FRAMES, MASKED, waiters[WAITER_A_FRAMES], WAITER_FRAME_BYTES);
  LoadSheet("penc15.cmp", WAITER_SIZES, WAITER_C_FRAMES, MASKED, waiters[WAITER_A_FRAMES + WAITER_B_FRAMES],
            WAITER_FRAME_BYTES);
}

void LoadBouncerFrames() {
  LoadSheet("gorall.cmp", bouncer_sheet_sizes, BOUNCER_FRAMES, MASKED, buffers.bouncer_frames[0], BOUNCER_FRAME_BYTES);
}

void LoadItemPictures() {
  const FrameSize size{ITEM_W, ITEM_H};
  if (LoadDirectPictures("cupnap.ibm", buffers.item_pictures[0], ITEM_PICTURE_BYTES, ITEM_PICTURES, size, MASKED)) {
    return;
  }
  // Missing: empty items rather than black boxes (a zeroed mask is opaque).
  for (int k = 0; k < ITEM_PICTURES; k++) MakeEmptyPicture(buffers.item_pictures[k], size, MASKED);
}

void LoadDrunkFrames() {
  LoadSheet("drunk.cmp", drunk_frame_sizes, DRUNK_FRAMES, MASKED, buffers.drunk_frames[0], DRUNK_FRAME_BYTES);
}

// A missing file ends the program inside ReadPackedFileOrExit. One too large for the pack buffer
// leaves nothing to unpack, and the song is then just its two-byte end word.
void LoadLoungeSong() {
  ClearPackBuffer();
  ReadPackedFileOrExit("ink.sng");
  UnpackPackedFile();
  song_buffer_bytes = CopyUnpackedToDataWithEnd(buffers.song_buffer, SONG_BUFFER_BYTES);
}

void LoadLoungeLoseSong() {
  ClearPackBuffer();
  ReadPackedFileOrExit("ulose.sng");
  UnpackPackedFile();
  // Both songs unpack through the same buffer, so each must be copied out before the next is read.
  // This one leaves song_buffer_bytes alone, which keeps describing the level's song.
  CopyUnpackedSong(buffers.lose_tune_buffer, LOSE_TUNE_BYTES);
}

void LoadCrowFrames() {
  LoadSheet("crows.cmp", crow_sheet_sizes, CROW_FRAMES, MASKED, buffers.crow_frames[0], CROW_FRAME_BYTES);
}

void LoadTrashPicture() {
  LoadDirectPictures("trash.ibm", buffers.trash_picture, TRASH_BYTES, 1, FrameSize{TRASH_W, TRASH_H}, 1);
}

void LoadThrowFrames() {
  LoadSheet("throw.cmp", throw_sheet_sizes, THROW_FRAMES, MASKED, buffers.throw_frames[0], THROW_FRAME_BYTES);
}

void LoadWinPictures() {
  LoadSheet("vera.cmp", win_sheet_sizes, WIN_PICTURES, FOUR_PLANES, buffers.win_pictures[0], WIN_PICTURE_BYTES);
}

void LoadFridgePictures() {
  LoadSheet("fridge.cmp", fridge_sheet_sizes, FRIDGE_PICTURES, FOUR_PLANES, buffers.fridge_pictures[0],
            FRIDGE_PICTURE_BYTES);
}

// Decoded in its own buffer, because background_picture already holds the background when
// LoadLoungeFiles gets here. BALLOON_BYTES therefore has to cover the header as well as the five
// planes.
void LoadBalloon() {
  uint8_t* balloon = buffers.balloon_picture;
  LoadCmpPicture(balloon, BALLOON_BYTES, "ebaloon1.cmp");
  const FrameSize size{BALLOON_W, BALLOON_H};
  if (ReadLe16(balloon) != size.w || ReadLe16(balloon + 2) != size.h) {
    MakeEmptyPicture(balloon, size, MASKED);
    return;
  }
  // Drop the 4-byte header: the planes start at offset 0.
  std::memmove(balloon, balloon + PICTURE_HEADER_BYTES, BALLOON_BYTES - PICTURE_HEADER_BYTES);
}

void LoadBalloonFigure() {
  LoadDirectPictures("ew5.ibm", buffers.figure_picture, FIGURE_BYTES, 1, FrameSize{FIGURE_W, FIGURE_H}, 1);
}

void LoadLoungeFiles() {
  LoadWalkerFrames();
  LoadBouncerFrames();
  LoadItemPictures();
  LoadDrunkFrames();
  LoadLoungeSong();
  LoadLoungeLoseSong();
  LoadCrowFrames();
  LoadTrashPicture();
  LoadThrowFrames();
  LoadWinPictures();
  LoadFridgePictures();
  // Must follow the last LoadSheet call, which would overwrite it. The two loads after it do not
  // use this buffer.
  LoadCmpPicture(buffers.background_picture, BACKGROUND_BYTES, "inkbig.cmp");
  LoadBalloon();
  LoadBalloonFigure();
}

}  // namespace lounge

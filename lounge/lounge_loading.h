// Reading the lounge's data files at start-up, in the level's load order,
// into fixed buffers. Sprite sheets are decoded into background_picture
// and split into one frame buffer per picture. A picture whose size in the
// file is not the size the level draws it at, and every later picture of
// its file, is left empty (transparent) instead, so no size from a file
// reaches past a buffer.
#pragma once

#include <cstdint>

#include "lounge/table_graph.h"

namespace lounge {

// Sizes of the pictures of each sheet, in file order.
extern const FrameSize hero_sheet_sizes[HERO_FRAMES];
extern const FrameSize bouncer_sheet_sizes[BOUNCER_FRAMES];
extern const FrameSize crow_sheet_sizes[CROW_FRAMES];
extern const FrameSize throw_sheet_sizes[THROW_FRAMES];
extern const FrameSize win_sheet_sizes[WIN_PICTURES];
extern const FrameSize fridge_sheet_sizes[FRIDGE_PICTURES];

// Points the library's song and unpack buffers at the lounge's.
void SetUpLoungeBuffers();

void LoadWalkerFrames();
void LoadBouncerFrames();
void LoadItemPictures();
void LoadDrunkFrames();
void LoadLoungeSong();
void LoadLoungeLoseSong();
void LoadCrowFrames();
void LoadTrashPicture();
void LoadThrowFrames();
void LoadWinPictures();
void LoadFridgePictures();
void LoadBalloon();
void LoadBalloonFigure();
// Every file the level reads, in its load order: the sheets borrow the
// background picture's buffer as their decode space, so it comes last but two.
void LoadLoungeFiles();

// Splits the pack decoded in background_picture: picture k to
// frames + k x frame_bytes, planes 5 (masked) or 4.
void SplitSheet(const FrameSize* sizes, int count, int planes, uint8_t* frames, uint32_t frame_bytes);

}  // namespace lounge

// The opener's file loaders: the song search over the drives, and loaders
// of single pictures that note each picture's size. A picture file that
// does not open, or whose sizes do not fit its buffer, sounds the bell and
// leaves the buffer and its record as they were.
#pragma once

#include <cstdint>

#include "opener/opener_state.h"

namespace opener {

// pack_length, pack_escape and the packed bytes in pack_buffer, from the
// current directory, drive B:\ or, after a bell, a message and a key,
// drive A:\, over and over until one opens. The current drive stays.
void ReadPackedFileFromDrives(const char* name);
// The five parts of "fridge.ibm" into opener.fridge_part.
void LoadFridgeParts();
// A sprite (four colour planes and a mask); its sizes in balloon_sprite.
// True when it was loaded.
bool LoadSpritePicture(const char* name, uint8_t* dest, uint32_t capacity);
// A one-plane picture; height and width in info.
bool LoadFigurePicture(const char* name, uint8_t* dest, uint32_t capacity, PictureInfo& info);
// A sprite; height, width and mask offset in info.
bool LoadCreditPicture(const char* name, uint8_t* dest, uint32_t capacity, PictureInfo& info);

}  // namespace opener

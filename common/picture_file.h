// Loaders of the uncompressed data files: pictures and picture packs
// (.ibm, .raw), chunked maps and raw files with a header (.til). Each
// opens the file by its bare name, reads into the caller's buffer, closes.
// A file that does not open, or whose sizes exceed the buffer, sounds the
// bell and loads nothing.
#pragma once

#include <cstdint>

constexpr uint16_t PICTURE_HEADER_BYTES = 4;
constexpr uint16_t MAP_CHUNK_HEADER_BYTES = 8;
constexpr uint16_t MAP_CHUNK_BODY_BYTES = 2000;

// What a pack loader hands back: width in bytes, height in rows, and the
// bytes the picture takes in its pack. w and h are 0 when nothing was
// loaded; bytes_used is 0 when the file did not open, so a walk over a
// missing pack bells once per picture.
struct PictureSize {
  uint16_t w;
  uint16_t h;
  uint16_t bytes_used;
};

void ErrorBeep();
void LoadRawFile(uint8_t* dest, uint32_t capacity, uint16_t header_bytes, uint16_t body_bytes, const char* name);
// A sprite: four colour planes and the mask, 5 x w x h bytes from offset 0.
PictureSize LoadPackPicture(uint8_t* dest, uint32_t capacity, const char* name, uint16_t offset);
// An opaque picture: four colour planes, 4 x w x h bytes.
PictureSize LoadOpaquePackPicture(uint8_t* dest, uint32_t capacity, const char* name, uint16_t offset);
// The MAP_CHUNK_BODY_BYTES body of the chunk at `offset`.
void LoadMapChunk(uint8_t* dest, uint32_t capacity, const char* name, uint16_t offset);

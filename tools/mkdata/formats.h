// Writers for the game's data files, each the exact inverse of the game's
// loader, and the few decoders that the tests and dataview need. Every
// writer checks the limits the loaders rely on and throws
// std::invalid_argument when the content breaks one, so a bad picture or
// map stops the build instead of reaching the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mkdata {

using Bytes = std::vector<uint8_t>;

// A planar picture as the loaders leave it in memory: plane k at
// k * width * height, rows of `width` bytes, leftmost pixel in bit 7.
// planes is 1 (a figure), 4 (opaque) or 5 (a sprite: the fifth plane is
// the mask, 1 = keep the background).
struct Picture {
  uint16_t width = 0;   // bytes, 8 pixels each
  uint16_t height = 0;  // rows
  int planes = 4;
  Bytes data;

  size_t PlaneBytes() const { return size_t{width} * height; }
};

// PictureFile: 16-bit width, 16-bit height, then the planes.
Bytes EncodePicture(const Picture& picture);
// Pictures of one kind back to back; each must begin below 64 KB.
Bytes EncodePack(std::span<const Picture> pictures);
// Walks a pack. planes[i] is the plane count of picture i (the last entry
// repeats); pictures are read until the bytes are used up.
std::vector<Picture> DecodePack(std::span<const uint8_t> file, std::span<const int> planes);

// Limits of the compressed picture.
constexpr size_t CMP_HEADER_BYTES = 20;
constexpr size_t CMP_MAX_PACKED = 32000;  // what the programs' scratch buffers hold
constexpr uint16_t SCREEN_WIDTH_BYTES = 40;
constexpr uint16_t SCREEN_HEIGHT = 200;

// CmpPicture of any decoded image, written column by column with the given
// stride. Needs 1 <= stride <= image size and image size + stride <= 32768
// (the decoder's positions are signed 16-bit).
Bytes EncodeCmp(std::span<const uint8_t> image, uint16_t stride, size_t max_packed = CMP_MAX_PACKED);
// A full screen: an opaque 40 x 200 picture, decoded with its 4-byte header.
Bytes EncodeCmpScreen(const Picture& screen);
// A sprite sheet: a pack of sprites, compressed.
Bytes EncodeCmpSheet(std::span<const Picture> sprites, uint16_t stride);
// The decoded image, as the game's loader builds it.
Bytes DecodeCmp(std::span<const uint8_t> file);

// PackedFile (songs, tables).
constexpr size_t PACK_MAX_PACKED = 32000;
Bytes EncodePacked(std::span<const uint8_t> data);
Bytes DecodePacked(std::span<const uint8_t> file);

// The escape byte that makes the run-length data of `data` shortest, over
// `first`..255 (ties go to the lowest), with runs of at most `max_run`.
uint8_t BestEscape(std::span<const uint8_t> data, int max_run, int first);

// TileSet: an 8-byte header, then the tiles' planes one tile after another
// (a tile is an opaque picture without its header). body_bytes pads the
// body with zeros to a size the loader reads (0: just the tiles).
constexpr size_t TILESET_HEADER_BYTES = 8;
struct TileShape {
  uint16_t width;   // bytes
  uint16_t height;  // rows
  size_t TileBytes() const { return size_t{width} * height * 4; }
};
constexpr TileShape STREET_TILE{2, 8};   // 16 x 8 pixels, 64 bytes
constexpr TileShape FOUNDRY_TILE{1, 8};  // 8 x 8 pixels, 32 bytes
Bytes EncodeTileSet(std::span<const Picture> tiles, TileShape shape, size_t body_bytes = 0);
std::vector<Picture> DecodeTileSet(std::span<const uint8_t> file, TileShape shape);

// Chunked map: chunk k at k * (8 + body_bytes), an 8-byte header then the
// body. Every body must be body_bytes long; chunk offsets stay 16-bit.
constexpr size_t MAP_CHUNK_HEADER_BYTES = 8;
Bytes EncodeChunkedMap(std::span<const Bytes> bodies, size_t body_bytes);
std::vector<Bytes> DecodeChunkedMap(std::span<const uint8_t> file, size_t body_bytes);

// 16-bit words high byte first, as the room map stores its tile numbers.
Bytes BigEndianWords(std::span<const uint16_t> words);

// A file with a header of `header_bytes` zeros that the loader skips.
Bytes EncodeRawFile(size_t header_bytes, std::span<const uint8_t> body);

}  // namespace mkdata

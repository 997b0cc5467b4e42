/*
 * Reads pictures, raw files and map chunks from disk into a buffer the caller owns. The two pack
 * loaders share one routine and differ only in the plane count they pass, which sets the body size
 * once the 4-byte header has been read. A header and its body are both placed at the start of the
 * buffer, so the body replaces the header.
 */
#include "common/picture_file.h"

#include <algorithm>

#include "common/little_endian.h"
#include "platform/platform.h"

namespace {

constexpr char BELL = 0x07;

PictureSize LoadPicture(uint8_t* dest, uint32_t capacity, const char* name, uint16_t offset, uint32_t planes) {
  pc::DosHandle handle;
  if (!pc::DosOpen(name, 0, &handle)) {
    ErrorBeep();
    return PictureSize{0, 0, 0};
  }
  pc::DosSeek(handle, offset);
  uint8_t header[PICTURE_HEADER_BYTES] = {};
  pc::DosRead(handle, header, PICTURE_HEADER_BYTES);
  uint16_t w = ReadLe16(header);
  uint16_t h = ReadLe16(header + 2);
  // A 5-plane picture with w 4 and h 10 takes 200 bytes, so its bytes_used is 204.
  uint32_t bytes = planes * w * h;
  // The pack walk steps by the 16-bit size even when this one is refused.
  PictureSize size{w, h, static_cast<uint16_t>(bytes + PICTURE_HEADER_BYTES)};
  if (bytes > 0xFFFF || bytes > capacity) {
    pc::DosClose(handle);
    ErrorBeep();
    return PictureSize{0, 0, size.bytes_used};
  }
  // The header lands at offset 0 and the planes over it.
  std::copy_n(header, std::min<uint32_t>(PICTURE_HEADER_BYTES, capacity), dest);
  pc::DosRead(handle, dest, static_cast<uint16_t>(bytes));
  pc::DosClose(handle);
  return size;
}

}  // namespace

void ErrorBeep() { pc::DosPutChar(BELL); }

void LoadRawFile(uint8_t* dest, uint32_t capacity, uint16_t header_bytes, uint16_t body_bytes, const char* name) {
  // The sizes are checked separately, not summed, because the body overwrites the header.
  if (header_bytes > capacity || body_bytes > capacity) {
    ErrorBeep();
    return;
  }
  pc::DosHandle handle;
  if (!pc::DosOpen(name, 0, &handle)) {
    ErrorBeep();
    return;
  }
  // This read moves the file position on to the body.
  if (header_bytes != 0) pc::DosRead(handle, dest, header_bytes);
  pc::DosRead(handle, dest, body_bytes);
  pc::DosClose(handle);
}

PictureSize LoadPackPicture(uint8_t* dest, uint32_t capacity, const char* name, uint16_t offset) {
  return LoadPicture(dest, capacity, name, offset, 5);
}

PictureSize LoadOpaquePackPicture(uint8_t* dest, uint32_t capacity, const char* name, uint16_t offset) {
  return LoadPicture(dest, capacity, name, offset, 4);
}

void LoadMapChunk(uint8_t* dest, uint32_t capacity, const char* name, uint16_t offset) {
  // The header is shorter than the body, so this one check covers both reads.
  if (capacity < MAP_CHUNK_BODY_BYTES) {
    ErrorBeep();
    return;
  }
  pc::DosHandle handle;
  if (!pc::DosOpen(name, 0, &handle)) {
    ErrorBeep();
    return;
  }
  pc::DosSeek(handle, offset);
  pc::DosRead(handle, dest, MAP_CHUNK_HEADER_BYTES);
  pc::DosRead(handle, dest, MAP_CHUNK_BODY_BYTES);
  pc::DosClose(handle);
}

/*
 * Loads a run-length packed file in stages that hand their results on through globals. The read
 * fills pack_buffer, pack_length and pack_escape; the unpacker expands those into
 * unpack_buffer_seg and sets unpacked_count; the copies then take that many bytes from there. The
 * caller must point unpack_buffer_seg at memory of unpack_buffer_bytes before unpacking, and that
 * memory must still exist when a copy runs.
 */
#include "common/packed_file.h"

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"
#include "common/picture_file.h"
#include "common/song.h"
#include "platform/platform.h"

uint8_t pack_buffer[PACK_BUFFER_BYTES];
uint8_t* unpack_buffer_seg;
uint32_t unpack_buffer_bytes;
uint16_t pack_length;
uint8_t pack_escape;
uint16_t unpacked_count;

namespace {

constexpr uint8_t DRIVE_B = 1;
constexpr int NAME_CHARS = 12;  // 8.3

bool OpenHereOrOnDriveB(const char* name, pc::DosHandle* handle) {
  if (pc::DosOpen(name, 0, handle)) return true;
  pc::DosSelectDrive(DRIVE_B);
  return pc::DosOpen(name, 0, handle);
}

void ReportMissingFile(const char* name) {
  char text[64] = "Cannot find ";
  size_t length = std::strlen(text);
  // A '$' ends the text for DosPrintString, so the name is cut before one. With at most 12 name
  // characters the message takes 12 + 12 + 34 bytes and a null, 59 of the 64.
  for (int i = 0; i < NAME_CHARS && name[i] != '\0' && name[i] != '$'; i++) text[length++] = name[i];
  std::strcpy(text + length, "\r\nInsert its disk and press a key$");
  pc::BiosSetCursor(0, 0, 0);
  pc::DosPrintString(text);
}

}  // namespace

void ClearPackBuffer() { std::memset(pack_buffer, 0, sizeof pack_buffer); }

void ReadPackedFile(const char* name) {
  pc::DosHandle handle;
  while (!OpenHereOrOnDriveB(name, &handle)) {
    ReportMissingFile(name);
    pc::BiosWaitKey();
  }
  if (!ReadPackedBody(handle)) ErrorBeep();
}

bool ReadPackedBody(pc::DosHandle handle) {
  uint8_t length[2] = {0, 0};
  pc::DosRead(handle, length, 2);
  pack_length = ReadLe16(length);
  pc::DosRead(handle, &pack_escape, 1);
  const bool fits = pack_length <= PACK_BUFFER_BYTES;
  if (fits) {
    pc::DosRead(handle, pack_buffer, pack_length);
  } else {
    pack_length = 0;
  }
  pc::DosClose(handle);
  return fits;
}

void UnpackPackedFile() {
  uint32_t length = std::min<uint32_t>(pack_length, PACK_BUFFER_BYTES);
  // unpacked_count is 16-bit.
  uint32_t capacity = unpack_buffer_seg ? std::min<uint32_t>(unpack_buffer_bytes, 0xFFFF) : 0;
  uint32_t i = 0;
  uint32_t o = 0;
  // Without an output buffer the capacity is 0, so the loop is skipped and unpacked_count becomes
  // 0.
  while (i < length && o < capacity) {
    uint8_t b = pack_buffer[i];
    if (b != pack_escape) {
      unpack_buffer_seg[o++] = b;
      i++;
      continue;
    }
    if (i + 2 >= length) break;  // a run cut off by the end of the input
    uint8_t n = pack_buffer[i + 1];
    uint8_t v = pack_buffer[i + 2];
    i += 3;
    // E, 3, 7 gives 7, 7, 7. A literal byte equal to the escape has to be packed as a run, such as
    // E, 1, E.
    for (int k = 0; k < n && o < capacity; k++) unpack_buffer_seg[o++] = v;
  }
  unpacked_count = static_cast<uint16_t>(o);
}

uint32_t CopyUnpacked(uint8_t* dest, uint32_t capacity) {
  const uint32_t count = std::min<uint32_t>(unpacked_count, capacity);
  for (uint32_t i = 0; i < count; i++) dest[i] = unpack_buffer_seg[i];
  return count;
}

void CopyUnpackedToSegment(uint8_t* dest, uint32_t capacity) { CopyUnpacked(dest, capacity); }

void CopyUnpackedToData(uint8_t* dest, uint32_t capacity) { CopyUnpacked(dest, capacity); }

void CopyUnpackedSong(uint8_t* dest, uint32_t capacity) {
  const uint32_t count = CopyUnpacked(dest, capacity);
  // count is at most capacity, so the subtraction cannot wrap.
  if (capacity - count >= SONG_NOTE_BYTES) {
    static const uint8_t END_NOTE[SONG_NOTE_BYTES] = {0xFF, 0xFF, 0x00, 0x00};
    std::memcpy(dest + count, END_NOTE, SONG_NOTE_BYTES);
  }
}

#include "opener/opener_loaders.h"

#include <cstdio>
#include <cstring>

#include "common/console.h"
#include "common/little_endian.h"
#include "common/packed_file.h"
#include "common/picture_file.h"
#include "platform/platform.h"

namespace opener {

namespace {

constexpr uint8_t READ_ONLY = 0;
constexpr uint8_t FREE_SPACE_DRIVE_B = 2;
constexpr uint16_t NO_SUCH_DRIVE = 0xFFFF;

struct PictureHeader {
  uint16_t w;
  uint16_t h;
  uint32_t plane_bytes;  // w x h
};

// The 4-byte header at the file's position; false when the file ends
// before it.
bool ReadHeader(pc::DosHandle handle, uint8_t (&bytes)[PICTURE_HEADER_BYTES], PictureHeader* header) {
  if (pc::DosRead(handle, bytes, PICTURE_HEADER_BYTES) != PICTURE_HEADER_BYTES) return false;
  header->w = ReadLe16(bytes);
  header->h = ReadLe16(bytes + 2);
  header->plane_bytes = uint32_t{header->w} * header->h;
  return true;
}

// Opens `name`, reads its header and then `planes` planes over it into
// dest. False, with the bell, when the file does not open or the planes
// would not fit.
bool LoadPicture(const char* name, uint8_t* dest, uint32_t capacity, uint32_t planes, PictureHeader* header) {
  pc::DosHandle handle;
  if (!pc::DosOpen(name, READ_ONLY, &handle)) {
    ErrorBeep();
    return false;
  }
  uint8_t bytes[PICTURE_HEADER_BYTES];
  const bool fits =
      ReadHeader(handle, bytes, header) && planes * header->plane_bytes <= capacity && capacity >= PICTURE_HEADER_BYTES;
  if (fits) {
    std::memcpy(dest, bytes, PICTURE_HEADER_BYTES);
    pc::DosRead(handle, dest, static_cast<uint16_t>(planes * header->plane_bytes));
  }
  pc::DosClose(handle);
  if (!fits) ErrorBeep();
  return fits;
}

// Where the song search stands, so the player knows which disk to insert.
void ShowMissingFile(const char* name) {
  char text[64];
  std::snprintf(text, sizeof text, "Cannot find %.*s\r\nPut it in drive A and press a key\r\n$",
                static_cast<int>(NAME_FIELD_BYTES - 1), name);
  pc::BiosSetCursor(0, 0, 0);
  pc::DosPrintString(text);
}

bool OpenOnDrive(char letter, pc::DosHandle* handle) {
  opener.drive_path[0] = letter;
  return pc::DosOpen(opener.drive_path, READ_ONLY, handle);
}

}  // namespace

void ReadPackedFileFromDrives(const char* name) {
  char* field = opener.drive_path + DRIVE_PREFIX_CHARS;
  std::memset(field, 0, NAME_FIELD_BYTES);
  std::strncpy(field, name, NAME_FIELD_BYTES - 1);
  pc::DosHandle handle;
  for (;;) {
    if (pc::DosOpen(name, READ_ONLY, &handle)) break;
    if (pc::DosFreeSpace(FREE_SPACE_DRIVE_B) != NO_SUCH_DRIVE && OpenOnDrive('B', &handle)) break;
    ErrorBeep();
    ShowMissingFile(field);
    WaitKey();
    if (OpenOnDrive('A', &handle)) break;
  }
  // Longer than the pack buffer: refused, as the library's reader does.
  if (!ReadPackedBody(handle)) ErrorBeep();
}

void LoadFridgeParts() {
  pc::DosHandle handle;
  if (!pc::DosOpen(FRIDGE_FILE, READ_ONLY, &handle)) {
    ErrorBeep();
    return;
  }
  uint32_t offset = 0;
  for (int k = 0; k < FRIDGE_PARTS; k++) {
    uint8_t bytes[PICTURE_HEADER_BYTES];
    PictureHeader header;
    if (!ReadHeader(handle, bytes, &header)) break;
    const uint32_t part_bytes = 4 * header.plane_bytes;
    offset += PICTURE_HEADER_BYTES + part_bytes;
    if (part_bytes > FRIDGE_PART_BYTES) {
      // Too large for its buffer: skipped, the next part read from where it begins.
      ErrorBeep();
      pc::DosSeek(handle, offset);
      continue;
    }
    std::memcpy(opener.fridge_part[k], bytes, PICTURE_HEADER_BYTES);
    pc::DosRead(handle, opener.fridge_part[k], static_cast<uint16_t>(part_bytes));
    opener.fridge_part_loaded[k] = true;
  }
  pc::DosClose(handle);
}

bool LoadSpritePicture(const char* name, uint8_t* dest, uint32_t capacity) {
  PictureHeader header;
  if (!LoadPicture(name, dest, capacity, 5, &header)) return false;
  opener.balloon_sprite.w = header.w;
  opener.balloon_sprite.h = header.h;
  opener.balloon_sprite.mask_off = static_cast<uint16_t>(4 * header.plane_bytes);
  return true;
}

bool LoadFigurePicture(const char* name, uint8_t* dest, uint32_t capacity, PictureInfo& info) {
  PictureHeader header;
  if (!LoadPicture(name, dest, capacity, 1, &header)) return false;
  info.height = header.h;
  info.width = header.w;
  return true;
}

bool LoadCreditPicture(const char* name, uint8_t* dest, uint32_t capacity, PictureInfo& info) {
  PictureHeader header;
  if (!LoadPicture(name, dest, capacity, 5, &header)) return false;
  info.height = header.h;
  info.width = header.w;
  info.mask_offset = static_cast<uint16_t>(4 * header.plane_bytes);
  return true;
}

}  // namespace opener

#include "foundry/foundry_pictures.h"

#include <cstring>

#include "common/cmp_picture.h"
#include "common/packed_file.h"
#include "common/picture_file.h"

namespace foundry {

uint8_t hero_pictures[HERO_PICTURES][HERO_PICTURE_BYTES];
uint8_t creature_pictures[CREATURE_PICTURES][HERO_PICTURE_BYTES];
uint8_t march_pictures[MARCH_PICTURES][MARCH_PICTURE_BYTES];
uint8_t gag_pictures[GAG_PICTURES][GAG_PICTURE_BYTES];
uint8_t elevator_pictures[ELEVATOR_PICTURES][SpriteBytes(ELEVATOR_SHAPE)];
uint8_t floor_item_pictures[FLOOR_ITEM_PICTURES][FLOOR_ITEM_PICTURE_BYTES];
uint8_t gag_icons[GAG_ICONS][OpaqueBytes(GAG_ICON_SHAPE)];
uint8_t holeblock_picture[SpriteBytes(HOLEBLOCK_SHAPE)];
uint8_t bucket_picture[SpriteBytes(BUCKET_SHAPE)];
uint8_t pillar_picture[OpaqueBytes(PILLAR_SHAPE)];
uint8_t ScratchBuffer[SCRATCH_BUFFER_BYTES];
uint8_t level_song[SONG_BUFFER_BYTES];
uint8_t lose_tune[LOSE_TUNE_BYTES];

namespace {

// The songs are unpacked into the hero's picture memory, so they load first.
void LoadSong(const char* name, uint8_t* dest, uint32_t capacity) {
  unpack_buffer_seg = HeroArea();
  unpack_buffer_bytes = HERO_AREA_BYTES;
  ClearPackBuffer();
  ReadPackedFile(name);
  UnpackPackedFile();
  CopyUnpackedSong(dest, capacity);
}

// A pack walk: each picture opens the file again at the offset after the last.
void LoadPack(const char* name, uint8_t* slots, uint32_t slot_bytes, int count, bool opaque) {
  uint16_t offset = 0;
  for (int k = 0; k < count; k++) {
    uint8_t* slot = slots + k * slot_bytes;
    PictureSize size = opaque ? LoadOpaquePackPicture(slot, slot_bytes, name, offset)
                              : LoadPackPicture(slot, slot_bytes, name, offset);
    offset = static_cast<uint16_t>(offset + size.bytes_used);
  }
}

// Decodes a sheet into the ScratchBuffer and copies its pictures, planes
// only, into the slots. The buffer is cleared first, so a sheet that does
// not open splits into nothing; a picture larger than its slot, or running
// past the decoded image, is not copied.
void LoadSheet(const char* name, uint8_t* slots, uint32_t slot_bytes, int count) {
  std::memset(ScratchBuffer, 0, sizeof ScratchBuffer);
  LoadCmpPicture(ScratchBuffer, sizeof ScratchBuffer, name);
  uint32_t p = 0;
  for (int k = 0; k < count; k++) {
    if (p + 4 > sizeof ScratchBuffer) return;
    const uint32_t w = ScratchBuffer[p] | ScratchBuffer[p + 1] << 8;
    const uint32_t h = ScratchBuffer[p + 2] | ScratchBuffer[p + 3] << 8;
    const uint32_t bytes = 5 * w * h;
    if (p + 4 + bytes > sizeof ScratchBuffer) return;
    if (bytes <= slot_bytes) std::memcpy(slots + k * slot_bytes, ScratchBuffer + p + 4, bytes);
    p += 4 + bytes;
  }
}

}  // namespace

void LoadFoundrySong() { LoadSong("fac.sng", level_song, sizeof level_song); }

void LoadFoundryLoseSong() { LoadSong("ulose.sng", lose_tune, sizeof lose_tune); }

void LoadHoleBlockPicture() { LoadPackPicture(holeblock_picture, sizeof holeblock_picture, "holeblok.ibm", 0); }

void LoadHeroSheet() { LoadSheet("tobias.cmp", HeroArea(), HERO_PICTURE_BYTES, HERO_PICTURES); }

void LoadElevatorPictures() {
  LoadPack("elvefile.ibm", elevator_pictures[0], sizeof elevator_pictures[0], ELEVATOR_PICTURES, false);
}

void LoadGagPictures() { LoadPack("fourgags.ibm", gag_pictures[0], GAG_PICTURE_BYTES, GAG_PICTURES, false); }

void LoadCreatureSheets() {
  LoadSheet("weasles1.cmp", creature_pictures[0], HERO_PICTURE_BYTES, CREATURE_SHEET_PICTURES);
  LoadSheet("weasles2.cmp", creature_pictures[CREATURE_SHEET_PICTURES], HERO_PICTURE_BYTES, CREATURE_SHEET_PICTURES);
}

void LoadMarchSheet() { LoadSheet("wintbas.cmp", march_pictures[0], MARCH_PICTURE_BYTES, MARCH_PICTURES); }

void LoadBucketPicture() { LoadPackPicture(bucket_picture, sizeof bucket_picture, "bucket.ibm", 0); }

void LoadFloorItemPictures() {
  LoadPack("grndstuf.ibm", floor_item_pictures[0], FLOOR_ITEM_PICTURE_BYTES, FLOOR_ITEM_PICTURES, false);
}

void LoadGagIcons() { LoadPack("smalpics.ibm", gag_icons[0], sizeof gag_icons[0], GAG_ICONS, true); }

void LoadPillarPicture() { LoadOpaquePackPicture(pillar_picture, sizeof pillar_picture, "pillar.ibm", 0); }

}  // namespace foundry

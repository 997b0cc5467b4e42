/*
 * Fills the street level's fixed buffers and sprite records from its data files. LoadStreetData
 * first sets the shared unpack buffer, then runs the loaders in order. The height table and the
 * songs pass through one pack buffer and one unpack buffer, so a loader copies its result out
 * before the next one starts. Picture packs go through LoadPack, whose tables SizeSprite then
 * copies from. A packed file that does not open is skipped in silence, while a missing street map
 * or map screen beeps.
 */
#include "streets/street_data.h"

#include <algorithm>
#include <bit>

#include "common/little_endian.h"
#include "common/packed_file.h"
#include "common/picture_file.h"
#include "platform/platform.h"
#include "streets/street_state.h"

namespace streets {

namespace {

// The unpacked bytes are copied straight over the words: 22 A0 in the table has to come out as
// 0xA022.
static_assert(std::endian::native == std::endian::little, "map_words are read as stored");

constexpr uint16_t TILE_HEADER_BYTES = 8;
// Chunk k starts at 368 * k in the file but at 360 * k in memory, because the headers are not
// kept.
constexpr uint16_t STREET_CHUNK_HEADER_BYTES = 8;
constexpr uint16_t STREET_CHUNK_BODY_BYTES = 360;
constexpr uint16_t STREET_CHUNK_BYTES = STREET_CHUNK_HEADER_BYTES + STREET_CHUNK_BODY_BYTES;
constexpr int STREET_CHUNKS = 10;
constexpr uint16_t MAP_WORD_BYTES = 2 * MAP_WORDS;
// With markers 8 rows high these give rows 178 to 185 and 190 to 197, so the two do not overlap
// and both stay inside the status strip, rows 176 to 199.
constexpr uint16_t MARKER_Y_RIDER = 178;
constexpr uint16_t MARKER_Y_RIVAL = 190;

// One pack walk: each picture at the sum of the sizes before it.
void LoadPack(const char* name, PictureEntry* table, int count, uint8_t* (*buffer)(int), uint32_t capacity) {
  uint16_t offset = 0;
  for (int k = 0; k < count; k++) {
    uint8_t* dest = buffer(k);
    const PictureSize size = LoadPackPicture(dest, capacity, name, offset);
    // Four colour planes of w * h bytes come before the mask, so a picture 3 bytes wide and 5 rows
    // high has its mask at 60.
    table[k] = PictureEntry{dest, size.w, size.h, static_cast<uint16_t>(4 * size.w * size.h)};
    offset = static_cast<uint16_t>(offset + size.bytes_used);
  }
}

void SizeSprite(SpriteRecord& sprite, const PictureEntry& picture) {
  sprite.w = picture.w;
  sprite.h = picture.h;
  sprite.seg = picture.buffer;
  sprite.mask_off = picture.mask_off;
}

uint16_t ReadWord(pc::DosHandle handle) {
  uint8_t bytes[2] = {0, 0};
  pc::DosRead(handle, bytes, 2);
  return ReadLe16(bytes);
}

// A picture of `planes` planes whose header is read to the start of its
// buffer and overwritten; the read stops at the buffer's end.
void ReadPicture(pc::DosHandle handle, uint8_t* dest, uint32_t capacity, uint32_t planes) {
  const uint16_t w = ReadWord(handle);
  const uint16_t h = ReadWord(handle);
  dest[0] = static_cast<uint8_t>(w);
  dest[1] = static_cast<uint8_t>(w >> 8);
  dest[2] = static_cast<uint8_t>(h);
  dest[3] = static_cast<uint8_t>(h >> 8);
  // The product is formed in 32 bits and cut before it is narrowed: 4 planes of 40 by 250 ask for
  // 40000 bytes and get no more than the capacity.
  const uint32_t bytes = std::min<uint32_t>(planes * w * h, capacity);
  pc::DosRead(handle, dest, static_cast<uint16_t>(bytes));
}

}  // namespace

void ReadPackedFileQuiet(const char* name) {
  pc::DosHandle handle;
  if (!pc::DosOpen(name, 0, &handle)) {
    // Nothing to decode: no stale length of the file read before.
    pack_length = 0;
    return;
  }
  ReadPackedBody(handle);
}

void ApplyMapWordEdits() { ApplyFixedMapEdits(map_words); }

void LoadMapWords() {
  ClearPackBuffer();
  ReadPackedFileQuiet("ycordtbl.lin");
  UnpackPackedFile();
  // Only what was decoded: a short table leaves the rest as it was.
  CopyUnpackedToData(reinterpret_cast<uint8_t*>(map_words), MAP_WORD_BYTES);
  // After the copy, which would otherwise overwrite the edits; they apply even when nothing was
  // unpacked.
  ApplyMapWordEdits();
}

void LoadStreetTiles() {
  LoadRawFile(tile_data, TILE_DATA_BYTES, TILE_HEADER_BYTES, TILE_DATA_BYTES, "town.til");
  for (int t = 0; t < TILE_COUNT; t++) TileOffsetTable[t] = static_cast<uint16_t>(TILE_BYTES * t);
}

void LoadStreetMapChunk(uint8_t* dest, const char* name, uint16_t offset) {
  pc::DosHandle handle;
  if (!pc::DosOpen(name, 0, &handle)) {
    ErrorBeep();
    return;
  }
  pc::DosSeek(handle, offset);
  // Reading the header into dest moves the file on by 8 bytes without a second buffer; the body
  // then overwrites it.
  pc::DosRead(handle, dest, STREET_CHUNK_HEADER_BYTES);
  pc::DosRead(handle, dest, STREET_CHUNK_BODY_BYTES);
  pc::DosClose(handle);
}

void LoadStreetMap() {
  for (int k = 0; k < STREET_CHUNKS; k++) {
    LoadStreetMapChunk(StreetMap + STREET_CHUNK_BODY_BYTES * k, "dusty.tmb",
                       static_cast<uint16_t>(STREET_CHUNK_BYTES * k));
  }
  // Chunk 0 again past the lap, so 21 columns from any column need no wrap.
  LoadStreetMapChunk(StreetMap + STREET_CHUNK_BODY_BYTES * STREET_CHUNKS, "dusty.tmb", 0);
}

void LoadRiderPictures() {
  LoadPack(
      "dustpics", street.rider_pictures, RIDER_PICTURES, [](int k) { return rider_picture_buffers[k]; },
      RIDER_PICTURE_BYTES);
}

void LoadWheelPictures() {
  LoadPack(
      "whelpics", street.wheel_pictures, WHEEL_PICTURES, [](int k) { return wheel_picture_buffers[k]; },
      WHEEL_PICTURE_BYTES);
  SizeSprite(street.lying_wheel_sprite, street.wheel_pictures[4]);
}

void LoadHoldPictures() {
  LoadPack(
      "stltpics", street.hold_pictures, HOLD_PICTURES, [](int k) { return hold_picture_buffers[k]; },
      HOLD_PICTURE_BYTES);
}

void LoadCarPictures() {
  LoadPack("carpics", street.car_pictures, CAR_PICTURES, CarPictureBuffer, CAR_PICTURE_BYTES);
  SizeSprite(street.rival_sprite, street.car_pictures[4]);
}

void LoadGoodyPictures() {
  LoadPack(
      "goodys", street.goody_pictures, GOODY_PICTURES, [](int k) { return goody_picture_buffers[k]; },
      GOODY_PICTURE_BYTES);
  SizeSprite(street.rider_marker_sprite, street.goody_pictures[3]);
  street.rider_marker_sprite.y = MARKER_Y_RIDER;
  SizeSprite(street.rival_marker_sprite, street.goody_pictures[4]);
  street.rival_marker_sprite.y = MARKER_Y_RIVAL;
}

void LoadStreetSong() {
  ClearPackBuffer();
  ReadPackedFileQuiet("dus.sng");
  UnpackPackedFile();
  // With nothing unpacked the buffer still gets an end note, FF FF 00 00, at its start, so the
  // song is empty and not a leftover.
  CopyUnpackedSong(song_buffer, SONG_BUFFER_BYTES);
}

void LoadLoseSong() {
  ClearPackBuffer();
  ReadPackedFileQuiet("ulose.sng");
  UnpackPackedFile();
  CopyUnpackedSong(lose_tune_buffer, LOSE_TUNE_BYTES);
}

void LoadMapScreen() {
  pc::DosHandle handle;
  if (!pc::DosOpen("mapinf.ibm", 0, &handle)) {
    ErrorBeep();
    return;
  }
  ReadPicture(handle, MapScreen, MAP_SCREEN_BYTES, 4);
  ReadPicture(handle, damage_icon, DAMAGE_ICON_BYTES, 5);
  pc::DosClose(handle);
}

void LoadStreetData() {
  // Must come before the loaders that unpack; a caller that runs one of them alone has to set
  // these two first.
  unpack_buffer_seg = unpack_buffer;
  unpack_buffer_bytes = UNPACK_BYTES;
  LoadMapWords();
  LoadStreetTiles();
  LoadStreetMap();
  LoadRiderPictures();
  LoadWheelPictures();
  LoadHoldPictures();
  LoadCarPictures();
  LoadGoodyPictures();
  LoadStreetSong();
  LoadLoseSong();
  LoadMapScreen();
}

}  // namespace streets

/*
 * Checks the level's loaders against small files written by the tests, and then against the
 * generated data set. StreetFilesTest starts a machine on a temporary drive, so a file that a test
 * does not write is missing, and the bell count tells a beeping loader from a quiet one.
 * SampleDataTest runs LoadStreetData anew for every test and checks what riding relies on, such as
 * ledge heights, runs of flags and picture sizes.
 */
#include "streets/street_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/cmp_picture.h"
#include "common/packed_file.h"
#include "streets/street_test_support.h"

namespace streets {
namespace {

using ::test::Bytes;
using test::FreshLevel;
using ::test::PackedFileBytes;
using ::test::PictureFileBytes;
using ::test::TempDir;

uint32_t Bells() { return pc::TheMachine().speaker.bells; }

Bytes WordsFile(const uint16_t (&words)[MAP_WORDS]) {
  Bytes bytes;
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  }
  return PackedFileBytes(bytes, 0xE5);
}

class StreetFilesTest : public ::testing::Test {
 protected:
  // dir_ is declared before machine_, so the drive's directory exists before the machine that uses
  // it and outlives it.
  StreetFilesTest() : machine_(::test::DriveConfig(&dir_)) { FreshLevel(); }
  // These tests call loaders one by one, without LoadStreetData, which would set the unpack
  // buffer.
  void SetUp() override { unpack_buffer_seg = unpack_buffer, unpack_buffer_bytes = UNPACK_BYTES; }
  TempDir dir_;
  pc::MachineScope machine_;
};

TEST_F(StreetFilesTest, TheFixedEditsWhateverTheFileHolds) {
  uint16_t words[MAP_WORDS];
  std::fill(std::begin(words), std::end(words), 0xA022);
  // Word 145 differs from the filler because words 147 to 153 are expected to equal it, 148 with
  // 0x40 added, while 146 keeps 0xA022.
  words[145] = 0x6604;
  dir_.Write("ycordtbl.lin", WordsFile(words));
  LoadMapWords();
  for (int k = 0; k < MAP_WORDS; k++) {
    uint16_t expected = 0xA022;
    if (k == 49 || k == 50) expected = 0xA023;
    if (k == 1 || k == 6) expected = 0xA000;
    // Here the high byte becomes 0x48 while the low byte stays 0x22. Later lines override earlier
    // ones, so 66, 68, 72 and 78 must come after the run.
    if (k >= 61 && k <= 79) expected = 0x4822;
    if (k == 66 || k == 72) expected = 0x4800;
    if (k == 68) expected = 0x0040;
    if (k == 78) expected = 0x4840;
    if (k == 145 || (k >= 147 && k <= 153)) expected = 0x6604;
    if (k == 148) expected = 0x6644;
    EXPECT_EQ(map_words[k], expected) << "word " << k;
  }
}

TEST_F(StreetFilesTest, AMissingHeightTableHoldsOnlyTheEdits) {
  // A packed file read before leaves its length behind.
  dir_.Write("dus.sng", PackedFileBytes(Bytes(600, 7), 0xE5));
  LoadStreetSong();
  LoadMapWords();
  EXPECT_EQ(map_words[68], 0x0040);
  // The edit touches just the high byte of this word, so what was 0x4822 in the test above is
  // 0x4800 over an empty table.
  EXPECT_EQ(map_words[61], 0x4800);
  EXPECT_EQ(map_words[49], 0x0001);
  EXPECT_EQ(map_words[0], 0x0000);
  EXPECT_EQ(map_words[199], 0x0000);
  EXPECT_EQ(Bells(), 0u);  // quietly
}

TEST_F(StreetFilesTest, AMissingSongIsAnEmptySongWithItsEndNote) {
  dir_.Write("ycordtbl.lin", PackedFileBytes(Bytes(400, 9), 0xE5));
  std::fill(std::begin(song_buffer), std::end(song_buffer), 0x55);
  LoadMapWords();
  LoadStreetSong();
  const uint8_t end_note[] = {0xFF, 0xFF, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(song_buffer, end_note, 4), 0);
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(StreetFilesTest, APackWalkPlacesEachPictureAfterTheOnesBefore) {
  Bytes pack;
  const uint16_t sizes[3][2] = {{2, 4}, {3, 5}, {1, 2}};
  for (int k = 0; k < 3; k++) {
    const uint16_t w = sizes[k][0], h = sizes[k][1];
    const Bytes planes = ::test::Pattern(size_t{5} * w * h, k + 1);
    const Bytes file = PictureFileBytes(w, h, planes);
    pack.insert(pack.end(), file.begin(), file.end());
  }
  dir_.Write("stltpics", pack);
  LoadHoldPictures();
  for (int k = 0; k < 3; k++) {
    const uint16_t w = sizes[k][0], h = sizes[k][1];
    const PictureEntry& p = street.hold_pictures[k];
    EXPECT_EQ(p.w, w);
    EXPECT_EQ(p.h, h);
    EXPECT_EQ(p.mask_off, 4 * w * h);
    EXPECT_EQ(p.buffer, hold_picture_buffers[k]);
    const Bytes planes = ::test::Pattern(size_t{5} * w * h, k + 1);
    EXPECT_TRUE(std::equal(planes.begin(), planes.end(), p.buffer)) << "picture " << k;
  }
}

TEST_F(StreetFilesTest, AMissingPackBellsOncePerPictureAndSizesNothing) {
  LoadWheelPictures();
  EXPECT_EQ(Bells(), 5u);
  EXPECT_EQ(street.lying_wheel_sprite.w, 0);
  EXPECT_EQ(street.lying_wheel_sprite.h, 0);
}

TEST_F(StreetFilesTest, TheMapRepeatsItsFirstChunkPastTheLap) {
  Bytes file;
  for (int k = 0; k < 10; k++) {
    file.insert(file.end(), 8, 0xEE);  // header, not used
    // Tile 5 of chunk 3 becomes 3 * 16 + 5 = 53, so a chunk in the wrong place is seen, and a
    // header byte left behind would read 0xEE.
    for (int i = 0; i < 360; i++) file.push_back(static_cast<uint8_t>(k * 16 + i % 7));
  }
  dir_.Write("dusty.tmb", file);
  LoadStreetMap();
  EXPECT_EQ(StreetMap[0], 0);
  EXPECT_EQ(StreetMap[360 * 3 + 5], 3 * 16 + 5);
  EXPECT_TRUE(std::equal(StreetMap, StreetMap + 360, StreetMap + 3600));
  EXPECT_EQ(Bells(), 0u);
}

TEST_F(StreetFilesTest, AMissingMapRingsElevenTimes) {
  LoadStreetMap();
  EXPECT_EQ(Bells(), 11u);
}

TEST_F(StreetFilesTest, APictureHeaderLargerThanItsBufferIsCut) {
  Bytes file = PictureFileBytes(40, 250, Bytes(4 * 40 * 250, 0x11));  // a map too tall
  const Bytes icon = PictureFileBytes(4, 17, Bytes(5 * 4 * 17, 0x22));
  file.insert(file.end(), icon.begin(), icon.end());
  dir_.Write("mapinf.ibm", file);
  LoadMapScreen();
  // The header asks for 40000 bytes, more than the buffer holds; the last byte shows that the cut
  // read still fills it to the end.
  EXPECT_EQ(MapScreen[MAP_SCREEN_BYTES - 1], 0x11);
}

// ---- The generated data set, read by the level's own loaders ----

class SampleDataTest : public ::testing::Test {
 protected:
  SampleDataTest() : machine_(test::DiskConfig()) {
    FreshLevel();
    LoadStreetData();
  }
  pc::MachineScope machine_;
};

// Counts flagged columns from the given one on, across the lap's end: flags in the last column and
// in column 0 make a run of 2. The limit on n ends the loop when the whole lap is flagged.
int FlagRun(int column, uint8_t flag) {
  int n = 0;
  while (n < LAP_COLUMNS && (map_words[(column + n) % LAP_COLUMNS] & flag)) n++;
  return n;
}

TEST_F(SampleDataTest, EveryFileLoads) {
  // Bells cover the loaders that beep; the packed files open quietly and are checked by the height
  // table and song tests below.
  EXPECT_EQ(Bells(), 0u);
  for (int i = 0; i < MAP_COLUMNS * COLUMN_TILES; i++) ASSERT_LT(StreetMap[i], TILE_COUNT);
}

TEST_F(SampleDataTest, TheHeightTableAlreadyHoldsTheEdits) {
  uint16_t edited[MAP_WORDS];
  std::copy(std::begin(map_words), std::end(map_words), edited);
  ClearPackBuffer();
  ReadPackedFileQuiet("ycordtbl.lin");
  UnpackPackedFile();
  ASSERT_EQ(unpacked_count, 2 * MAP_WORDS);
  for (int k = 0; k < MAP_WORDS; k++) {
    EXPECT_EQ(unpack_buffer[2 * k] | unpack_buffer[2 * k + 1] << 8, edited[k]) << "word " << k;
  }
}

TEST_F(SampleDataTest, EveryFlagOnTheLapAndEdgesHazardsAndWallsTwoColumnsWide) {
  const uint8_t flags[] = {MAP_HAZARD_NEAR, MAP_HAZARD_FAR, 0x04,           0x08,
                           MAP_LEDGE_WALL,  MAP_WALL,       MAP_LEDGE_EDGE, MAP_BLOCK};
  for (uint8_t flag : flags) {
    int found = 0;
    for (int k = 0; k < LAP_COLUMNS; k++) {
      if (!(map_words[k] & flag)) continue;
      found++;
      // Adding LAP_COLUMNS keeps the index from going negative at column 0, whose neighbour is the
      // lap's last column.
      const bool starts_run = !(map_words[(k + LAP_COLUMNS - 1) % LAP_COLUMNS] & flag);
      // The fixed edits leave 0x0040 and 0x6644 at these columns, so an edge one column wide is
      // allowed there.
      const bool forced_gap = flag == MAP_LEDGE_EDGE && (k == 68 || k == 148);
      if (starts_run && flag != 0x04 && flag != 0x08 && !forced_gap) {
        EXPECT_GE(FlagRun(k, flag), 2) << "flag " << int(flag) << " at column " << k;
      }
    }
    EXPECT_GT(found, 0) << "flag " << int(flag);
  }
}

TEST_F(SampleDataTest, LedgesAreLowEnoughAndEndOnAnEdge) {
  for (int k = 0; k < LAP_COLUMNS; k++) {
    // The high byte is the ledge's row: 0x4822 gives 72, inside the allowed 54 to 122; 0 means no
    // ledge.
    const int height = map_words[k] >> 8;
    if (height == 0) continue;
    EXPECT_GT(height, 53) << "column " << k;  // a held button must not lift the rider away
    EXPECT_LT(height, 123) << "column " << k;
    const bool last = (map_words[(k + 1) % LAP_COLUMNS] >> 8) == 0;
    // The rider hops off at an edge on the ledge's last column or just past it.
    if (last) {
      // Word 68 is 0x0040, with height 0, so column 67 counts as a ledge's last and its edge may
      // be in either word.
      EXPECT_TRUE((map_words[k] | map_words[(k + 1) % LAP_COLUMNS]) & MAP_LEDGE_EDGE) << "ledge ends at " << k;
    }
  }
}

TEST_F(SampleDataTest, PictureSizesTheLevelRelies) {
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(street.goody_pictures[k].w, 2);
    EXPECT_EQ(street.goody_pictures[k].h, 16);
  }
  EXPECT_EQ(street.goody_pictures[3].w, 2);
  EXPECT_EQ(street.goody_pictures[3].h, 8);
  EXPECT_EQ(street.goody_pictures[4].w, 4);
  EXPECT_EQ(street.goody_pictures[4].h, 8);
  for (int p = 0; p < RIDER_PICTURES; p++) {
    const PictureEntry& r = street.rider_pictures[p];
    EXPECT_GT(r.h, 0);
    EXPECT_LE(r.h, 42) << p;  // drawn down to row 153 without clipping
    EXPECT_LE(r.w, 4) << p;   // inside the JumpWindow when high
  }
  EXPECT_GE(street.rider_pictures[12].h, 36);  // street jumps land
  EXPECT_LE(street.rider_pictures[0].h, 35);   // up-jumps reach a ledge at row 72
  for (int p = 0; p < CAR_PICTURES; p++) {
    EXPECT_LE(street.car_pictures[p].w, 11);
    EXPECT_LE(street.car_pictures[p].h, p == 4 ? 35 : 31);
  }
  EXPECT_EQ(street.rival_sprite.h, street.car_pictures[4].h);
  EXPECT_EQ(street.lying_wheel_sprite.w, street.wheel_pictures[4].w);
}

TEST_F(SampleDataTest, SongsEndWithinWhatThePlayerReads) {
  auto ends_within = [](const uint8_t* song, uint32_t bytes) {
    for (uint32_t at = 0; at + 2 <= bytes; at += 4) {
      // An end note at 0 means an empty song and fails. The lose tune's 30 bytes hold seven notes,
      // so its end is found at 28, where the two bytes just fit.
      if (song[at] == 0xFF && song[at + 1] == 0xFF) return at > 0;
    }
    return false;
  };
  EXPECT_TRUE(ends_within(song_buffer, SONG_BUFFER_BYTES));
  EXPECT_TRUE(ends_within(lose_tune_buffer, LOSE_TUNE_COPY_BYTES));
}

TEST_F(SampleDataTest, TheLosePictureIsAFullScreen) {
  cmp_scratch = LosePackedBuffer();
  cmp_scratch_bytes = LOSE_PACKED_CAPACITY;
  LoadCmpPicture(LosePictureBuffer(), LOSE_PICTURE_CAPACITY, "ulose.cmp");
  EXPECT_EQ(Bells(), 0u);
  const uint8_t* p = LosePictureBuffer();
  EXPECT_EQ(p[0] | p[1] << 8, 40);
  EXPECT_EQ(p[2] | p[3] << 8, 200);
  // Put back because these are globals that other tests share; EXPECT does not leave the test, so
  // this runs after a failed check too.
  cmp_scratch = pack_buffer;
  cmp_scratch_bytes = PACK_BUFFER_BYTES;
}

}  // namespace
}  // namespace streets
